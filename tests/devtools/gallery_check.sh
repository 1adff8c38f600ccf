#!/usr/bin/env bash
# The gallery as tests/scripts/gallery plays it with seed 7 on a fresh data folder: the run passes every
# step, and it writes exactly the screenshots docs/SCREENS.md lists, each a 640 x 1136 PNG picture. Then
# the content check on copies of the package: a pet's skeleton without the frames of an animation the pet
# button plays, and a label whose text is wider than its rectangle, each fail naming it.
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

# The checks on broken copies of the package.
package="$(dirname "$game")/package"
broken() {
    rm -rf "$work/package"
    cp -r "$package" "$work/package"
    sed -i "$2" "$work/package/assets/$1"
    local code=0
    "$game" --check-content --package-dir "$work/package" >"$work/content.out" 2>&1 || code=$?
    [[ $code -ne 0 ]] || fail "the content check passed with $1 broken"
    grep -qF "$3" "$work/content.out" || fail "the content check did not name what is broken in $1"
}
broken Animations/SkeletonData/Pet/pet_1_SkeletonData.json \
    's/"frames": \["pet_face_1_active", "pet_face_1"\]/"frames": []/; s/, "frames": \[\]//' \
    'played by PetAnimator.Init: skeleton "Animations/SkeletonData/Pet/pet_1_SkeletonData" has no frames for "Active"'
broken Prefabs/UI/Effects/FrenzyComplete.json 's/"FRENZY COMPLETE"/"FRENZY COMPLETE, WELL PLAYED"/' \
    'FrenzyComplete/Title/Text: the text "FRENZY COMPLETE, WELL PLAYED" ('
rm -rf "$work/package"

echo "gallery check: the run passed with every picture docs/SCREENS.md lists, the broken copies fail"
