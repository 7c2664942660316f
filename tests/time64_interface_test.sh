#!/bin/sh
# In a build with a 64-bit time_t on a 32-bit target, the library must read
# the clock through the C library's 64-bit entry point: the 32-bit
# gettimeofday cannot tell a second past 2038.
# usage: time64_interface_test.sh READELF LIBRARY
set -u
readelf=$1
lib=$2

imports=$("$readelf" --dyn-syms -W "$lib" | awk '$7 == "UND" { sub(/@.*/, "", $8); print $8 }')
if ! printf '%s\n' "$imports" | grep -qx __gettimeofday64; then
  echo "FAIL: $lib does not import __gettimeofday64; it imports: $(echo $imports)"
  exit 1
fi
if printf '%s\n' "$imports" | grep -qx gettimeofday; then
  echo "FAIL: $lib imports the 32-bit gettimeofday"
  exit 1
fi
echo "$lib reads the clock through __gettimeofday64"
