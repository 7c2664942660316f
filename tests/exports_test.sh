#!/bin/sh
# A shared object's dynamic symbol table exports exactly the library's four
# functions, each as a function, and nothing else.
# usage: exports_test.sh READELF LIBRARY
set -u
readelf=$1
lib=$2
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
exit $status
