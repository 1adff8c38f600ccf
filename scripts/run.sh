#!/usr/bin/env bash
# Builds and runs the game: only the executable and its package (the databases, the drawn art and the
# assets), not the tests, which scripts/test.sh builds. Without a display it runs headless; arguments go
# to build/quorvell.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh default quorvell
args=("$@")
if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  case " ${args[*]-} " in *" --headless "*) ;; *) args=(--headless --seconds 10 "${args[@]}") ;; esac
fi
exec build/quorvell "${args[@]}"
