#!/usr/bin/env bash
# Runs benchmarks under callgrind and prints the instructions of one iteration of each measured loop,
# which, unlike wall time, stay the same on a loaded machine. Arguments go to build/quorvell_bench (a
# --benchmark_filter=REGEX picks the benchmarks; the window ones need a display, e.g. under xvfb-run).
# Each benchmark's last run (the one with the most iterations) counts.
#
#   bash scripts/bench-instructions.sh --benchmark_filter='BM_MapBoard'
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
bench="$root/build/quorvell_bench"
[ -x "$bench" ] || { echo "no $bench: build first" >&2; exit 1; }
command -v valgrind >/dev/null || { echo "valgrind is not installed" >&2; exit 1; }

out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
valgrind --tool=callgrind --collect-atstart=no --callgrind-out-file="$out/cg.out" "$bench" "$@" \
  >"$out/bench.log" 2>&1 || { tail -20 "$out/bench.log" >&2; exit 1; }

# A dump holds "desc: Trigger: Client Request: NAME iterations=N" and "summary: INSTRUCTIONS".
for dump in $(ls "$out"/cg.out.* | sort -V); do
  awk '/^desc: Trigger: Client Request:/ { sub(/^desc: Trigger: Client Request: /, ""); name = $0 }
       /^summary:/ { print name, $2 }' "$dump"
done | awk '{
    name = $1; iterations = $2; sub(/^iterations=/, "", iterations); ir = $3
    if (iterations + 0 > 0 && iterations + 0 >= most[name]) { most[name] = iterations + 0; per[name] = ir / iterations }
    if (!(name in seen)) { seen[name] = 1; order[++n] = name }
  }
  END {
    printf "%-32s %16s\n", "benchmark", "instructions"
    for (i = 1; i <= n; ++i) if (order[i] in per) printf "%-32s %16.0f\n", order[i], per[order[i]]
  }'
