#!/usr/bin/env bash
# The game keeps a player's progress whatever happens to the stored settings, keeps a dated backup when a
# fresh copy does replace it, refuses a damaged progress file with one error line naming it and a failure
# code, and warns of a stored value of another type than its column's.
# Usage: bash tests/app/progress_kept.sh [path/to/quorvell]   (default build/quorvell)
set -euo pipefail
game=${1:-build/quorvell}
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT

fail() {
    echo "progress_kept: $*" >&2
    echo "--- log of the last run:" >&2
    cat "$data/log" >&2
    exit 1
}
run() { "$game" --headless --seconds 5 --data-dir "$data" 2>"$data/log"; }
query() { sqlite3 "$1" "$2"; }

# A player with 777777 coins who has finished the initial tutorial.
run || fail "the first run failed"
query "$data/user.gamedata" "UPDATE user_data SET user_coin = 777777;
    INSERT OR REPLACE INTO user_tutorial (tutorial_id, action_type, recorded) VALUES (501, 'Finished', 1);"

# A garbage and an empty settings file.
for settings in x ''; do
    printf '%s' "$settings" >"$data/settings.json"
    run || fail "the run with the settings file \"$settings\" failed"
    [ "$(query "$data/user.gamedata" 'SELECT user_coin FROM user_data')" = 777777 ] ||
        fail "settings \"$settings\": the coins are gone"
    grep -q '"init_tutorial_finish": 1' "$data/settings.json" ||
        fail "settings \"$settings\": init_tutorial_finish is not restored"
    grep -q '\[warning\] the stored setting init_tutorial_finish is unreadable' "$data/log" ||
        fail "settings \"$settings\": no warning"
done

# The tutorial not finished and no flag: a fresh copy, the old progress kept beside it.
query "$data/user.gamedata" "UPDATE user_tutorial SET action_type = 'None' WHERE tutorial_id = 501;"
printf '{}' >"$data/settings.json"
run || fail "the run with a fresh copy failed"
backups=("$data"/user.gamedata.*.bak)
[ ${#backups[@]} = 1 ] && [ -f "${backups[0]}" ] || fail "not one backup: ${backups[*]}"
[ "$(query "${backups[0]}" 'SELECT user_coin FROM user_data')" = 777777 ] || fail "the backup lacks the progress"
[ "$(query "$data/user.gamedata" 'SELECT user_coin FROM user_data')" != 777777 ] || fail "no fresh copy was taken"
grep -q "\[warning\] .*is kept as ${backups[0]}" "$data/log" || fail "the backup is not named in the log"

# A garbage progress file: a failure code, one error line naming it, the file untouched.
printf '{"init_tutorial_finish": 1}' >"$data/settings.json"
head -c 4096 /dev/zero | tr '\0' x >"$data/user.gamedata"
cp "$data/user.gamedata" "$data/garbage"
if run; then fail "the run on a garbage progress file exited 0"; fi
[ "$(grep -c '\[error\]' "$data/log")" = 1 ] || fail "not one error line"
grep '\[error\]' "$data/log" | grep -q 'user.gamedata' || fail "the error line does not name user.gamedata"
cmp -s "$data/user.gamedata" "$data/garbage" || fail "the garbage progress file was changed"

# A progress file whose second page is overwritten: it opens, and its first read fails; the one error line
# names the file, with the table that could not be read.
cp "${backups[0]}" "$data/user.gamedata"
printf '%4096s' '' | tr ' ' '\253' | dd of="$data/user.gamedata" bs=4096 seek=1 conv=notrunc status=none
cp "$data/user.gamedata" "$data/damaged"
if run; then fail "the run on a progress file with a damaged page exited 0"; fi
[ "$(grep -c '\[error\]' "$data/log")" = 1 ] || fail "damaged page: not one error line"
grep '\[error\]' "$data/log" | grep -q "cannot read the table .* of $data/user.gamedata: database disk image is malformed" ||
    fail "damaged page: the error line does not name the table and the file"
cmp -s "$data/user.gamedata" "$data/damaged" || fail "the progress file with a damaged page was changed"

# A text in an integer column of user_data: a warning naming table, column and row; the start goes on.
cp "${backups[0]}" "$data/user.gamedata"
query "$data/user.gamedata" "UPDATE user_data SET user_gem = 'many';"
run || fail "the run with a text in user_data.user_gem failed"
grep -q '\[warning\] user_data.user_gem of the row with user_id 1: the text "many" is not an integer; 0 is used' "$data/log" ||
    fail "no warning for the text in user_data.user_gem"

echo "progress_kept: progress survived lost settings, a fresh copy kept a backup, a damaged file was refused, a misplaced type was warned of"
