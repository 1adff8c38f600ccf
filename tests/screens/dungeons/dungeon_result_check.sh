#!/usr/bin/env bash
# The dungeon results as the scripted runs tests/scripts/dungeon_forced and dungeon_fight play them, with
# seed 1 on fresh data folders, checked against the package's app.gamedata and the stored user.gamedata:
# - dungeon_forced passes; its four results (crowns 0 to 3) name the chest of their crowns (none for 0)
#   of map 1's dungeon level 1, the bonus chest of each position of the level's chest sequence in turn
#   (none for a position without a chest), one "track stats: dungeon_star_01_1 C" each; the map's
#   dungeon_entry_count is 4 and the sequence is back at its first position; the gems and food of the
#   chests granted are the ledger's chests= moves, the stored gems and food the ledgers' ends, the stored
#   cards those of the chest panels; the screenshots are 640 x 1136 PNG pictures;
# - dungeon_fight (map 4's colour boss) passes; the boss starts 1.9 s and its "Intro" after the start button; its one
#   result has the crowns
#   the crown rule gives for the hit points left at the time-up; the quit with yes adds no result, only
#   the entry;
# - --check-content and --check-config print "0 problems", and package copies whose UI atlas lacks
#   "dungeon_top_flag" or whose crown skeleton lacks "TwoCrown" fail the content check naming it.
#
#   dungeon_result_check.sh GAME SCRIPT WORK_DIR   (SCRIPT: tests/scripts/dungeon_forced)
set -euo pipefail
source "$(dirname "$0")/../../devtools/script_check.sh" dungeon_result "$@"
source "$(dirname "$0")/chests_stored.sh"

run() {  # SCRIPT DATA OUT: a passing headless run with seed 1
    local code=0
    "$game" --headless --script "$1" --seed 1 --data-dir "$2" > "$3" 2>&1 || code=$?
    [[ $code -eq 0 ]] || fail "$(basename "$1") exited with $code"
    grep -q "script: [0-9]* passed, 0 failed" "$3" || fail "a step of $(basename "$1") failed"
}
app() { sqlite3 "$data/app.gamedata" "$1"; }
user() { sqlite3 "$data/user.gamedata" "$1"; }

run "$script" "$data" "$work/forced.out"
read -r hp1 hp2 chest1 chest2 chest3 sequence < <(app "SELECT reward_1_hp, reward_2_hp, reward_1_chest_id,
    reward_2_chest_id, reward_3_chest_id, bonus_chest_sequence FROM dungeon_config WHERE map_id = 1 AND level = 1" |
    tr '|' ' ')
chests=(none "$chest1" "$chest2" "$chest3")
mapfile -t bonuses < <(app "SELECT chest_id FROM chest_sequence WHERE sequence = $sequence ORDER BY \"index\"")
mapfile -t results < <(grep -o "\] dungeon result: .*" "$work/forced.out")
mapfile -t bonus_lines < <(grep -o "\] dungeon bonus chest: .*" "$work/forced.out")
[[ ${#results[@]} -eq 4 && ${#bonus_lines[@]} -eq 4 ]] || fail "${#results[@]} results and ${#bonus_lines[@]} bonus lines"
granted=()
for crowns in 0 1 2 3; do
    [[ "${results[$crowns]}" =~ crowns\ $crowns\ hp\ [0-9]+\ time\ [0-9]+\ chest\ ${chests[$crowns]}( |$) ]] ||
        fail "result $((crowns + 1)) is \"${results[$crowns]}\", not $crowns crowns with chest ${chests[$crowns]}"
    [[ $crowns -gt 0 ]] && granted+=("${chests[$crowns]}")
    bonus=${bonuses[$((crowns % ${#bonuses[@]}))]}
    if [[ $bonus -eq 0 ]]; then expected="none"; else expected="$bonus from sequence"; granted+=("$bonus"); fi
    [[ "${bonus_lines[$crowns]}" == "] dungeon bonus chest: $expected" ]] ||
        fail "bonus $((crowns + 1)) is \"${bonus_lines[$crowns]}\", not \"$expected\""
    [[ $(grep -c "\] track stats: dungeon_star_01_1 $crowns$" "$work/forced.out") -eq 1 ]] ||
        fail "not one \"dungeon_star_01_1 $crowns\""
done
[[ $(grep -c "\] track stats: dungeon_star_" "$work/forced.out") -eq 4 ]] || fail "not four dungeon_star lines"
[[ $(user "SELECT dungeon_entry_count FROM user_map WHERE map_id = 1") -eq 4 ]] || fail "the entries are not 4"
[[ $(user "SELECT current_index FROM user_chest_sequence WHERE sequence = $sequence") -eq 1 ]] ||
    fail "sequence $sequence is not back at 1"

# What the chests paid, against the ledgers and the stored balances.
chests_stored "$work/forced.out" "$data" "$(IFS=,; echo "${granted[*]}")"
for crowns in 1 2 3; do
    [[ "${results[$crowns]}" =~ cards\ ([0-9]+)$ ]] || fail "result $crowns names no cards"
    grep -q "\] chest panel: icon [0-9]*, [0-9]* tiles (${BASH_REMATCH[1]} cards" "$work/forced.out" ||
        fail "no chest panel shows the ${BASH_REMATCH[1]} cards of result $crowns"
done
for picture in dungeon_forced_3_crowns dungeon_forced_banner; do check_screenshot "$data/$picture.png"; done

# A fight to the time-up, then one quit.
fight="$work/fight"
mkdir -p "$fight"
run "$(dirname "$script")/dungeon_fight" "$fight" "$work/fight.out"
mapfile -t results < <(grep -o "\] dungeon result: .*" "$work/fight.out")
[[ ${#results[@]} -eq 1 ]] || fail "${#results[@]} fight results, not 1"
[[ "${results[0]}" =~ crowns\ ([0-3])\ hp\ ([0-9]+)\ time\ 0\ chest ]] || fail "the fight's result: ${results[0]}"
crowns=${BASH_REMATCH[1]} hp=${BASH_REMATCH[2]}
# The fight is map 4's (the colour boss), its marks those of map 4's level 1.
read -r hp1 hp2 < <(sqlite3 -separator " " "$fight/app.gamedata" \
    "SELECT reward_1_hp, reward_2_hp FROM dungeon_config WHERE map_id = 4 AND level = 1")
expected=0
if (( hp <= hp2 )); then expected=2; elif (( hp <= hp1 )); then expected=1; fi
[[ $crowns -eq $expected ]] || fail "$crowns crowns at $hp hit points, not $expected"
[[ $(sqlite3 "$fight/user.gamedata" "SELECT dungeon_entry_count FROM user_map WHERE map_id = 4") -eq 2 ]] ||
    fail "the fight's entries are not 2"
# The start button's tap and "GO" (the times of the script lines that saw them).
times=$(grep -E "script: line [0-9]+ passed .*: (tap UIRoot/DungeonPanel/StartDungeonContainer/StartButton|wait-log \"dungeon go:\")" \
    "$work/fight.out" | head -n 2 | sed -E 's/.*frame [0-9]+, ([0-9.]+) s\).*/\1/')
# The boss's "Intro" runs before "GO": its length in the package's skeleton data.
intro=$(grep -o '"name": "Intro", "duration": [0-9.]*' \
    "$(dirname "$game")/package/assets/Animations/SkeletonData/Dungeon/Dungeon4Boss_SkeletonData.json" | grep -o '[0-9.]*$')
[[ -n "$intro" ]] || fail "no \"Intro\" in the colour boss's skeleton data"
awk -v t="$times" -v intro="$intro" 'BEGIN { split(t, a, "\n"); d = a[2] - a[1] - 1.9 - intro; if (d < 0) d = -d; exit !(d <= 2 / 60 + 1e-6) }' ||
    fail "the boss started $(echo "$times" | tr '\n' ' ') s: not 1.9 s and the intro's $intro s after the button"

# The checks of the package, and of copies without a lit flag and without the two-crown animation.
"$game" --check-content > "$work/content.out" 2>&1 || fail "the content check of the package failed"
grep -q "\] 0 problems$" "$work/content.out" || fail "the content check found problems"
"$game" --headless --check-config > "$work/config.out" 2>&1 || fail "the configuration check of the package failed"
grep -q "\] 0 problems$" "$work/config.out" || fail "the configuration check found problems"
cp -r "$package" "$work/package"
sed -i '/"name":"dungeon_top_flag",/d' "$work/package/assets/Atlases/ui_atlas.json"
content_fails "no lit flag" '"dungeon_top_flag"'
cp -r "$package" "$work/package"
sed -i '/"TwoCrown"/d' "$work/package/assets/Animations/SkeletonData/Dungeon/ResultCrown_SkeletonData.json"
content_fails "no two crowns" '"TwoCrown"'
echo "dungeon_result check: 4 forced results, the fight's $crowns crowns at $hp hit points"
