#!/usr/bin/env bash
# Map 2's tentacle fight as the scripted run tests/scripts/dungeon2_autoplay prints it, run twice with
# seed 1 on fresh data folders:
# - both runs pass and print the same "dungeon2 ", start and result lines;
# - the run starts map 2's dungeon at level 1 and ends with one result of at least one crown;
# - every rage ends its duration after its start (within a frame), with no tentacle hit between;
# - every cannon ball lands 0.3 s after its shot (within a frame);
# - the screenshot of the rage is a 640 x 1136 PNG picture.
#
#   dungeon2_check.sh GAME SCRIPT WORK_DIR
set -euo pipefail
source "$(dirname "$0")/../../devtools/script_check.sh" dungeon2_autoplay "$@"
source "$(dirname "$0")/../../devtools/two_runs.sh"
run_twice
same_in_both_runs "\] (dungeon2 |dungeon result:|dungeon start:)" lines

lines="$work/lines1.txt"
grep -q "^dungeon start: map 2 level 1" "$lines" || fail "no start of map 2's dungeon at level 1"
results=$(grep -c "^dungeon result: map 2 level 1 crowns [1-3]" "$lines" || true)
[[ $results -eq 1 ]] || fail "$results results of map 2 level 1 with a crown"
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

check_screenshot "$work/data1/dungeon2_rage.png"
echo "dungeon2 check: $(grep -c "^dungeon2 rage: start" "$lines") rages, $(grep -c "^dungeon2 cannon ball: lands" "$lines") cannon balls, both runs alike"
