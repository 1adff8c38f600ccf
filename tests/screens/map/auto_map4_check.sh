#!/usr/bin/env bash
# Map 4's scenery in play, as the scripted run tests/scripts/auto_map4 prints it, run twice with seed 1
# on fresh data folders:
# - both runs pass and print the same ledger, the same shot lines and the same slide angles;
# - at least three balls went through the water slide, each shot out at an angle in [315, 405];
# - the flying swing paid by the second, and no building of the scenery (401 to 404) fell back to a
#   generic look or missed its reward;
# - the screenshot is a 640 x 1136 PNG picture;
# and the content check of a package copy whose map atlas lacks "map_4_tube_3" fails naming the sprite, as
# it does for a track look without "State1To2" and a scenery look that is missing.
#
#   auto_map4_check.sh GAME SCRIPT WORK_DIR
set -euo pipefail
source "$(dirname "$0")/../../devtools/script_check.sh" auto_map4 "$@"
source "$(dirname "$0")/../../devtools/two_runs.sh"
run_twice
same_in_both_runs "\] (ledger: |shot [0-9]+: |water slide launch angle: )" lines

angles=$(grep -c "^water slide launch angle: " "$work/lines1.txt" || true)
[[ $angles -ge 3 ]] || fail "only $angles balls went through the water slide"
grep "^water slide launch angle: " "$work/lines1.txt" | sed 's/.*: //' | while read -r angle; do
    awk -v a="$angle" 'BEGIN { exit !(a >= 315 && a <= 405) }' || fail "launch angle $angle is outside [315, 405]"
done
grep -q "building 401 pays Coin" "$work/run1.out" || fail "the flying swing never paid"
if grep -E "skeleton data not found: Animations/SkeletonData/Map4/40[1-4]_|node reward cannot be null" "$work/run1.out"; then
    fail "a scenery building fell back to a generic look or has no reward"
fi
grep -q "ledger: coin .* balanced" "$work/lines1.txt" || fail "the coin ledger does not balance"

check_screenshot "$work/data1/auto_map4.png"

# The content check of a package copy without the tube of level 3, with a track look of 402 that lacks
# "State1To2" and without the ship's look of level 2.
package="$(dirname "$game")/package"
looks="Animations/SkeletonData/Map4"
cp -r "$package" "$work/package"
sed -i 's/"map_4_tube_3"/"map_4_tube_gone"/' "$work/package/assets/Atlases/map_atlas.json"
sed -i 's/"State1To2"/"State1ToTwo"/' "$work/package/assets/$looks/402_3_track_SkeletonData.json"
rm "$work/package/assets/$looks/403_2_SkeletonData.json"
code=0
"$game" --check-content --package-dir "$work/package" > "$work/check.out" 2>&1 || code=$?
[[ $code -ne 0 ]] || fail "the content check passed the broken package"
for problem in 'sprite "map_4_tube_3" (asked by Map4WaterSlide (node 404) WaterSlideTube)' \
               "skeleton \"$looks/402_3_track_SkeletonData\" (played by Map4RollerCoaster (node 402) RollerCoasterTop) has no animation \"State1To2\"" \
               "building Node403 (Map4VikingShip): the look of level 2 ($looks/403_2_SkeletonData) is missing"; do
    grep -qF "$problem" "$work/check.out" || { cat "$work/check.out" >&2; fail "no problem: $problem"; }
done
rm -rf "$work/package"
echo "auto_map4 check: $angles slide passes, both runs alike"
