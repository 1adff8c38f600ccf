#!/usr/bin/env bash
# Map 2's tentacle fight as the scripted run tests/scripts/dungeon2_autoplay prints it, run twice with
# seed 1 on fresh data folders:
# - both runs pass and print the same "dungeon2 ", start and result lines;
# - the run starts map 2's dungeon at level 1 and ends with one result whose crowns (at least 1) follow
#   the crown rule of its dungeon_config row for the hit points left, then loads the map;
# - the first rage starts within 20 s of "GO", here and in a run with seed 7;
# - every rage ends its duration after its start (within a frame), with no tentacle hit between;
# - every cannon ball lands 0.3 s after its shot (within a frame);
# - at least one whirlpool opens and one catches the ball; each closes 0.5 s after its last catch
#   (within a frame) unless a rage's end closed it, and none catches before it opened or after it closed;
# - user.gamedata holds map 2's dungeon_entry_count 1 and the gems and food the ledgers end at, every
#   ledger balanced; the screenshot of the rage is a 640 x 1136 PNG picture;
# and the content check of a package copy fails naming SwirlSpawnDelayList when level 1's whirlpool
# delays are cut to none, and naming "SFX_dungeon_2_whirlpool_loop" when the catalogue marks it looping.
#
#   dungeon2_check.sh GAME SCRIPT WORK_DIR
set -euo pipefail
source "$(dirname "$0")/../../devtools/script_check.sh" dungeon2_autoplay "$@"
source "$(dirname "$0")/../../devtools/two_runs.sh"
run_twice
same_in_both_runs "\] (dungeon2 |dungeon result:|dungeon start:)" lines

out="$work/run1.out"
data="$work/data1"
lines="$work/lines1.txt"
grep -q "^dungeon start: map 2 level 1" "$lines" || fail "no start of map 2's dungeon at level 1"
check_dungeon_result "$lines" 2
sed -n '/\] dungeon result:/,$p' "$out" | grep -q "\] scene loaded: Map" || fail "the map did not load after the result"

# The first rage within 20 s of "GO", at seeds 1 and 7.
first_rage() {  # OUT
    awk '/\] dungeon go: game time/ { go = $NF }
         /\] dungeon2 rage: start at/ { start = $6; sub(",", "", start)
                                       if (start - go > 20) { printf "the first rage %.3f s after GO\n", start - go; exit 1 }
                                       found = 1; exit }
         END { if (!found) { print "no rage"; exit 1 } }' "$1"
}
first_rage "$out" >"$work/first.txt" || fail "seed 1: $(cat "$work/first.txt")"
code=0
"$game" --headless --script "$script" --seed 7 --data-dir "$work/data7" >"$work/run7.out" 2>&1 || code=$?
[[ $code -eq 0 ]] && grep -q "script: [0-9]* passed, 0 failed" "$work/run7.out" || fail "the run with seed 7 failed"
first_rage "$work/run7.out" >"$work/first.txt" || fail "seed 7: $(cat "$work/first.txt")"

# Each rage's end comes its duration after its start; no tentacle takes a hit in between.
awk '/^dungeon2 rage: start at/ { start = $5 + 0; sub(",", "", start); duration = $7 + 0; raging = 1; next }
     /^dungeon2 tentacle [0-9]+: hp/ { if (raging) { print "a tentacle hit in a rage: " $0; exit 1 } }
     /^dungeon2 rage: end at/ { d = $NF - start - duration; if (d < 0) d = -d
                                if (d > 1 / 60 + 0.0005) { printf "a rage of %.3f s, not %s\n", $NF - start, duration; exit 1 }
                                raging = 0; rages++ }
     END { if (rages < 1) { print "no rage ended"; exit 1 } }' "$lines" >"$work/rages.txt" || fail "$(cat "$work/rages.txt")"
# Each cannon ball lands 0.3 s after its shot.
awk '/^dungeon2 cannon [0-9]+: fired at/ { fired = $NF; pending = 1 }
     /^dungeon2 cannon ball: lands at/ { if (!pending) next
                                         d = $NF - fired - 0.3; if (d < 0) d = -d
                                         if (d > 1 / 60 + 0.0005) { printf "a landing %.3f s after its shot\n", $NF - fired; exit 1 }
                                         pending = 0; shots++ }
     END { if (shots < 1) { print "no cannon ball landed"; exit 1 } }' "$lines" >"$work/shots.txt" || fail "$(cat "$work/shots.txt")"

# Whirlpools: a catch only while open; each closes 0.5 s after its last catch, or with the rage's end.
awk '/^dungeon2 rage: end at/ { rage_end = $NF }
     /^dungeon2 whirlpool [0-9]+: open at/ { w = $3; open[w] = 1; caught[w] = ""; opened++ }
     /^dungeon2 whirlpool [0-9]+: catch at/ { w = $3; if (!open[w]) { print "whirlpool " w " catches while not open"; exit 1 }
                                             caught[w] = $NF; catches++ }
     /^dungeon2 whirlpool [0-9]+: close at/ { w = $3; t = $NF; open[w] = 0
                                             if (t == rage_end) next
                                             if (caught[w] == "") { print "whirlpool " w " closes at " t " without a catch or a rage end"; exit 1 }
                                             d = t - caught[w] - 0.5; if (d < 0) d = -d
                                             if (d > 1 / 60 + 0.0005) { printf "whirlpool %s closes %.3f s after its last catch\n", w, t - caught[w]; exit 1 } }
     END { if (opened < 1 || catches < 1) { print opened + 0 " whirlpools opened, " catches + 0 " catches"; exit 1 } }' \
    "$lines" >"$work/swirls.txt" || fail "$(cat "$work/swirls.txt")"

# What the run stored: one entry into map 2's dungeon, the gems and food where the ledgers end.
check_dungeon_stored 2

check_screenshot "$work/data1/dungeon2_rage.png"
# The content check of package copies: no whirlpool delays at level 1; the whirlpool loop looping again.
cp -r "$package" "$work/package"
sed -z -i 's/"SwirlSpawnDelayList": \[[^]]*\]/"SwirlSpawnDelayList": []/' "$work/package/assets/scenes/Dungeon_2.json"
content_fails "no whirlpool delays" \
    "scenes/Dungeon_2.json: WorldRoot/DungeonBoard Dungeon2, level 1: SwirlSpawnDelayList: 0 delays for 6 whirlpool spots"
cp -r "$package" "$work/package"
sed -i 's|SFX_dungeon_2_whirlpool_loop.wav", "length": 0.18}|SFX_dungeon_2_whirlpool_loop.wav", "length": 2.0, "loop": true}|' \
    "$work/package/assets/audio/AudioCatalogue.json"
content_fails "a looping whirlpool sound" '"SFX_dungeon_2_whirlpool_loop" loops'
echo "dungeon2 check: $crowns crowns at hp $hp, $(grep -c "^dungeon2 rage: start" "$lines") rages, $(grep -c "^dungeon2 cannon ball: lands" "$lines") cannon balls, $(grep -c "^dungeon2 whirlpool [0-9]*: catch" "$lines") whirlpool catches, both runs alike"
