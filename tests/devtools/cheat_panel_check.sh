#!/usr/bin/env bash
# What the cheat panel's commands leave behind: tests/scripts/cheat_panel, run with seed 1 on a fresh data
# folder, must pass and
# - log "cheat: NAME" for each of its commands and switches, in the script's order;
# - print a ledger whose every line balances, the gems 10,000 above their start and all of it under
#   cheats (the buildings' gem prices given back);
# - leave, after the quit, every map unlocked, map 1's attackable buildings one at level 4 and the others
#   at 5, all damaged, every card unlocked with no copy, no map piece, every pet owned, and both volumes
#   stored as 1;
# - take the screenshot cheat_panel, a 640 x 1136 PNG;
# and the content check of a package copy whose EarnGem button calls the EarnFood handler must fail naming
# the handler no button binds.
#
#   cheat_panel_check.sh GAME SCRIPT WORK_DIR
set -euo pipefail
source "$(dirname "$0")/script_check.sh" cheat_panel "$@"

"$game" --headless --script "$script" --seed 1 --data-dir "$data" >"$work/run.out" 2>&1 || fail "the scripted run failed"

# The commands as the script presses them (its own lines say which), and as the panel logged them.
pressed=$(grep -E '^cheat [A-Za-z]+$' "$script" | sed 's/^cheat //' | paste -sd' ')
logged=$(grep -v '\] script: ' "$work/run.out" | sed -n 's/^\[info\] cheat: \([A-Za-z]*\)$/\1/p' | paste -sd' ')
[ "$(echo "$pressed" | wc -w)" = 29 ] || fail "the script presses $(echo "$pressed" | wc -w) commands, not 29"
[ "$logged" = "$pressed" ] || fail "the panel logged \"$logged\", not \"$pressed\""

ledger=$(grep '^\[info\] ledger: [a-z ]* start ' "$work/run.out" | tail -n 8)
[ "$(echo "$ledger" | wc -l)" = 8 ] || fail "no ledger of eight lines"
! echo "$ledger" | grep -v ' balanced$' || fail "a ledger line does not balance"
echo "$ledger" | grep -Eq '^\[info\] ledger: gem start ([0-9]+) end [0-9]+ cheats=10000 balanced$' ||
    fail "the gem line is not 10,000 gems under cheats: $(echo "$ledger" | grep ' gem ')"
gems=$(echo "$ledger" | sed -n 's/^\[info\] ledger: gem start \([0-9]*\) end \([0-9]*\) .*/\2 - \1/p')
[ "$((gems))" = 10000 ] || fail "the gems moved by $((gems)), not 10,000"

stored() {
    sqlite3 "$data/user.gamedata" "ATTACH '$data/app.gamedata' AS app; $1"
}
[ "$(stored "SELECT count(*) FROM user_map WHERE is_unlocked <> 1")" = 0 ] || fail "a map stayed locked"
[ "$(stored "SELECT count(*) FROM user_map")" -gt 1 ] || fail "there is only one map row"
levels=$(stored "SELECT group_concat(n.level || ':' || n.need_repair, ' ') FROM (SELECT u.level, u.need_repair
    FROM user_node u JOIN app.node c ON c.node_id = u.node_id WHERE c.map_id = 1 AND c.can_attack = 1
    ORDER BY u.level, u.node_id) n")
[ "$levels" = "4:1 5:1 5:1 5:1 5:1 5:1 5:1 5:1" ] ||
    fail "map 1's attackable buildings stand at level:damaged \"$levels\", not one at 4 and seven at 5, all damaged"
[ "$(stored "SELECT count(*) FROM user_card WHERE is_unlocked <> 1 OR quantity <> 0")" = 0 ] ||
    fail "a card is locked or holds copies"
[ "$(stored "SELECT count(*) FROM user_card")" -gt 0 ] || fail "there are no card rows"
[ "$(stored "SELECT user_map_piece FROM user_data")" = 0 ] || fail "map pieces are left"
[ "$(stored "SELECT count(*) FROM user_pet WHERE level < 1")" = 0 ] || fail "a pet is not owned"
[ "$(stored "SELECT count(*) FROM user_pet")" -gt 0 ] || fail "there are no pet rows"
for key in music_volume sound_volume; do
    grep -Eq "\"$key\": *1(\\.0*)?,?$" "$data/settings.json" || fail "the settings hold no $key of 1"
done
check_screenshot "$data/cheat_panel.png"

cp -r "$package" "$work/package"
sed -i 's/"OnEarnGemButtonClick"/"OnEarnFoodButtonClick"/' "$work/package/assets/Prefabs/UI/Map/CheatPanel.json"
content_fails "no EarnGem button" "CheatPanelView.OnEarnGemButtonClick is bound by no button"

echo "cheat_panel check: 29 commands logged in order, the ledger balanced under cheats, their effects stored"
