#!/bin/sh
# The shared object's binary interface as the dynamic loader sees it:
# exactly four exported functions, a plain SONAME, and nothing needed but the
# C library and libcrypto (the dynamic loader aside).
# Also: none of the library's objects carries a static constructor.
# The libcrypto it needs is the one it was linked against (CRYPTO's SONAME).
# usage: interface_test.sh READELF LIBRARY CRYPTO [OBJECT...]
set -u
readelf=$1
lib=$2
crypto=$3
shift 3
status=0

fail() { echo "FAIL: $*"; status=1; }

exports=$("$readelf" --dyn-syms -W "$lib" |
  awk '$7 != "UND" && $7 != "Ndx" && ($5 == "GLOBAL" || $5 == "WEAK") && $6 == "DEFAULT" { sub(/@.*/, "", $8); print $8 }' |
  sort | tr '\n' ' ')
[ "$exports" = "generateHash getCRC16 getsize print_time " ] ||
  fail "exported symbols are [$exports], want [generateHash getCRC16 getsize print_time ]"

for name in generateHash getCRC16 getsize print_time; do
  "$readelf" --dyn-syms -W "$lib" | awk -v n="$name" '$8 == n && $4 == "FUNC" { found = 1 } END { exit !found }' ||
    fail "$name is not exported as a function"
done

soname=$("$readelf" -d -W "$lib" | sed -n 's/.*(SONAME).*\[\(.*\)\]/\1/p')
[ "$soname" = "libvekimager_utils.so" ] || fail "SONAME is [$soname], want [libvekimager_utils.so]"

needed=$("$readelf" -d -W "$lib" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p' | sort | tr '\n' ' ')
crypto_soname=$("$readelf" -d -W "$crypto" | sed -n 's/.*(SONAME).*\[\(.*\)\]/\1/p')
has_libc=no
has_crypto=no
for lib_needed in $needed; do
  case $lib_needed in
    libc.so*) has_libc=yes ;;
    "$crypto_soname") has_crypto=yes ;;
    ld-linux*.so* | ld-android.so* | libdl.so) ;;
    *) fail "unexpected NEEDED entry $lib_needed (all: $needed)" ;;
  esac
done
[ $has_libc = yes ] || fail "libc is not NEEDED (all: $needed)"
[ $has_crypto = yes ] || fail "$crypto_soname (from $crypto) is not NEEDED (all: $needed)"

"$readelf" -d -W "$lib" | grep -q 'BIND_NOW\|Flags: NOW' || fail "not linked with -z now"
"$readelf" -l -W "$lib" | grep -q GNU_RELRO || fail "no RELRO segment"
"$readelf" -l -W "$lib" | awk '$1 == "GNU_STACK" && $7 ~ /E/ { exit 1 }' || fail "executable stack"

for obj in "$@"; do
  "$readelf" -S -W "$obj" | grep -q '\.init_array\|\.ctors\|\.preinit_array' &&
    fail "$obj has a static constructor section"
done

[ $status -eq 0 ] && echo "interface of $lib: 4 exports, SONAME $soname, NEEDED $needed"
exit $status
