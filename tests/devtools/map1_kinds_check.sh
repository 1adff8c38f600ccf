#!/usr/bin/env bash
# The building kinds of map 1 as the scripted run tests/scripts/map1_kinds plays them, run twice with
# seed 1 on fresh data folders: both runs pass (their own checks hold every payment to the board), they
# print the same "track stats: shoot_coin_" lines and the same ledger (the payment lines included), the
# ledger names the kinds' sources apart, and the screenshot is a PNG picture.
#
#   map1_kinds_check.sh GAME SCRIPT WORK_DIR
set -euo pipefail

game=$1
script=$2
work=$3

fail() {
    echo "map1_kinds check: $*" >&2
    exit 1
}

. "$(dirname "$0")/two_runs.sh"
run_twice "$game" "$script" "$work"
for run in 1 2; do
    grep -E "track stats: shoot_coin_|ledger: " "$work/run$run.out" | sed 's/^\[[a-z]*\] //' > "$work/coins$run.txt"
done
grep -q "track stats: shoot_coin_0060 " "$work/coins1.txt" || fail "no shoot_coin line of the 60th shot"
cmp -s "$work/coins1.txt" "$work/coins2.txt" || { diff "$work/coins1.txt" "$work/coins2.txt" >&2; fail "the two runs differ"; }
for source in blades= toggles= collectibles= dropped_coins=; do
    grep -q "ledger: coin start .* $source" "$work/coins1.txt" || fail "the ledger names no $source"
done
head -c 8 "$work/data1/map1_kinds.png" | od -An -tx1 | grep -q "89 50 4e 47 0d 0a 1a 0a" || fail "map1_kinds.png is not a PNG picture"
echo "map1_kinds check: passed"
