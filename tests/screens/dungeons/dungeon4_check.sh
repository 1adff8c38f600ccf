#!/usr/bin/env bash
# The colour boss of map 4, as the scripted run tests/scripts/dungeon4_autoplay prints it, run twice with
# seed 1 on fresh data folders:
# - both runs pass and print the same "dungeon4 " and "dungeon result:" lines;
# - the fight is map 4's at dungeon level 1 and opens with a rage: a "dungeon4 rage: start" comes before
#   any hop or normal-mode hit; no rage hit by an uncoloured ball deals damage;
# - one result, whose crowns (at least 1) follow the crown rule of its dungeon_config row, and whose hit
#   points are the row's total less the damage of the hits;
# - every box line has the same boxes out plus colours in the bag, and at least one box is collected;
# - the frame: one initial ball spawn, each release 1.5 s of game time (within a frame) after its spawn;
# - user.gamedata holds map 4's dungeon_entry_count 1 and the gems and food of the ledgers' ends, every
#   ledger balanced; the screenshot is a 640 x 1136 PNG picture;
# and the content check fails on package copies, naming the fault: a level's colour bag cut to one colour,
# the box skeleton of colour 2 removed, a ball without its TrailRenderer, a dungeon scene's pool without
# "DungeonBallImpact", and a flipper bar on a layer the ball ignores.
#
#   dungeon4_check.sh GAME SCRIPT WORK_DIR
set -euo pipefail
source "$(dirname "$0")/../../devtools/script_check.sh" dungeon4_autoplay "$@"
source "$(dirname "$0")/../../devtools/two_runs.sh"
run_twice
same_in_both_runs "\] (dungeon4 |dungeon result:)" lines
same_in_both_runs "\] dungeon ball " balls

out="$work/run1.out"
data="$work/data1"
lines="$work/lines1.txt"
grep -q "\] dungeon start: map 4 level 1 " "$out" || fail "no start of map 4's dungeon at level 1"
check_dungeon_result "$lines" 4
total=$(sqlite3 "$data/app.gamedata" "SELECT total_hp FROM dungeon_config WHERE map_id = 4 AND level = 1")

# The modes and hits: a rage first; no damage from an uncoloured ball in a rage; the hit points left.
awk -v total="$total" -v hp="$hp" '
     /^dungeon4 rage: start/ { raged = 1 }
     /^dungeon4 hop:/ { if (!raged) { print "a hop before the first rage"; exit 1 } }
     /^dungeon4 hit:/ { colour = $5; sub(",", "", colour); mode = $7; sub(",", "", mode); damage = $9
                        if (mode == "normal" && !raged) { print "a normal-mode hit before the first rage"; exit 1 }
                        if (mode == "rage" && colour == 0 && damage != "ignored") { print "an uncoloured rage hit dealt " damage; exit 1 }
                        if (damage != "ignored") dealt += damage }
     /^dungeon result:/ { exit }
     END { left = total - dealt; if (left < 0) left = 0
           if (left != hp) { print "hp " hp " at the result, the hits leave " left; exit 1 } }' "$lines" >"$work/hits.txt" ||
    fail "$(cat "$work/hits.txt")"
# The boxes: out + bag the same on every drop and return; at least one collected.
awk '/^dungeon4 box: (drop|returned)/ { n = $(NF - 2); sub(",", "", n); size = n + $NF
                                        if (seen && size != first) { print "out + bag " size " after " first ": " $0; exit 1 }
                                        first = size; seen = 1 }
     /^dungeon4 box: collected/ { collected++ }
     END { if (!seen) { print "no box line"; exit 1 }
           if (collected < 1) { print "no box collected"; exit 1 } }' "$lines" >"$work/boxes.txt" || fail "$(cat "$work/boxes.txt")"
# The frame's ball: one initial spawn, each release 1.5 s after the spawn before it (a frame is 1/60 s).
balls="$work/balls1.txt"
spawns=$(grep -c "^dungeon ball spawn: initial" "$balls" || true)
[[ $spawns -eq 1 ]] || fail "$spawns initial spawns"
awk '/^dungeon ball spawn:/ { spawn = $NF; pending = 1 }
     /^dungeon ball release:/ { if (!pending) { print "a release without a spawn"; exit 1 }
                                d = $NF - spawn - 1.5; if (d < 0) d = -d
                                if (d > 1 / 60 + 0.0005) { printf "a release %.3f s after its spawn\n", $NF - spawn; exit 1 }
                                pending = 0; releases++ }
     END { if (releases < 1) { print "no release"; exit 1 } }' "$balls" >"$work/releases.txt" ||
    fail "$(cat "$work/releases.txt")"

check_dungeon_stored 4
check_screenshot "$data/dungeon4_rage.png"

# The content check of package copies, one fault each.
dungeon="Prefabs/World/Dungeon"
cp -r "$package" "$work/package"
sed -i '0,/"ColorList": \[[0-9, ]*\]/s//"ColorList": [1, 1, 1, 1]/' "$work/package/assets/scenes/Dungeon_4.json"
content_fails "a bag of one colour" "scenes/Dungeon_4.json: WorldRoot/DungeonBoard Dungeon4, level 1: ColorList: colour 2 is not in the bag"
cp -r "$package" "$work/package"
rm "$work/package/assets/Animations/SkeletonData/Map4/dungeon_4_buff_2_SkeletonData.json"
content_fails "no box skeleton of colour 2" "Animations/SkeletonData/Map4/dungeon_4_buff_2_SkeletonData"
cp -r "$package" "$work/package"
sed -i 's/{"type": "TrailRenderer", "time": 0.3}/{"type": "Camera"}/' "$work/package/assets/$dungeon/DungeonBall.json"
content_fails "a ball without its trail" "$dungeon/DungeonBall.json: DungeonBall: the ball has no TrailRenderer on a child"
cp -r "$package" "$work/package"
sed -i 's|"WorldRoot/WorldPool/Templates/DungeonBallImpact",||' "$work/package/assets/scenes/Dungeon_3.json"
content_fails "a pool without the impact" \
    'scenes/Dungeon_3.json: dungeon pool "Dungeon3Pool" has no template "DungeonBallImpact"'
cp -r "$package" "$work/package"
sed -i 's/\["DungeonFlipper", "Default"\]/["DungeonFlipper", "DungeonBall"]/' "$work/package/assets/settings/physics2d.json"
content_fails "flippers the ball ignores" \
    "scenes/Dungeon_1.json: WorldRoot/SandboxTable/Flippers/LeftFlipper: the ball's layer 8 (DungeonBall) does not meet its layer 9 (DungeonFlipper)"
echo "dungeon4 check: $crowns crowns at hp $hp, $(grep -c "^dungeon4 hit:" "$lines") hits," \
    "$(grep -c "^dungeon4 box: collected" "$lines") boxes collected, both runs alike"
