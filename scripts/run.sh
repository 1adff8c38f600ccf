#!/usr/bin/env bash
# Builds and runs the game. Without a display it runs headless; arguments go to build/quorvell.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh default
args=("$@")
if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  case " ${args[*]-} " in *" --headless "*) ;; *) args=(--headless --seconds 10 "${args[@]}") ;; esac
fi
exec build/quorvell "${args[@]}"
