#!/usr/bin/env bash
# Store purchases survive a killed game as far as they were committed: tests/scripts/store_crash buys
# the wooden chest for gems, the coin pack "quorvell.coin.1" through the store's stand-in (its grant
# commits), then an energy drink for gems, and kills the process with SIGKILL. The check wants the run
# killed with every step before the kill passed, then user.gamedata of its folder holding products 401
# and 101 bought once and 301 never, 50 - 10 + the wooden chest's 5 gems, 1,000 + 5,000 coins and the
# 50 energy of the start; then a second start on the same folder, which must keep all of it and grant
# nothing again (no chest opened, no purchase granted).
#
#   store_crash_check.sh GAME SCRIPT WORK_DIR
set -euo pipefail
source "$(dirname "$0")/script_check.sh" store_crash "$@"

# What the run committed, as "product401 product101 product301 gems coins energy".
stored() {
    sqlite3 "$data/user.gamedata" "SELECT
        (SELECT purchase_count FROM user_store_product WHERE store_product_id = 401),
        (SELECT purchase_count FROM user_store_product WHERE store_product_id = 101),
        (SELECT purchase_count FROM user_store_product WHERE store_product_id = 301),
        (SELECT user_gem FROM user_data), (SELECT user_coin FROM user_data),
        (SELECT user_energy + stack_energy FROM user_data);" | tr '|' ' '
}
expected="1 1 0 45 6000 50"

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

echo "store_crash check: the chest and the coin pack are on disk, the energy drink is not, also after a second start"
