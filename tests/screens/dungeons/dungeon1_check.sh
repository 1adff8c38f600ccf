#!/usr/bin/env bash
# Map 1's flying boss in play, as the scripted run tests/scripts/dungeon1_autoplay prints it, run twice
# with seed 1 on fresh data folders:
# - both runs pass and print the same boss, hit and pick-up lines;
# - every stop of level 1 is spot 0, 1 or 2, and every second stop is 1 (it swings through the middle);
# - each stop's rocks are those of its fire path (2 at level 1) or none within the fire cooldown;
# - the boss hit points never rise: each hit lowers them by its damage from 60 (map 1's level 1) to 0,
#   or leaves them while the boss is invincible after the hit before;
# - the result is 3 crowns with chest 13 and no bonus chest, and the map counts one entry; chest 13's gems
#   and food are stored as the ledgers say (balanced), user_card holds its cards, and the chest sequence 1
#   stands at position 2;
# - the screenshot is a 640 x 1136 PNG picture;
# and dungeon1_timeout (the 60 s countdown) and dungeon5_autoplay end with a result at time 0 whose crowns
# follow the crown rule of their map's level 1 in app.gamedata, the map 1 run earning at least one; and the content check of a package copy
# fails naming the scene and the fault for "Dungeon_1" with a level-1 Speed of 0 and for "Dungeon_5"'s
# pool without "Dungeon1Fire".
#
#   dungeon1_check.sh GAME SCRIPT WORK_DIR
set -euo pipefail
source "$(dirname "$0")/../../devtools/script_check.sh" dungeon1_autoplay "$@"
source "$(dirname "$0")/../../devtools/two_runs.sh"
source "$(dirname "$0")/chests_stored.sh"
run_twice
same_in_both_runs "\] dungeon (1 |boss hit|power-up)" lines

lines="$work/lines1.txt"
awk '/^dungeon 1 boss: at spot/ { spot = $6 + 0; rocks = $7 + 0; n++
         if (spot < 0 || spot > 2) { print "stop " n " at spot " spot; exit 1 }
         if (n % 2 == 0 && spot != 1) { print "stop " n " at spot " spot ", not the middle"; exit 1 }
         if (n % 2 == 1 && spot == 1) { print "stop " n " in the middle twice running"; exit 1 }
         if (rocks != 0 && rocks != 2) { print "stop " n ": " rocks " rocks"; exit 1 } }
     END { if (n < 6) { print "only " n + 0 " stops"; exit 1 } }' "$lines" >"$work/stops.txt" || fail "$(cat "$work/stops.txt")"
grep -q "^dungeon 1 boss: at spot [02], 2 rocks" "$lines" || fail "no stop dropped rocks"
grep -q "^dungeon 1 pick-ups: [1-9]" "$lines" || fail "no pick-up was placed"
awk -F'[ ,]+' '/^dungeon boss hit:/ { damage = $5; hp = $8
                 expected = (n == 0 ? 60 : last) - damage; if (expected < 0) expected = 0
                 before = (n == 0 ? 60 : last)
                 if (hp != expected && hp != before) { printf "hit %d: hp %d after damage %d, not %d\n", n + 1, hp, damage, expected; exit 1 }
                 if (hp != before) counted++
                 last = hp; n++ }
     END { if (n < 3 || last != 0) { print n + 0 " boss hits, " last + 0 " hit points left"; exit 1 } }' "$lines" >"$work/hits.txt" ||
    fail "$(cat "$work/hits.txt")"
grep -q "\] dungeon result: map 1 level 1 crowns 3 hp 0 .* chest 13 " "$work/run1.out" || fail "no 3-crown result with chest 13"
grep -q "\] dungeon bonus chest: none" "$work/run1.out" || fail "a bonus chest on a fresh folder"
[[ $(sqlite3 "$work/data1/user.gamedata" "SELECT dungeon_entry_count FROM user_map WHERE map_id = 1") -eq 1 ]] ||
    fail "map 1's dungeon entries are not 1"
# Chest 13's gems and food stored as the ledgers say, its cards in user_card, and the bonus sequence
# (sequence 1 for map 1) one position on, at 2.
chests_stored "$work/run1.out" "$work/data1" 13
[[ "$(grep -o "\] dungeon result: .*" "$work/run1.out" | head -n 1)" =~ cards\ ([0-9]+)$ ]] || fail "the result names no cards"
[[ $(sqlite3 "$work/data1/user.gamedata" "SELECT SUM(quantity) FROM user_card") -eq ${BASH_REMATCH[1]} ]] ||
    fail "user_card does not hold the ${BASH_REMATCH[1]} cards of chest 13"
[[ $(sqlite3 "$work/data1/user.gamedata" "SELECT current_index FROM user_chest_sequence WHERE sequence = 1") -eq 2 ]] ||
    fail "sequence 1 is not at position 2"

check_screenshot "$work/data1/dungeon1_autoplay.png"

# The countdown runs out: crowns by the hit points left (marks of app.gamedata), at map 1 and map 5.
time_up() {  # SCRIPT MAP
    local out="$work/$1.out" code=0 hp crowns expected
    mkdir -p "$work/$1"
    "$game" --headless --script "$(dirname "$script")/$1" --seed 1 --data-dir "$work/$1" >"$out" 2>&1 || code=$?
    [[ $code -eq 0 ]] && grep -q "script: [0-9]* passed, 0 failed" "$out" || fail "$1 failed"
    local result
    result=$(grep -o "\] dungeon result: .*" "$out" | head -n 1)
    [[ "$result" =~ map\ $2\ level\ 1\ crowns\ ([0-3])\ hp\ ([0-9]+)\ time\ 0 ]] || fail "$1's result: $result"
    crowns=${BASH_REMATCH[1]} hp=${BASH_REMATCH[2]}
    expected=$(crowns_for "$work/$1/app.gamedata" "$2" 1 "$hp")
    [[ $crowns -eq $expected ]] || fail "$1: $crowns crowns at $hp hit points, not $expected"
    [[ $2 -ne 1 || $crowns -ge 1 ]] || fail "$1 earns no crown (hp $hp)"
    echo "$1: $crowns crowns at $hp hit points"
}
time_up dungeon1_timeout 1
time_up dungeon5_autoplay 5

cp -r "$package" "$work/package"
sed -i '0,/"Speed": 1.0,/s//"Speed": 0,/' "$work/package/assets/scenes/Dungeon_1.json"
content_fails "a boss that cannot fly" \
    "scenes/Dungeon_1.json: WorldRoot/DungeonBoard Dungeon1, level 1: Speed: 0 is not above 0"
cp -r "$package" "$work/package"
sed -i 's|"WorldRoot/WorldPool/Templates/Dungeon1Fire",||' "$work/package/assets/scenes/Dungeon_5.json"
content_fails "a pool without the rocks" \
    'scenes/Dungeon_5.json: WorldRoot/DungeonBoard Dungeon1: the world pool "Dungeon5Pool" has no template "Dungeon1Fire"'
echo "dungeon1 check: 3 crowns, $(grep -c "^dungeon 1 boss: at spot" "$lines") stops, $(grep -c "^dungeon boss hit:" "$lines") boss hits, both runs alike"
