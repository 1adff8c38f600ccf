# Sourced, after script_check.sh, by the checks that run a script twice: run_twice runs $script with seed 1
# on the fresh data folders $work/data1 and data2, its output in $work/run1.out and run2.out, and calls
# `fail` when a run exits with an error or a step fails; same_in_both_runs PATTERN NAME keeps the lines of
# each run's output that match the extended regular expression PATTERN (without their level tag) in
# $work/NAME1.txt and NAME2.txt and calls `fail` when the two differ.
run_twice() {
    local run code
    for run in 1 2; do
        code=0
        "$game" --headless --script "$script" --seed 1 --data-dir "$work/data$run" > "$work/run$run.out" 2>&1 || code=$?
        [[ $code -eq 0 ]] || fail "run $run exited with $code"
        grep -q "script: [0-9]* passed, 0 failed" "$work/run$run.out" || fail "run $run: a step failed"
    done
}
same_in_both_runs() {
    local pattern=$1 name=$2 run
    for run in 1 2; do
        { grep -E "$pattern" "$work/run$run.out" || true; } | sed 's/^\[[a-z]*\] //' > "$work/$name$run.txt"
    done
    cmp -s "$work/${name}1.txt" "$work/${name}2.txt" || { diff "$work/${name}1.txt" "$work/${name}2.txt" >&2; fail "the two runs differ"; }
}
