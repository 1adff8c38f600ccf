#!/usr/bin/env bash
# The gallery as tests/scripts/gallery plays it with seed 7 on a fresh data folder: the run passes every
# step, and it writes exactly the screenshots docs/SCREENS.md lists, each a 640 x 1136 PNG picture.
#
#   gallery_check.sh GAME SCRIPT WORK_DIR
set -euo pipefail
source "$(dirname "$0")/script_check.sh" gallery "$@"
screens="$(dirname "$0")/../../docs/SCREENS.md"

"$game" --headless --script "$script" --seed 7 --data-dir "$data" >"$work/run.out" 2>&1 || fail "the scripted run failed"
grep -qE "script: [0-9]+ passed, 0 failed" "$work/run.out" || fail "a step failed"

# The pictures the page lists ("- `NAME.png`: ...") and those the run took, in the script's order.
listed=$(sed -nE 's/^- `([a-z0-9_]+)\.png`.*/\1/p' "$screens")
taken=$(sed -nE 's/^screenshot ([a-z0-9_]+)$/\1/p' "$script")
[ -n "$listed" ] || fail "docs/SCREENS.md lists no picture"
[ "$listed" = "$taken" ] || fail "docs/SCREENS.md lists $(echo $listed), the script takes $(echo $taken)"
for picture in $taken; do
    check_screenshot "$data/$picture.png"
done
