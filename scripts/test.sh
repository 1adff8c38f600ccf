#!/usr/bin/env bash
# Builds and runs every test of the default preset.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh default
export TZ=UTC
ctest --preset default "$@"
