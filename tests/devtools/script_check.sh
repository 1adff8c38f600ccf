# Shared start of the checks that run a developer script and look at its data folder afterwards; sourced
# by them after `set -euo pipefail` as: source script_check.sh NAME GAME SCRIPT WORK_DIR.
# Sets game, script, work and data (WORK_DIR/data), empties WORK_DIR, and defines fail, which prints
# "NAME check: ..." and the end of each run's output (WORK_DIR/*.out) and exits 1, check_png PICTURE and
# check_screenshot PICTURE, which call fail unless PICTURE is a PNG picture (of 640 x 1136); query SQL,
# which answers from the run's user.gamedata (columns apart by spaces); and check_end BALANCE COLUMN, which
# calls fail unless user_data's COLUMN holds the value the run's last ledger line of BALANCE ends at.
# For the content check of package copies: package (the built package beside GAME) and content_fails NAME
# PROBLEM, which calls fail unless the content check fails on the copy WORK_DIR/package naming PROBLEM, and
# removes the copy.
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

package="$(dirname "$game")/package"
content_fails() {
    local code=0
    "$game" --check-content --package-dir "$work/package" >"$work/check-$1.out" 2>&1 || code=$?
    [[ $code -ne 0 ]] || fail "the content check passed the package with $1"
    grep -qF "$2" "$work/check-$1.out" || { cat "$work/check-$1.out" >&2; fail "no problem: $2"; }
    rm -rf "$work/package"
}
