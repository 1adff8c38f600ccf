#!/usr/bin/env bash
# A pack bought from the entry chain survives a killed game: tests/scripts/offers_crash buys starter pack
# 601 from the map's entry chain (its grant commits) and kills the process with SIGKILL during the pack's
# reveal. The check wants the run killed with every step before the kill passed, then user.gamedata of its
# folder holding product 601 bought once, pack slot 1's time at 0, and the 20,000 coins and 100 gems of the
# pack over a new player's 1,000 and 50; then a second start on the same folder, which must keep all of it,
# offer the pack no more and grant nothing.
#
#   offers_crash_check.sh GAME SCRIPT WORK_DIR
set -euo pipefail
source "$(dirname "$0")/script_check.sh" offers_crash "$@"

# What the run committed, as "product601 slot1time coins gems".
stored() {
    query "SELECT (SELECT purchase_count FROM user_store_product WHERE store_product_id = 601),
                  (SELECT pack_1_remain_time FROM user_data), (SELECT user_coin FROM user_data),
                  (SELECT user_gem FROM user_data);"
}
expected="1 0 21000 150"

code=0
"$game" --headless --script "$script" --seed 7 --data-dir "$data" >"$work/crash.out" 2>&1 || code=$?
[ "$code" = 137 ] || fail "the scripted run ended with $code, not killed by SIGKILL (137)"
grep -q "script: crash: the process is killed now (SIGKILL)" "$work/crash.out" || fail "the crash step never ran"
! grep -q "FAILED" "$work/crash.out" || fail "a step before the crash failed"
[ "$(stored)" = "$expected" ] || fail "after the kill user.gamedata holds \"$(stored)\", not \"$expected\""

"$game" --headless --seconds 5 --data-dir "$data" >"$work/restart.out" 2>&1 || fail "the second start failed"
grep -q "application quitting" "$work/restart.out" || fail "the second start did not quit normally"
grep -q "MapPanelView.CheckShowNormalPopup()" "$work/restart.out" || fail "the second start never ran the entry chain"
! grep -q "StarterPackPanelView.Init(601)" "$work/restart.out" || fail "the second start offered pack 601 again"
! grep -q "purchase granted" "$work/restart.out" || fail "the second start granted a purchase"
[ "$(stored)" = "$expected" ] || fail "after a second start user.gamedata holds \"$(stored)\", not \"$expected\""

echo "offers_crash check: pack 601, its slot time and its coins and gems are on disk once, also after a second start"
