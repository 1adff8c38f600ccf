#!/usr/bin/env bash
# The booth fight of map 3, as the scripted run tests/scripts/dungeon3_autoplay prints it, run twice with
# seed 1 on fresh data folders:
# - both runs pass and print the same "dungeon3 " and "dungeon result:" lines;
# - the fight is map 3's at dungeon level 1, with one result whose crowns (at least 1) follow the crown
#   rule of its dungeon_config row for the hit points left;
# - every hit is on an idling or attacking enemy and is followed, for its booth, by its leave (damaged);
# - at least one bomb blast or defuse, each blast's bomb returned 0.6 s after it (within a frame) unless
#   the result came first, and at least one explosion at the flippers;
# - user.gamedata holds map 3's dungeon_entry_count 1 and the gems and food of the ledgers' ends, every
#   ledger balanced; the screenshot is a 640 x 1136 PNG picture;
# - the content check fails on package copies with a strike whose "attack" event is renamed and with a
#   thrower's BombCount above its start points, naming each.
#
#   dungeon3_check.sh GAME SCRIPT WORK_DIR
set -euo pipefail
source "$(dirname "$0")/../../devtools/script_check.sh" dungeon3_autoplay "$@"
source "$(dirname "$0")/../../devtools/two_runs.sh"
run_twice
same_in_both_runs "\] (dungeon3 |dungeon result:)" lines

out="$work/run1.out"
data="$work/data1"
lines="$work/lines1.txt"
grep -q "\] dungeon start: map 3 level 1 " "$out" || fail "no start of map 3's dungeon at level 1"
check_dungeon_result "$lines" 3

# Hits: state Idle or Attack, each followed by its booth's leave (damaged) before anything else of it.
awk '/^dungeon3 hit:/ { booth = $4; if ($8 != "Idle" && $8 != "Attack") { print "a hit in state " $8; exit 1 }
                        if (booth in open) { print "booth " booth " hit twice"; exit 1 }
                        open[booth] = 1; hits++; next }
     /^dungeon3 booth / { b = $3; sub(":", "", b)
                          if (b in open) { if ($0 !~ /leaves \(damaged\)/) { print "booth " b " after its hit: " $0; exit 1 }
                                           delete open[b] } }
     END { if (hits < 1) { print "no hit"; exit 1 } }' "$lines" >"$work/hits.txt" || fail "$(cat "$work/hits.txt")"
# Bombs: each blast returned 0.6 s later, unless the result came first.
awk '/^dungeon3 bomb [0-9]+: blast/ { blast[$3] = $NF; blasts++ }
     /^dungeon3 bomb [0-9]+: defused/ { defused++ }
     /^dungeon3 bomb [0-9]+: returned/ { d = $NF - blast[$3] - 0.6; if (d < 0) d = -d
                                         if (d > 1 / 60 + 0.0005) { printf "bomb %s returned %.3f s after its blast\n", $3, $NF - blast[$3]; exit 1 }
                                         delete blast[$3] }
     /^dungeon result:/ { ended = 1; exit }
     END { if (blasts + defused < 1) { print "no bomb blast or defuse"; exit 1 }
           if (!ended) for (b in blast) { print "bomb " b " never returned"; exit 1 } }' "$lines" >"$work/bombs.txt" ||
    fail "$(cat "$work/bombs.txt")"
grep -q "^dungeon3 explosion: booth [0-9]* at [0-9.]*, flippers x 0.25 for " "$lines" || fail "no explosion at the flippers"

check_dungeon_stored 3

check_screenshot "$data/dungeon3_fight.png"

cp -r "$package" "$work/package"
sed -i '0,/"attack"/s//"atack"/' "$work/package/assets/Animations/SkeletonData/Dungeon/Booth_SkeletonData.json"
content_fails "a strike without its attack" 'raises no event "attack" in "Enemy1Attack"'
cp -r "$package" "$work/package"
sed -i '0,/"BombCount": 2,/s//"BombCount": 3,/' "$work/package/assets/scenes/Dungeon_3.json"
content_fails "three bombs from two spots" \
    "scenes/Dungeon_3.json: WorldRoot/DungeonBoard Dungeon3, level 1 booth 1: enemy 2: BombCount 3 is above its 2 start points"
echo "dungeon3 check: $crowns crowns at hp $hp, $(grep -c "^dungeon3 hit:" "$lines") hits, both runs alike"
