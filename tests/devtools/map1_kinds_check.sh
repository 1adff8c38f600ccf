#!/usr/bin/env bash
# The building kinds of map 1 as the scripted run tests/scripts/map1_kinds plays them, run twice with
# seed 1 on fresh data folders: both runs pass (their own checks hold every payment to the board), they
# print the same "track stats: shoot_coin_" lines and the same ledger (the payment lines included), the
# ledger names the kinds' sources apart, and the screenshot is a PNG picture.
#
#   map1_kinds_check.sh GAME SCRIPT WORK_DIR
set -euo pipefail
source "$(dirname "$0")/script_check.sh" map1_kinds "$@"
source "$(dirname "$0")/two_runs.sh"
run_twice
same_in_both_runs "track stats: shoot_coin_|ledger: " coins
grep -q "track stats: shoot_coin_0060 " "$work/coins1.txt" || fail "no shoot_coin line of the 60th shot"
for source in blades= toggles= collectibles= dropped_coins=; do
    grep -q "ledger: coin start .* $source" "$work/coins1.txt" || fail "the ledger names no $source"
done
check_png "$work/data1/map1_kinds.png"
echo "map1_kinds check: passed"
