#!/usr/bin/env bash
# The game's notifications at a pause and a resume: a first run makes the data folder, the initial
# tutorial is then marked finished in its progress file, and a run paused at 6 s and resumed at 8 s must
# log the pause, the scheduled reminders, the resume and the cancel, in this order.
#
#   notifications_check.sh GAME WORK_DIR
set -euo pipefail

game=$1
work=$2
rm -rf "$work"
mkdir -p "$work"
data="$work/data"

fail() {
    echo "notifications check: $*" >&2
    exit 1
}

timeout 120 "$game" --headless --seconds 4 --data-dir "$data" > "$work/first.log" 2>&1 ||
    { cat "$work/first.log" >&2; fail "the first run failed"; }
sqlite3 "$data/user.gamedata" "UPDATE user_tutorial SET action_type = 'Finished' WHERE tutorial_id = 501"
[[ $(sqlite3 "$data/user.gamedata" "SELECT action_type FROM user_tutorial WHERE tutorial_id = 501") == Finished ]] ||
    fail "the progress file has no initial tutorial row"

timeout 120 "$game" --headless --seconds 12 --pause-at 6 --resume-at 8 --data-dir "$data" > "$work/run.log" 2>&1 ||
    { cat "$work/run.log" >&2; fail "the paused run failed"; }

# The lines from the pause on, stamps cut off.
sed -e 's/^\[[^]]*\] \[[a-z]*\] //' "$work/run.log" | sed -n '/^pause game, schedule notifications$/,$p' > "$work/pause.txt"
[[ -s "$work/pause.txt" ]] || { cat "$work/run.log" >&2; fail "no \"pause game, schedule notifications\""; }
scheduled=$(sed -n '/^resume game, cancel all notifications$/q;p' "$work/pause.txt" | grep -c '^local notifications: scheduled "' || true)
[[ $scheduled -ge 2 ]] || { cat "$work/pause.txt" >&2; fail "$scheduled notifications scheduled before the resume, expected 2 or more"; }
sed -n '/^resume game, cancel all notifications$/,$p' "$work/pause.txt" | sed -n 2p |
    grep -Eq '^local notifications: cancel all \([0-9]+ scheduled, [0-9]+ shown\)$' ||
    { cat "$work/pause.txt" >&2; fail "the resume is not followed by a cancel of all notifications"; }
echo "notifications check: passed"
