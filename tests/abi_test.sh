#!/bin/sh
# The built library's binary interface against the committed baseline, with
# abidiff's report on any change. abidiff reads the types from the debug
# information, so a library built without it skips, saying so, whatever the
# build type is called (a package build's None has -g in its flags).
# usage: abi_test.sh READELF ABIDIFF HEADERS_DIR BASELINE LIBRARY
set -u
readelf=$1
abidiff=$2
headers=$3
baseline=$4
library=$5

sections=$("$readelf" -S -W "$library") || { echo "FAIL: $readelf cannot read $library"; exit 1; }
case $sections in
  *" .debug_info "*) ;;
  *)
    echo "skipped: $library has no debug information (.debug_info): built without -g"
    exit 77
    ;;
esac

"$abidiff" --fail-no-debug-info --headers-dir2 "$headers" "$baseline" "$library" && exit 0
echo "FAIL: abidiff exited with status $? against $baseline"
exit 1
