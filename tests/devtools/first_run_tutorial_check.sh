#!/usr/bin/env bash
# A new player's first run through the initial tutorial, kept: tests/scripts/first_run_tutorial with seed 3
# on a fresh data folder passes, its screenshot is a 640 x 1136 PNG, and after its quit user_tutorial holds
# 101 to 501 "Finished" and 601 to 903 not; a second start on the folder keeps the player's progress (the
# balances, the upgraded building, the tutorial rows; no fresh copy taken).
#
#   first_run_tutorial_check.sh GAME SCRIPT WORK_DIR
set -euo pipefail
source "$(dirname "$0")/script_check.sh" first_run_tutorial "$@"
query() { sqlite3 "$data/user.gamedata" "$1"; }
progress() {
    query "SELECT user_coin, user_gem, user_star, user_shield FROM user_data;
        SELECT node_id || ':' || level FROM user_node ORDER BY node_id;
        SELECT tutorial_id || ':' || action_type FROM user_tutorial ORDER BY tutorial_id;"
}

"$game" --headless --script "$script" --seed 3 --data-dir "$data" >"$work/first.out" 2>&1 || fail "the scripted run failed"
grep -q "script: [0-9]* passed, 0 failed" "$work/first.out" || fail "the script did not pass"
grep -q "application quitting" "$work/first.out" || fail "the run did not quit"

check_screenshot "$data/first_run_tutorial.png"

finished=$(query "SELECT group_concat(tutorial_id) FROM (SELECT tutorial_id FROM user_tutorial
    WHERE action_type = 'Finished' ORDER BY tutorial_id)")
[ "$finished" = "101,102,103,104,201,202,301,302,401,501" ] || fail "the finished steps are $finished"
[ "$(query "SELECT count(*) FROM user_tutorial WHERE tutorial_id > 501 AND action_type = 'None'")" = 9 ] ||
    fail "a step after 501 is not \"None\""

before=$(progress)
"$game" --headless --seconds 5 --data-dir "$data" >"$work/second.out" 2>&1 || fail "the second start failed"
! ls "$data"/user.gamedata.*.bak >/dev/null 2>&1 || fail "the second start took a fresh progress file"
after=$(progress)
[ "$before" = "$after" ] || fail "the second start changed the progress: $(diff <(echo "$before") <(echo "$after") | tr '\n' ' ')"

echo "first_run_tutorial check: 101 to 501 finished on the real screens, kept over a second start"
