# Shared start of the checks that run a developer script and look at its data folder afterwards; sourced
# by them after `set -euo pipefail` as: source script_check.sh NAME GAME SCRIPT WORK_DIR.
# Sets game, script, work and data (WORK_DIR/data), empties WORK_DIR, and defines fail, which prints
# "NAME check: ..." and the end of each run's output (WORK_DIR/*.out) and exits 1, check_png PICTURE and
# check_screenshot PICTURE, which call fail unless PICTURE is a PNG picture (of 640 x 1136).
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
