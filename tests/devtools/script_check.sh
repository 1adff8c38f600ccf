# Shared start of the checks that run a developer script and look at its data folder afterwards; sourced
# by them after `set -euo pipefail` as: source script_check.sh NAME GAME SCRIPT WORK_DIR.
# Sets game, script, work and data (WORK_DIR/data), empties WORK_DIR, and defines fail, which prints
# "NAME check: ..." and the end of each run's output (WORK_DIR/*.out) and exits 1, check_png PICTURE and
# check_screenshot PICTURE, which call fail unless PICTURE is a PNG picture (of 640 x 1136); query SQL,
# which answers from the run's user.gamedata (columns apart by spaces); and check_end BALANCE COLUMN, which
# calls fail unless user_data's COLUMN holds the value the run's last ledger line of BALANCE ends at.
# For the checks of package copies: package (the built package beside GAME); check_fails content|config NAME
# PROBLEM, which calls fail unless the content or the configuration check fails on the copy WORK_DIR/package
# naming PROBLEM (NAME says what the copy lacks); content_fails and config_fails NAME PROBLEM, which do the
# same and then remove the copy.
check_name=$1
game=$2
script=$3
work=$4
data="$work/data"

fail() {
    echo "$check_name check: $*" >&2
    for log in "$work"/*.out; do
        echo "--- $log:" >&2
        tail -n 80 "$log" >&2
    done
    exit 1
}

rm -rf "$work"
mkdir -p "$work"

check_png() {
    head -c 8 "$1" | od -An -tx1 | grep -q "89 50 4e 47 0d 0a 1a 0a" || fail "$(basename "$1") is not a PNG picture"
}
check_screenshot() {
    local size
    check_png "$1"
    size=$(od -An -tu1 -j16 -N8 "$1" | tr -s ' ' | sed 's/^ //')
    [[ "$size" == "0 0 2 128 0 0 4 112" ]] || fail "$(basename "$1") is not 640 x 1136 (IHDR bytes $size)"
}

query() { sqlite3 "$data/user.gamedata" "$1" | tr '|' ' '; }
# The last ledger line of a balance: its end.
ledger_end() {
    grep -E "\] ledger: $1 start -?[0-9]+ end " "$work/run.out" | tail -n 1 | sed -E 's/.* end (-?[0-9]+).*/\1/'
}
check_end() {
    local end stored
    end=$(ledger_end "$1")
    [ -n "$end" ] || fail "no ledger line for $1"
    stored=$(query "SELECT $2 FROM user_data")
    [ "$stored" = "$end" ] || fail "user_data's $2 is $stored, the ledger's $1 ends at $end"
}

# The crowns a dungeon result earns with HP hit points left: 3 at none, else by its level's two marks.
crowns_for() {  # APP_GAMEDATA MAP LEVEL HP
    local mark1 mark2
    read -r mark1 mark2 < <(sqlite3 -separator ' ' "$1" \
        "SELECT reward_1_hp, reward_2_hp FROM dungeon_config WHERE map_id = $2 AND level = $3")
    if (($4 == 0)); then echo 3; elif (($4 <= mark2)); then echo 2; elif (($4 <= mark1)); then echo 1; else echo 0; fi
}

# The one dungeon result among the run's LINES, of map MAP at level 1: sets crowns and hp, and fails unless
# the crowns are what the level's marks give for the hit points left, and at least one.
check_dungeon_result() {  # LINES MAP
    local results result rule
    results=$(grep -c "^dungeon result:" "$1" || true)
    [[ $results -eq 1 ]] || fail "$results results"
    result=$(grep "^dungeon result:" "$1")
    [[ "$result" =~ ^dungeon\ result:\ map\ $2\ level\ 1\ crowns\ ([0-9])\ hp\ ([0-9]+)\  ]] || fail "the result: $result"
    crowns=${BASH_REMATCH[1]}
    hp=${BASH_REMATCH[2]}
    rule=$(crowns_for "$data/app.gamedata" "$2" 1 "$hp")
    [[ $crowns -eq $rule ]] || fail "$crowns crowns at hp $hp, the level's marks give $rule"
    ((crowns >= 1)) || fail "no crown"
}

# What one dungeon run of map MAP stored (run output $out, data folder $data): one entry into the dungeon,
# the gems and food where their ledgers end, and every ledger balanced.
check_dungeon_stored() {  # MAP
    local balance line stored
    [[ $(sqlite3 "$data/user.gamedata" "SELECT dungeon_entry_count FROM user_map WHERE map_id = $1") -eq 1 ]] ||
        fail "map $1's dungeon_entry_count is not 1"
    for balance in gem food; do
        line=$(grep "\] ledger: $balance start " "$out" | tail -n 1)
        [[ "$line" =~ end\ (-?[0-9]+).*balanced$ ]] || fail "the $balance ledger: $line"
        stored=$(sqlite3 "$data/user.gamedata" "SELECT user_$balance FROM user_data")
        [[ "$stored" == "${BASH_REMATCH[1]}" ]] || fail "user_$balance is $stored, the ledger ends at ${BASH_REMATCH[1]}"
    done
    if grep "\] ledger: " "$out" | grep -qv "balanced$"; then fail "a ledger does not balance"; fi
}

package="$(dirname "$game")/package"
check_fails() {
    local code=0 out="$work/check-$1-$2.out" options=(--check-content)
    [[ $1 == content ]] || options=(--headless --check-config)
    "$game" "${options[@]}" --package-dir "$work/package" >"$out" 2>&1 || code=$?
    [[ $code -ne 0 ]] || fail "the $1 check passed the package with $2"
    grep -qF -- "$3" "$out" || { cat "$out" >&2; fail "the $1 check of the package with $2 did not name: $3"; }
}
content_fails() { check_fails content "$@"; rm -rf "$work/package"; }
config_fails() { check_fails config "$@"; rm -rf "$work/package"; }
