# The benchmark's inputs, made once in the bench build and read into the
# page cache; sourced with $bin set. 20,000 files of 1 to 4 KiB, the same
# every time, with four-character names, so that the whole list is one
# command line ($small, $names); a 1 GiB file ($big).
small=$bin/small_files
if [ ! -f "$small/4e1f" ]; then
  mkdir -p "$small"
  python3 -c '
import random, sys
r = random.Random(15)
for i in range(20000):
    open("%s/%04x" % (sys.argv[1], i), "wb").write(r.randbytes(r.randint(1024, 4096)))' "$small"
fi
names=$(cd "$small" && printf '%s ' ????)
big=$bin/crc_1GiB.bin
[ -f "$big" ] || head -c 1073741824 /dev/urandom >"$big"
cat "$small"/* "$big" >/dev/null
