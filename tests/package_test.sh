#!/bin/sh
# Installs a build into a scratch prefix, then builds and runs a consumer out
# of tree against it, once through find_package and once through pkg-config.
# usage: package_test.sh BUILD_DIR CONSUMER_SOURCE LIBDIR C_COMPILER
set -eu
build=$1
consumer=$2
libdir=$3
cc=$4

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
prefix=$scratch/prefix
want='getsize is chromatix_cpp_type
getsize size 44344 

crc is 47933'

check_run() {
  out=$("$@")
  if [ "$out" != "$want" ]; then
    printf 'FAIL: %s printed:\n%s\n' "$*" "$out"
    exit 1
  fi
}

cmake --install "$build" --prefix "$prefix" >/dev/null

cmake -S "$consumer" -B "$scratch/cmake-consumer" -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_C_COMPILER="$cc" >/dev/null
cmake --build "$scratch/cmake-consumer" >/dev/null
check_run "$scratch/cmake-consumer/consumer"
echo "ok: find_package(vekimager_utils) consumer"

PKG_CONFIG_PATH=$prefix/$libdir/pkgconfig
export PKG_CONFIG_PATH
# shellcheck disable=SC2046
"$cc" "$consumer/consumer.c" -o "$scratch/pc-consumer" $(pkg-config --cflags --libs vekimager_utils)
LD_LIBRARY_PATH=$prefix/$libdir check_run "$scratch/pc-consumer"
echo "ok: pkg-config vekimager_utils consumer ($(pkg-config --modversion vekimager_utils))"

"$prefix/bin/vekimager-util" hash 0 | grep -q '^5ea0023ba580604fc5319700c8fb3c16fb0e5bed  0$'
echo "ok: installed vekimager-util finds its library"
