# Sourced by the checks that run a script twice: run_twice GAME SCRIPT WORK_DIR runs the script with seed 1
# on the fresh data folders WORK_DIR/data1 and data2, its output in WORK_DIR/run1.out and run2.out, and
# calls the caller's `fail` when a run exits with an error or a step fails; check_screenshot PICTURE calls
# it unless PICTURE is a PNG picture of 640 x 1136.
run_twice() {
    local game=$1 script=$2 work=$3 run code
    rm -rf "$work"
    mkdir -p "$work"
    for run in 1 2; do
        code=0
        "$game" --headless --script "$script" --seed 1 --data-dir "$work/data$run" > "$work/run$run.out" 2>&1 || code=$?
        [[ $code -eq 0 ]] || { tail -40 "$work/run$run.out" >&2; fail "run $run exited with $code"; }
        grep -q "script: [0-9]* passed, 0 failed" "$work/run$run.out" || fail "run $run: a step failed"
    done
}
check_screenshot() {
    local picture=$1 size
    head -c 8 "$picture" | od -An -tx1 | grep -q "89 50 4e 47 0d 0a 1a 0a" || fail "$(basename "$picture") is not a PNG picture"
    size=$(od -An -tu1 -j16 -N8 "$picture" | tr -s ' ' | sed 's/^ //')
    [[ "$size" == "0 0 2 128 0 0 4 112" ]] || fail "$(basename "$picture") is not 640 x 1136 (IHDR bytes $size)"
}
