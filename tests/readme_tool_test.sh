#!/usr/bin/env bash
# The README's transcript of the tool ("$ command" lines and what follows
# each) run as it stands, in one bash session, with the built tool first in
# PATH; the session's output must be the transcript byte for byte.
# Usage: readme_tool_test.sh README TOOL_DIR SOURCE_DIR
set -euo pipefail
readme=$1 tool_dir=$2 source_dir=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The first fenced block of the tool's section that holds "$ " lines.
awk '/^## The command-line tool/ { section = 1; next }
     section && /^## / { exit }
     section && /^```/ { if (inside) { if (found) exit; inside = 0; buf = "" } else inside = 1; next }
     section && inside { buf = buf $0 "\n"; if (/^\$ /) found = 1; if (found) { printf "%s", buf; buf = "" } }' \
  "$readme" >"$work/expected"
[ -s "$work/expected" ] || { echo "no transcript found in $readme" >&2; exit 1; }

cp -r "$source_dir/samples" "$work/samples"
cd "$work"
# TMPDIR: the transcript's scratch files stay in this run's own folder.
PATH="$tool_dir:$PATH" TMPDIR="$work" bash "$source_dir/tests/replay_transcript.sh" expected >actual
diff -u expected actual
