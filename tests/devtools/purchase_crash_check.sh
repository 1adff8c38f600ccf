#!/usr/bin/env bash
# A purchase survives a killed game: tests/scripts/purchase_crash buys "quorvell.gem.1" and kills the
# process with SIGKILL right after the grant. The check wants that run killed (no "application quitting",
# no ledger) with every step before the kill passed, then user.gamedata of its folder holding 60 gems more
# than a new player's 50, product 201 bought once and the highest price 0.99; then a second start on the
# same folder, which must keep all three.
#
#   purchase_crash_check.sh GAME SCRIPT WORK_DIR
set -euo pipefail
source "$(dirname "$0")/script_check.sh" purchase_crash "$@"

# The three values the grant committed, as "gems count price".
stored() {
    sqlite3 "$data/user.gamedata" "SELECT (SELECT user_gem FROM user_data),
        (SELECT purchase_count FROM user_store_product WHERE store_product_id = 201),
        (SELECT printf('%.2f', highest_purchased_iap_value) FROM user_stats);" | tr '|' ' '
}

code=0
"$game" --headless --script "$script" --seed 7 --data-dir "$data" >"$work/crash.out" 2>&1 || code=$?
# A shell reports a death by signal 9 as 128 + 9.
[ "$code" = 137 ] || fail "the scripted run ended with $code, not killed by SIGKILL (137)"
grep -q "script: crash: the process is killed now (SIGKILL)" "$work/crash.out" || fail "the crash step never ran"
! grep -q "FAILED" "$work/crash.out" || fail "a step before the crash failed"
! grep -q "application quitting" "$work/crash.out" || fail "the killed run sent its quit notice"
! grep -q "^\[info\] ledger:" "$work/crash.out" || fail "the killed run printed its ledger"
[ "$(stored)" = "110 1 0.99" ] || fail "after the kill user.gamedata holds \"$(stored)\", not \"110 1 0.99\""

"$game" --headless --seconds 5 --data-dir "$data" >"$work/restart.out" 2>&1 || fail "the second start failed"
grep -q "application quitting" "$work/restart.out" || fail "the second start did not quit normally"
[ "$(stored)" = "110 1 0.99" ] || fail "after a second start user.gamedata holds \"$(stored)\", not \"110 1 0.99\""

echo "purchase_crash check: the killed run's purchase (60 gems, one of product 201, 0.99) is on disk, also after a second start"
