# Shared start of the checks that run a developer script and look at its data folder afterwards; sourced
# by them after `set -euo pipefail` as: source script_check.sh NAME GAME SCRIPT WORK_DIR.
# Sets game, script, work and data (WORK_DIR/data), empties WORK_DIR, and defines fail, which prints
# "NAME check: ..." and the end of each run's output (WORK_DIR/*.out) and exits 1.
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
