#!/usr/bin/env bash
# The tool's crc of a 300 MiB file in the page cache against one in-memory
# getCRC16 over the same bytes, in one run (scripts/bench ends with this).
# Repetitions: VEKIMAGER_BENCH_REPETITIONS (default 9).
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/lib.sh

cmake --preset bench >/dev/null
cmake --build --preset bench -j "$jobs" --target vekimager-util tool_crc_ratio >/dev/null

step "vekimager-util crc FILE against one in-memory getCRC16 (300 MiB in the page cache)"
file=build/bench/crc_300MiB.bin
[ -f "$file" ] || head -c 314572800 /dev/urandom >"$file"
cat "$file" >/dev/null
build/bench/bench/tool_crc_ratio build/bench/tools/vekimager-util "$file" "${VEKIMAGER_BENCH_REPETITIONS:-9}"
