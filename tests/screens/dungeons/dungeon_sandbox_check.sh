#!/usr/bin/env bash
# The sandbox dungeon in play, as the scripted run tests/scripts/dungeon_sandbox prints it, run twice with
# seed 1 on fresh data folders:
# - both runs pass and print the same ball and hit lines;
# - one initial spawn, and every release 1.5 s of game time (within a frame) after its spawn;
# - the first hit leaves the boss at 90 (map 4's dungeon level 1) less its damage, each later hit lowers
#   the boss hit points by its damage;
# - the screenshot is a 640 x 1136 PNG picture;
# and the content check of a package copy fails naming the fault, for a ball without its TrailRenderer, a
# dungeon scene's pool without "DungeonBallImpact" and a flipper bar on a layer the ball ignores.
#
#   dungeon_sandbox_check.sh GAME SCRIPT WORK_DIR
set -euo pipefail
source "$(dirname "$0")/../../devtools/script_check.sh" dungeon_sandbox "$@"
source "$(dirname "$0")/../../devtools/two_runs.sh"
run_twice
same_in_both_runs "\] dungeon (ball|boss hit|obstacle hit)" lines

lines="$work/lines1.txt"
spawns=$(grep -c "^dungeon ball spawn: initial" "$lines" || true)
[[ $spawns -eq 1 ]] || fail "$spawns initial spawns"
# Each release 1.5 s after the spawn before it (a frame is 1/60 s).
awk '/^dungeon ball spawn:/ { spawn = $NF; pending = 1 }
     /^dungeon ball release:/ { if (!pending) { print "a release without a spawn"; exit 1 }
                                d = $NF - spawn - 1.5; if (d < 0) d = -d
                                if (d > 1 / 60 + 0.0005) { printf "a release %.3f s after its spawn\n", $NF - spawn; exit 1 }
                                pending = 0; releases++ }
     END { if (releases < 3) { print "only " releases + 0 " releases"; exit 1 } }' "$lines" >"$work/releases.txt" ||
    fail "$(cat "$work/releases.txt")"
# The boss hit points: 90 less the first hit's damage, then less each hit's.
awk -F'[ ,]+' '/^dungeon boss hit:/ { damage = $5; hp = $8
                 expected = (n == 0 ? 90 : last) - damage; if (expected < 0) expected = 0
                 if (hp != expected) { printf "hit %d: hp %d after damage %d, not %d\n", n + 1, hp, damage, expected; exit 1 }
                 last = hp; n++ }
     END { if (n < 3) { print "only " n + 0 " boss hits"; exit 1 } }' "$lines" >"$work/hits.txt" || fail "$(cat "$work/hits.txt")"

check_screenshot "$work/data1/dungeon_sandbox.png"

# The content check of package copies, one fault each.
dungeon="Prefabs/World/Dungeon"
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
echo "dungeon_sandbox check: $(grep -c "^dungeon boss hit:" "$lines") boss hits, both runs alike"
