#!/usr/bin/env bash
# The manual page's EXAMPLES run as they stand, in one bash session in a
# folder holding the bundled sample, with the built tool first in PATH: the
# session's output must be the examples' output byte for byte, except the
# time of day, which only has to have its form.
# usage: man_page_examples_test.sh PAGE TOOL SOURCE_DIR
set -euo pipefail
page=$1 tool=$2 source_dir=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The .EX blocks of EXAMPLES as text: roff's escapes undone.
awk '/^\.SH EXAMPLES/ { section = 1; next }
     section && /^\.SH / { exit }
     section && /^\.EX/ { inside = 1; next }
     section && /^\.EE/ { inside = 0; next }
     section && inside { print }' "$page" |
    sed -e 's/\\f[BIRP]//g' -e 's/\\-/-/g' -e 's/\\&//g' -e 's/\\ / /g' -e "s/\\\\(aq/'/g" -e 's/\\(dq/"/g' \
        -e 's/\\e/\\/g' >"$work/expected"
[ -s "$work/expected" ] || { echo "FAIL: no examples in $page"; exit 1; }
grep -q '^\$ ' "$work/expected" || { echo "FAIL: no commands in the examples"; exit 1; }

cp "$source_dir/samples/"*.bin "$work/"
cd "$work"
PATH="$(dirname "$tool"):$PATH" bash "$source_dir/tests/replay_transcript.sh" expected >actual

time_of_day() {
    sed -E -e 's/^(gettimeofday return tv_sec )[0-9]+( tv\.tv_usec )[0-9]{1,6}$/\1S\2U/' \
        -e 's/^[0-9]+\.[0-9]{6}$/S.U/' "$1"
}
diff -u <(time_of_day expected) <(time_of_day actual)
echo "ok: manual page examples"
