#!/usr/bin/env bash
# The game's command line as docs/ documents it: every option `--help` lists has its row in
# docs/OPTIONS.md, and `--script-help` prints the reference block of docs/SCRIPTS.md.
# Usage: command_line_docs.sh GAME DOCS_DIR
set -euo pipefail
game="$1"
docs="$2"
failed=0

options="$("$game" --help | grep -oE '^ +(-[a-z], ?)?--[a-z][a-z-]*' | grep -oE -- '--[a-z][a-z-]*')"
[ -n "$options" ] || { echo "FAILED: --help lists no options"; exit 1; }
for option in $options; do
  if ! grep -qF -- "\`$option" "$docs/OPTIONS.md"; then
    echo "FAILED: docs/OPTIONS.md has no row for $option"
    failed=1
  fi
done

documented="$(awk '
  inside && $0 == "```" { exit }
  inside { print }
  /^<!-- script-help/ { marked = 1 }
  marked && $0 == "```text" { inside = 1 }
' "$docs/SCRIPTS.md")"
if ! printed="$("$game" --script-help)"; then
  echo "FAILED: --script-help exits with an error"
  failed=1
elif [ "$printed" != "$documented" ]; then
  echo "FAILED: --script-help differs from the reference in docs/SCRIPTS.md (bash scripts/script-docs.sh writes it):"
  diff <(echo "$documented") <(echo "$printed") | head -20
  failed=1
fi

[ "$failed" -eq 0 ] && echo "the command line is documented: $(echo "$options" | wc -l) options, the script reference"
exit "$failed"
