#!/usr/bin/env bash
# A purchase survives a killed game, wherever the kill comes: tests/scripts/purchase_crash buys
# "quorvell.gem.1" and kills the process with SIGKILL after the grant; the same script is also run with
# the kill moved to each point around the grant (`crash at-log TEXT` before the buy: the kill comes inside
# the first line containing TEXT). After each kill the game starts again on the folder, which the store
# answers by delivering again what it completed and the game did not finish; then once more.
#
# Each run must end killed (no "application quitting", no ledger) with every step before the kill passed.
# Once the store has completed the purchase, user.gamedata after the next start holds 60 gems more than a
# new player's 50, product 201 bought once and the highest price 0.99 (granted exactly once, never lost),
# and the store keeps nothing unfinished; a kill before the store's answer leaves nothing granted and
# nothing kept. A second kill inside the grant delivered again at the restart changes none of it.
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
# The purchases the store keeps unfinished in the data folder.
kept() {
    [ -f "$data/store_transactions.json" ] || { echo 0; return; }
    grep -c '"sku"' "$data/store_transactions.json" || true
}

# killed_run NAME SCRIPT [SEED]: a scripted run that must end killed by its crash step.
killed_run() {
    local code=0
    "$game" --headless --script "$2" --seed "${3:-7}" --data-dir "$data" >"$work/$1.out" 2>&1 || code=$?
    # A shell reports a death by signal 9 as 128 + 9.
    [ "$code" = 137 ] || fail "$1: the scripted run ended with $code, not killed by SIGKILL (137)"
    grep -q "script: crash: the process is killed now (SIGKILL)" "$work/$1.out" || fail "$1: the crash step never ran"
    ! grep -q "FAILED" "$work/$1.out" || fail "$1: a step before the crash failed"
    ! grep -q "application quitting" "$work/$1.out" || fail "$1: the killed run sent its quit notice"
    ! grep -q "^\[info\] ledger:" "$work/$1.out" || fail "$1: the killed run printed its ledger"
}
# restart NAME: a plain start on the folder that quits normally.
restart() {
    "$game" --headless --seconds 5 --data-dir "$data" >"$work/$1.out" 2>&1 || fail "$1: the start failed"
    grep -q "application quitting" "$work/$1.out" || fail "$1: the start did not quit normally"
}
# expect_state WHEN "gems count price" KEPT
expect_state() {
    [ "$(stored)" = "$2" ] || fail "$1: user.gamedata holds \"$(stored)\", not \"$2\""
    [ "$(kept)" = "$3" ] || fail "$1: the store keeps $(kept) unfinished purchases, not $3"
}

granted="110 1 0.99"
none="50 0 0.00"

# The script as it stands: killed after the grant and the store's finish.
killed_run after-finish "$script"
expect_state "after the kill after the finish" "$granted" 0
restart after-finish-restart
expect_state "after a start on the killed folder" "$granted" 0
report="after the finish: granted $(stored | cut -d' ' -f2)"

# The kill moved into the purchase: POINT|the line it comes in|gems count price|kept at the kill.
while IFS='|' read -r point line expected atKill; do
    rm -rf "$data"
    sed "s|^buy quorvell.gem.1|crash at-log \"$line\"\n&|" "$script" >"$work/$point.script"
    killed_run "$point" "$work/$point.script"
    [ "$(kept)" = "$atKill" ] || fail "$point: at the kill the store keeps $(kept) unfinished purchases, not $atKill"
    restart "$point-restart"
    expect_state "$point, after a start" "$expected" 0
    restart "$point-restart2"
    expect_state "$point, after a second start" "$expected" 0
    report="$report; $point: granted $(stored | cut -d' ' -f2)"
done <<'EOF'
before-the-answer|purchase started: quorvell.gem.1|50 0 0.00|0
before-the-grant|store: the purchase of quorvell.gem.1 completed|110 1 0.99|1
inside-the-grant|highest purchased iap value updated: 0.99|110 1 0.99|1
after-the-commit|purchase granted: quorvell.gem.1|110 1 0.99|1
EOF

# Two kills: inside the grant, then inside the same grant delivered again at the next start.
rm -rf "$data"
sed "s|^buy quorvell.gem.1|crash at-log \"highest purchased iap value updated: 0.99\"\n&|" "$script" >"$work/twice.script"
killed_run twice-1 "$work/twice.script"
printf 'crash at-log "highest purchased iap value updated: 0.99"\nwait 30\n' >"$work/twice-2.script"
killed_run twice-2 "$work/twice-2.script" 1
grep -q "store: 1 unfinished purchase is delivered again: quorvell.gem.1" "$work/twice-2.out" ||
    fail "twice-2: the store did not deliver the purchase again"
expect_state "after the second kill" "$none" 1
restart twice-restart
expect_state "after two kills inside the grant and a start" "$granted" 0
report="$report; inside the grant twice: granted $(stored | cut -d' ' -f2)"

echo "purchase_crash check: $report"
