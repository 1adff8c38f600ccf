#!/usr/bin/env bash
# Configures and builds one preset (default: "default", into build/), with as many jobs as the cores and
# the memory available allow (scripts/jobs.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${1:-default}"
bash scripts/install-deps.sh
cmake --preset "$preset" >/dev/null
jobs="$(bash scripts/jobs.sh)"
echo "building $preset with $jobs jobs"
cmake --build --preset "$preset" -j "$jobs"
