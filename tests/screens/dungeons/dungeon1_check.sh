#!/usr/bin/env bash
# Map 1's flying boss in play, as the scripted run tests/scripts/dungeon1_autoplay prints it, run twice
# with seed 1 on fresh data folders:
# - both runs pass and print the same boss, hit and pick-up lines;
# - every stop of level 1 is spot 0, 1 or 2, and every second stop is 1 (it swings through the middle);
# - each stop's rocks are those of its fire path (2 at level 1) or none within the fire cooldown;
# - the boss hit points never rise: each hit lowers them by its damage from 60 (map 1's level 1);
# - the screenshot is a 640 x 1136 PNG picture.
#
#   dungeon1_check.sh GAME SCRIPT WORK_DIR
set -euo pipefail
source "$(dirname "$0")/../../devtools/script_check.sh" dungeon1_autoplay "$@"
source "$(dirname "$0")/../../devtools/two_runs.sh"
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
                 if (hp != expected || hp > (n == 0 ? 60 : last)) { printf "hit %d: hp %d after damage %d, not %d\n", n + 1, hp, damage, expected; exit 1 }
                 last = hp; n++ }
     END { if (n < 3) { print "only " n + 0 " boss hits"; exit 1 } }' "$lines" >"$work/hits.txt" || fail "$(cat "$work/hits.txt")"

check_screenshot "$work/data1/dungeon1_autoplay.png"
echo "dungeon1 check: $(grep -c "^dungeon 1 boss: at spot" "$lines") stops, $(grep -c "^dungeon boss hit:" "$lines") boss hits, both runs alike"
