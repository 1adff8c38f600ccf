#!/usr/bin/env bash
# The building kinds of map 1 as the scripted run tests/scripts/map1_kinds plays them (or the scenery of
# another map as its sixty-shot script does, with the ledger sources it names), run twice with seed 1 on
# fresh data folders: both runs pass (their own checks hold every payment to the board), they print the
# same "track stats: shoot_coin_" lines and the same ledger (the payment lines included), the ledger
# names the kinds' sources apart, and the screenshot (named as the script) is a 640 x 1136 PNG picture.
#
#   map1_kinds_check.sh GAME SCRIPT WORK_DIR [SOURCE...]   (default sources: blades toggles collectibles
#                                                           dropped_coins)
set -euo pipefail

game=$1
script=$2
work=$3
shift 3
sources=("$@")
[[ ${#sources[@]} -gt 0 ]] || sources=(blades toggles collectibles dropped_coins)
name=$(basename "$script")

fail() {
    echo "$name check: $*" >&2
    exit 1
}

. "$(dirname "$0")/two_runs.sh"
run_twice "$game" "$script" "$work"
for run in 1 2; do
    grep -E "track stats: shoot_coin_|ledger: " "$work/run$run.out" | sed 's/^\[[a-z]*\] //' > "$work/coins$run.txt"
done
grep -q "track stats: shoot_coin_0060 " "$work/coins1.txt" || fail "no shoot_coin line of the 60th shot"
cmp -s "$work/coins1.txt" "$work/coins2.txt" || { diff "$work/coins1.txt" "$work/coins2.txt" >&2; fail "the two runs differ"; }
for source in "${sources[@]}"; do
    grep -q "ledger: coin start .* $source=" "$work/coins1.txt" || fail "the ledger names no $source"
done
shot="$work/data1/$name.png"
head -c 8 "$shot" | od -An -tx1 | grep -q "89 50 4e 47 0d 0a 1a 0a" || fail "$name.png is not a PNG picture"
size=$(od -An -tu1 -j16 -N8 "$shot" | awk '{print ($1*16777216+$2*65536+$3*256+$4) "x" ($5*16777216+$6*65536+$7*256+$8)}')
[[ $size == 640x1136 ]] || fail "$name.png is $size, not 640x1136"
echo "$name check: passed"
