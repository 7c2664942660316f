#!/bin/sh
# The shared object's binary interface as the dynamic loader sees it:
# exactly four exported functions (exports_test.sh), a plain SONAME, and
# nothing needed but the C library and libcrypto (the dynamic loader aside).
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

sh "$(dirname "$0")/exports_test.sh" "$readelf" "$lib" || status=1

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
