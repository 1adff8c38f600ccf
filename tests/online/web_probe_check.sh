#!/usr/bin/env bash
# The web probe of the game executable against the loopback maker server (the social functions, the
# mailbox with mails 7 and 9, the placeholder game server), a second probe on the same data folder that
# asks for the mails above the stored 9, then three plain runs: the silent login after the probe's login,
# a refused one that clears "FBHadLogined", and a start that no longer tries.
#
#   web_probe_check.sh GAME MAKER_SERVER WORK_DIR
set -euo pipefail

game=$1
maker=$2
work=$3

rm -rf "$work"
mkdir -p "$work"
data="$work/data"
server_pid=
cleanup() {
    if [[ -n "$server_pid" ]]; then kill "$server_pid" 2>/dev/null || true; wait "$server_pid" 2>/dev/null || true; fi
}
trap cleanup EXIT

fail() {
    echo "web probe check: $*" >&2
    exit 1
}

cat > "$work/mailbox.json" <<EOF
[{"mail_id": 7, "title": "Welcome", "message": "", "mail_type": "gift", "display_icon": "icon_coin", "sender_info": "",
  "reward_detail": [{"type": "coin", "value": 500, "icon": "icon_coin"}]},
 {"mail_id": 9, "title": "Sorry", "message": "", "mail_type": "gift", "display_icon": "icon_gem", "sender_info": "",
  "reward_detail": [{"type": "gem", "value": 20, "icon": "icon_gem"}, {"type": "token", "value": 3, "icon": "icon_token"}]}]
EOF
"$maker" --port-file "$work/port" --record-dir "$work/requests" --timestamp 1700000000 --lifetime 240 \
    --mailbox "$work/mailbox.json" &
server_pid=$!
for _ in $(seq 1 200); do
    [[ -s "$work/port" ]] && break
    sleep 0.05
done
[[ -s "$work/port" ]] || fail "the maker server did not start"
port=$(cat "$work/port")

email="probe.player@example.invalid"
picture="https://pictures.example.invalid/probe.png?sig=do-not-log"
token="probe-access-token-do-not-log"
cat > "$work/social.json" <<EOF
{"social": {"user": {"id": "1234567890", "name": "Probe Player", "email": "$email", "picture": "$picture", "token": "$token"}}}
EOF
cat > "$work/refuse.json" <<EOF
{"social": {"login": "refuse"}}
EOF

# --- The probe, on a data folder whose first tutorial is finished.
mkdir -p "$data"
echo '{"init_tutorial_finish": 1}' > "$data/settings.json"
probe() {
    local name=$1 code=0
    timeout 120 "$game" --headless --data-dir "$data" --sdk-script "$work/social.json" \
        --web-probe "http://127.0.0.1:$port" > "$work/$name.out" 2> "$work/$name.log" || code=$?
    [[ $code -eq 0 ]] || { cat "$work/$name.out" "$work/$name.log" >&2; fail "the $name exited with $code"; }
}
probe probe

# The result lines, in order, with the values the server answered (the first save is stamped 1700000001).
expected_lines=(
    "^web probe: save ok=1 last_update=1700000001 \([0-9.]+ ms\)$"
    "^web probe: get save ok=1 last_update=1700000001 table_keys=note,probe \([0-9.]+ ms\)$"
    "^web probe: submit score ok=1 \([0-9.]+ ms\)$"
    "^web probe: get rank ok=1 current_rank=1 top=1 current=1 \([0-9.]+ ms\)$"
    "^web probe: mails n=2 highest=9 rewards=3 \([0-9.]+ ms\)$"
    "^web probe: mail removed server_id=7 \([0-9.]+ ms\)$"
    "^web probe: game server answers=3 of 3$"
    "^web probe: done$"
)
mapfile -t lines < <(grep '^web probe: ' "$work/probe.out")
[[ ${#lines[@]} -eq ${#expected_lines[@]} ]] || { cat "$work/probe.out" >&2; fail "expected ${#expected_lines[@]} probe lines"; }
for i in "${!expected_lines[@]}"; do
    [[ "${lines[$i]}" =~ ${expected_lines[$i]} ]] || fail "line $((i + 1)) is \"${lines[$i]}\""
done

# The envelopes as the server received them, byte for byte (the last request of that name).
request_file() {
    local found
    found=$(ls "$work/requests/"*"-$1.body" 2>/dev/null | tail -n 1)
    [[ -n "$found" ]] || fail "the server received no $1"
    echo "$found"
}
# expect_body NAME PATH BODY
expect_body() {
    local file
    file=$(request_file "$1")
    printf '%s' "$3" > "$work/expected-$1.body"
    cmp -s "$file" "$work/expected-$1.body" || fail "$1 sent $(cat "$file"), expected $3"
    grep -qx "POST $2" "${file%.body}.path" || fail "$1 was not a POST to $2"
    grep -qix "Content-Type: application/json" "${file%.body}.headers" || fail "$1 was not sent as application/json"
}
social_body() { expect_body "$1" "/fbFunction/$1" "$2"; }
# mail_body FUNCTION MAIL_ID
mail_body() {
    expect_body "$1-dev" "/$1/dev/" \
        '{"data":"{\"game_code\":\"kvx\",\"user_id\":\"1234567890\",\"mail_id\":'"$2"',\"platform\":\"android\"}"}'
}
social_body fbSave_dev '{"data":"{\"game_code\":\"kvx_dev\",\"platform\":\"android\",\"fbid\":\"1234567890\",\"email\":\"probe.player@example.invalid\",\"data\":\"{\\\"probe\\\":1,\\\"note\\\":\\\"é \\\\\\\"q\\\\\\\"\\\\n\\\"}\"}"}'
social_body fbGetSave_dev '{"data":"{\"game_code\":\"kvx_dev\",\"platform\":\"android\",\"fbid\":\"1234567890\"}"}'
social_body fbSubmitScore_dev '{"data":"{\"game_code\":\"kvx_dev\",\"platform\":\"android\",\"user_id\":\"1234567890\",\"name\":\"Probe Player\",\"profile_url\":\"/1234567890/picture\",\"leaderboard_id\":1,\"score\":1234}"}'
social_body fbGetRank_dev '{"data":"{\"game_code\":\"kvx_dev\",\"platform\":\"android\",\"user_id\":\"1234567890\",\"leaderboard_id\":1,\"start_rank\":1,\"end_rank\":10,\"user_count\":10}"}'

mail_body getMail 0
mail_body removeMail 7
stored=$(sqlite3 "$data/user.gamedata" "SELECT server_mail_id || ' ' || reward FROM user_server_mail")
[[ "$stored" == "9 "*'"reward_detail"'* ]] || fail "user_server_mail holds \"$stored\", expected mail 9 alone"

grep -Eq '"FBHadLogined": 1\b' "$data/settings.json" || fail "the settings do not hold FBHadLogined 1"
grep -q "fb email:" "$work/probe.log" || fail "the log has no \"fb email:\" line"
for secret in "$email" "$picture" "$token"; do
    if grep -qF "$secret" "$work/probe.log" "$work/probe.out"; then fail "the log holds $secret"; fi
done

# --- A second probe on the same data folder asks for the mails above the stored 9.
probe probe2
grep -Eq "^web probe: mails n=1 highest=9 rewards=2 " "$work/probe2.out" ||
    { cat "$work/probe2.out" >&2; fail "the second probe did not answer the stored mail alone"; }
grep -qx "web probe: done" "$work/probe2.out" || fail "the second probe did not end"
mail_body getMail 9

# --- Plain runs on the same data folder.
run() {
    local name=$1
    shift
    timeout 120 "$game" --headless --data-dir "$data" --seconds 6 "$@" > "$work/$name.log" 2>&1 ||
        { cat "$work/$name.log" >&2; fail "the $name run failed"; }
}
has() { grep -qF "$2" "$work/$1.log" || fail "the $1 run did not log \"$2\""; }

run silent
has silent "track stats: facebook_connect_attempt"
has silent "facebook service init success!"
has silent "IsLoggedIn: True"

run refused --sdk-script "$work/refuse.json"
has refused "IsLoggedIn: False"
grep -Eq '"FBHadLogined": 0\b' "$data/settings.json" || fail "a refused login left FBHadLogined set"

run after
if grep -qF "facebook_connect_attempt" "$work/after.log"; then fail "the run after a refused login tried again"; fi
has after "facebook service init success!"

echo "web probe check: passed"
