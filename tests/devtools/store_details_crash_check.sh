#!/usr/bin/env bash
# Daily deals and a bought chest survive a killed game as far as they were committed:
# tests/scripts/store_details_crash takes the free deal, buys "quorvell.chest.royal" (its grant commits),
# takes the food deal and kills the process with SIGKILL. The check wants the run killed with every step
# before the kill passed, then user.gamedata of its folder holding deal slot 1 taken with the player's
# 3,000 coins, product 451 bought once with chest 4's 50 gems and 30 food, and deal slot 3 not taken with
# its 10 gems unspent; then a second start on the same folder, which must keep all of it and grant nothing
# again (no chest opened, no purchase granted).
#
#   store_details_crash_check.sh GAME SCRIPT WORK_DIR
set -euo pipefail
source "$(dirname "$0")/script_check.sh" store_details_crash "$@"

# What the run committed, as "slot1 coins product451 gems food slot3".
stored() {
    sqlite3 "$data/user.gamedata" "SELECT (SELECT purchased FROM user_daily_deal WHERE slot = 1),
        (SELECT user_coin FROM user_data),
        (SELECT purchase_count FROM user_store_product WHERE store_product_id = 451),
        (SELECT user_gem FROM user_data), (SELECT user_food FROM user_data),
        (SELECT purchased FROM user_daily_deal WHERE slot = 3);" | tr '|' ' '
}
expected="1 3000 1 100 30 0"

code=0
"$game" --headless --script "$script" --seed 7 --data-dir "$data" >"$work/crash.out" 2>&1 || code=$?
[ "$code" = 137 ] || fail "the scripted run ended with $code, not killed by SIGKILL (137)"
grep -q "script: crash: the process is killed now (SIGKILL)" "$work/crash.out" || fail "the crash step never ran"
! grep -q "FAILED" "$work/crash.out" || fail "a step before the crash failed"
[ "$(stored)" = "$expected" ] || fail "after the kill user.gamedata holds \"$(stored)\", not \"$expected\""

"$game" --headless --seconds 5 --data-dir "$data" >"$work/restart.out" 2>&1 || fail "the second start failed"
grep -q "application quitting" "$work/restart.out" || fail "the second start did not quit normally"
! grep -q "====== earn chest" "$work/restart.out" || fail "the second start opened a chest"
! grep -q "purchase granted" "$work/restart.out" || fail "the second start granted a purchase"
[ "$(stored)" = "$expected" ] || fail "after a second start user.gamedata holds \"$(stored)\", not \"$expected\""

echo "store_details_crash check: the free deal and the royal chest are on disk, the food deal is not, also after a second start"
