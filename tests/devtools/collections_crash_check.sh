#!/usr/bin/env bash
# A collected card set survives a killed game, a feed after the last commit does not:
# tests/scripts/collections_crash collects set 12 (5,000 coins, pet 1 hatched), buys "quorvell.gem.1"
# (its grant commits), earns 20 food, feeds pet 1 and kills the process with SIGKILL. The check wants the
# run killed with every step before the kill passed, then user.gamedata holding cards 1201 to 1209 at 0,
# set 12 completed, 6,000 coins, pet 1 at level 1, no food and no cooldown (the feed lost with the kill);
# then a second start on the same folder, which keeps all of it, shows set 12 at "0/9" (nothing to
# collect again) and hatches no pet.
#
#   collections_crash_check.sh GAME SCRIPT WORK_DIR
set -euo pipefail
source "$(dirname "$0")/script_check.sh" collections_crash "$@"

# What the run committed, as "cards set coins level food cooldown".
stored() {
    sqlite3 "$data/user.gamedata" "SELECT
        (SELECT count(*) FROM user_card WHERE card_id BETWEEN 1201 AND 1209 AND quantity = 0),
        (SELECT is_completed FROM user_card_set WHERE card_set_id = 12),
        (SELECT user_coin FROM user_data), (SELECT level FROM user_pet WHERE pet_id = 1),
        (SELECT user_food FROM user_data),
        (SELECT feed_cooldown_remain_time FROM user_pet WHERE pet_id = 1);" | tr '|' ' '
}
expected="9 1 6000 1 0 0"

code=0
"$game" --headless --script "$script" --seed 7 --data-dir "$data" >"$work/crash.out" 2>&1 || code=$?
[ "$code" = 137 ] || fail "the scripted run ended with $code, not killed by SIGKILL (137)"
grep -q "script: crash: the process is killed now (SIGKILL)" "$work/crash.out" || fail "the crash step never ran"
! grep -q "FAILED" "$work/crash.out" || fail "a step before the crash failed"
[ "$(stored)" = "$expected" ] || fail "after the kill user.gamedata holds \"$(stored)\", not \"$expected\""

# The second start opens the card-set index.
cat >"$work/second" <<'SCRIPT'
wait-log "scene loaded: Map" timeout 10
wait 3
tap MainCanvas/Depth3/StarterPackPanelView601/Frame/CloseButton
wait-log "StarterPackPanelView.Init(602)"
wait 1
tap MainCanvas/Depth3/StarterPackPanelView602/Frame/CloseButton
wait 1
tap UIRoot/MapPanel/MapContainer/LeftMenuButton
wait 1
tap UIRoot/LeftMenuPanel/Background/CardSetButton
wait-log "CardSetIndexPanelView.Init()"
wait 1
expect text UIRoot/CardSetIndexPanel/Frame/NormalContainer/MapElementGrid/Map1/CardSetButton2/CardSetProgressText "0/9"
tap UIRoot/CardSetIndexPanel/Frame/CloseButton
wait 1
SCRIPT
"$game" --headless --script "$work/second" --seed 7 --data-dir "$data" >"$work/restart.out" 2>&1 || fail "the second start failed"
grep -qE "script: [0-9]+ passed, 0 failed" "$work/restart.out" || fail "a step of the second start failed"
! grep -q "pet reveal" "$work/restart.out" || fail "the second start hatched a pet"
[ "$(stored)" = "$expected" ] || fail "after a second start user.gamedata holds \"$(stored)\", not \"$expected\""

echo "collections_crash check: the collected set and the hatched pet are on disk, the feed is not, also after a second start"
