#!/usr/bin/env bash
# The scenery of maps 2, 3 and 5 as the scripted runs tests/scripts/auto_map2, auto_map3 and auto_map5 play
# it, run twice with seed 1 on fresh data folders: both runs pass, print the same ledger (the payment lines
# included), log no missing skeleton data of those maps and no missing node reward, on map 2 a cannon ball knocks
# a ball up, and the screenshot is a PNG of 640 x 1136.
#
#   scenery_check.sh GAME SCRIPT WORK_DIR
set -euo pipefail
name=$(basename "$2")
source "$(dirname "$0")/script_check.sh" "$name" "$@"
source "$(dirname "$0")/two_runs.sh"
run_twice
same_in_both_runs "ledger: " ledger
grep -q "ledger: coin start .* balanced" "$work/ledger1.txt" || fail "the coin ledger does not balance"
if grep -E "skeleton data not found: .*Map[2-5]/" "$work/run1.out" >&2; then fail "a look of maps 2 to 5 fell back"; fi
if grep "node reward cannot be null" "$work/run1.out" >&2; then fail "a node has no reward"; fi
if [[ "$name" == auto_map2 ]]; then
    grep -q "a cannon ball knocked .*Ball up" "$work/run1.out" || fail "no cannon ball knocked a ball up"
fi
if [[ "$name" == auto_map5 ]]; then
    grep -q "map 5 guardians reset" "$work/run1.out" || fail "the guardians were never reset"
    for source in guardians valkyrie dropped_coins; do
        grep -q "ledger: coin start .* $source=" "$work/ledger1.txt" || fail "the ledger names no $source"
    done
fi
check_screenshot "$work/data1/$name.png"
echo "$name check: passed"
