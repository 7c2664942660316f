#!/usr/bin/env bash
# The tool on one thread (-j 1) beside its floors, in one run (scripts/bench
# runs it before bench/peers.sh, which times every CPU):
# crc against a plain byte-table CRC program (bench/crc_floor.c) on many
# small files, a 1 GiB file in the page cache and the same bytes through a
# pipe; crc --brief on the small files against a program that calls the
# library once per file (bench/crc_library_floor.c); crc of a 300 MiB file
# against one in-memory getCRC16; resident memory for the pipe; start-up
# against a program that only calls the library once
# (bench/startup_floor.c). Interleaved rounds, medians, ratios.
# Rounds: VEKIMAGER_BENCH_REPETITIONS (default 9).
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/lib.sh

need_packages hyperfine time
rounds=${VEKIMAGER_BENCH_REPETITIONS:-9}
cmake --preset bench >/dev/null
cmake --build --preset bench -j "$jobs" --target vekimager-util tool_crc_ratio crc_floor crc_library_floor startup_floor >/dev/null
bin=$PWD/build/bench
tool=$bin/tools/vekimager-util floor=$bin/bench/crc_floor library_floor=$bin/bench/crc_library_floor
ratios() { python3 bench/side_by_side.py "$@"; }

. bench/inputs.sh

step "crc against the byte-table floor (wall time, $rounds interleaved rounds)"
echo "machine: $(lscpu | sed -n 's/^Model name: *//p'), $(nproc) cores"
echo "20,000 files of 1 to 4 KiB (crc --brief writes the lines the floors write; crc adds the library's):"
ratios --no-shell --runs 3 --cwd "$small" "$rounds" "floor=$floor $names" "library=$library_floor $names" \
  "brief=$tool crc -j 1 --brief $names" "tool=$tool crc -j 1 $names" -- \
  'brief/floor<=1.05' 'tool/floor<=1.05' 'brief/library<=1.03'
echo "a 1 GiB file in the page cache:"
ratios --no-shell "$rounds" "floor=$floor $big" "tool=$tool crc -j 1 $big" -- 'tool/floor<=1.05'
echo "the same bytes through a pipe:"
ratios "$rounds" "floor=cat $big | $floor" "tool=cat $big | $tool crc -j 1" -- 'tool/floor<=1.05'

step "resident memory of crc over the 1 GiB pipe (/usr/bin/time -f %M, the largest of 3)"
rss=$(for _ in 1 2 3; do cat "$big" | /usr/bin/time -f %M "$tool" crc 2>&1 >/dev/null; done | sort -n | tail -1)
echo "  $rss KiB  $([ "$rss" -le 8192 ] && echo holds || echo DOES NOT HOLD) (<= 8192)"

step "vekimager-util crc FILE against one in-memory getCRC16 (300 MiB in the page cache)"
file=$bin/crc_300MiB.bin
[ -f "$file" ] || head -c 314572800 "$big" >"$file"
cat "$file" >/dev/null
"$bin/bench/tool_crc_ratio" "$tool" "$file" "$rounds"

step "start-up against a program that only calls the library (hyperfine, $rounds interleaved rounds of 100 runs)"
# Under the usual locale, which the tool loads only for a message.
LANG=C.UTF-8 ratios --no-shell --runs 100 "$rounds" "floor=$bin/bench/startup_floor" "version=$tool --version" \
  "crc_devnull=$tool crc --brief /dev/null" "sha1sum=sha1sum /dev/null" -- \
  'version/floor<=1.05' 'crc_devnull/floor<=1.05'
