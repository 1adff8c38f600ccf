#!/usr/bin/env bash
# Configures and builds one preset (default: "default", into build/), with as many jobs as the cores and
# the memory available allow (scripts/jobs.sh). Targets after the preset build only those (and what they
# need); without any, everything: the game, its tools, the tests and the benchmarks.
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${1:-default}"
shift || true
targets=()
for target in "$@"; do targets+=(--target "$target"); done
bash scripts/install-deps.sh
cmake --preset "$preset" >/dev/null
jobs="$(bash scripts/jobs.sh)"
echo "building $preset${targets:+ (${*})} with $jobs jobs"
cmake --build --preset "$preset" -j "$jobs" "${targets[@]}"
