#!/usr/bin/env bash
# crc beside the checksum tools a user already has, whole processes, in one
# run of interleaved rounds: 20,000 files of 1 to 4 KiB (names through
# xargs), their list checked, and one 1 GiB file in the page cache; the tool
# at its default jobs (every CPU it may run on) and at -j 1. Then crc's
# throughput at 1, 2, 4, 8 and all CPUs on the small files and the big one,
# as a table and a plot ($bin/crc_scaling.svg, which bench/README.md shows
# as bench/crc_scaling.svg). Rounds: VEKIMAGER_BENCH_REPETITIONS (default 9).
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/lib.sh

need_packages hyperfine b3sum rhash
rounds=${VEKIMAGER_BENCH_REPETITIONS:-9}
cmake --preset bench >/dev/null
cmake --build --preset bench -j "$jobs" --target vekimager-util >/dev/null
bin=$PWD/build/bench
tool=$bin/tools/vekimager-util
. bench/inputs.sh
ratios() { python3 bench/side_by_side.py "$@"; }
(cd "$small" && "$tool" crc --brief ???? >"$bin/small.crc" && sha1sum ???? >"$bin/small.sha1")

step "crc beside sha1sum, cksum, b3sum and rhash (wall time, $rounds interleaved rounds)"
echo "machine: $(lscpu | sed -n 's/^Model name: *//p'), $(nproc) CPUs"
each() { echo "printf '%s\\0' ???? | xargs -0 $*"; }
echo "20,000 files of 1 to 4 KiB, names through xargs:"
ratios --runs 3 --cwd "$small" "$rounds" "crc=$(each "$tool" crc --brief)" "crc_j1=$(each "$tool" crc --brief -j 1)" \
  "sha1sum=$(each sha1sum)" "cksum=$(each cksum -a crc)" "b3sum=$(each b3sum)" "rhash=$(each rhash --crc32)" -- \
  'crc/cksum<=0.4' 'crc/sha1sum<=1' 'crc/b3sum<=1' 'crc/rhash<=1'
echo "their list checked:"
ratios --no-shell --runs 3 --cwd "$small" "$rounds" "crc=$tool crc -c $bin/small.crc" \
  "crc_j1=$tool crc -c -j 1 $bin/small.crc" "sha1sum=sha1sum -c $bin/small.sha1" -- 'crc/sha1sum<=0.3'
echo "one 1 GiB file in the page cache:"
ratios --no-shell "$rounds" "crc=$tool crc --brief $big" "crc_j1=$tool crc --brief -j 1 $big" \
  "sha1sum=sha1sum $big" "cksum=cksum -a crc $big" "b3sum=b3sum $big" "rhash=rhash --crc32 $big" -- \
  'crc/cksum<=1'

step "resident memory at the default jobs (/usr/bin/time -f %M, the largest of 3)"
for what in "crc --brief $big" "crc -c $bin/small.crc"; do
  rss=$(for _ in 1 2 3; do (cd "$small" && /usr/bin/time -f %M $tool $what 2>&1 >/dev/null); done | sort -n | tail -1)
  echo "  ${what%% /*} ...: $rss KiB  $([ "$rss" -le 16384 ] && echo holds || echo DOES NOT HOLD) (<= 16384)"
done

step "crc's throughput by jobs (MB/s, median of $rounds runs)"
python3 bench/scaling.py "$rounds" "$bin/crc_scaling.svg" "$tool" "$small" "$big" 1 2 4 8 "$(nproc)"
