#!/usr/bin/env bash
# Writes what `build/quorvell --script-help` prints (the steps and probes of developer scripts, from
# their registry) into docs/SCRIPTS.md, in place of the fenced block after its "<!-- script-help" line.
# Run it after adding or changing a step or probe; the test ScriptReference.DocsHold... compares the two.
set -euo pipefail
cd "$(dirname "$0")/.."
game="${1:-build/quorvell}"
docs=docs/SCRIPTS.md
reference="$(mktemp)"
trap 'rm -f "$reference" "$docs.new"' EXIT
"$game" --script-help >"$reference"
awk -v reference="$reference" '
  skipping && $0 == "```" { skipping = 0 }
  skipping { next }
  { print }
  /^<!-- script-help/ { marked = 1 }
  marked && $0 == "```text" {
    while ((getline line < reference) > 0) print line
    marked = 0; skipping = 1
  }
' "$docs" >"$docs.new"
mv "$docs.new" "$docs"
echo "wrote the reference of $game into $docs"
