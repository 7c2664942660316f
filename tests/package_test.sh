#!/bin/sh
# Runs the commands of docs/using-the-installed-library.md as they stand, in
# a scratch folder laid out like a clone after the demo (build/demo is the
# build under test, tests/consumer the consumer's source), with no
# PKG_CONFIG_PATH or LD_LIBRARY_PATH of the caller's. Then checks what they
# installed: the tool with its library, its manual page and completion, and
# that bash-completion finds the completion. Last, the consumer again, built
# with OpenSSL's .pc and CMake package out of reach.
# usage: package_test.sh BUILD_DIR SOURCE_DIR LIBDIR TOOL_RPATH READELF BASH_COMPLETION
# (LIBDIR the build's CMAKE_INSTALL_LIBDIR, TOOL_RPATH the tool's install
# rpath, empty for a libdir the loader searches; BASH_COMPLETION
# bash-completion's loader)
set -eu
build=$1
source=$2
libdir=$3
tool_rpath=$4
readelf=$5
bash_completion=$6

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
clone=$scratch/clone
mkdir -p "$clone/build" "$clone/tests"
ln -s "$build" "$clone/build/demo"
ln -s "$source/tests/consumer" "$clone/tests/consumer"

# The sh block that follows the page's marker line, up to its closing fence.
page=$source/docs/using-the-installed-library.md
awk '/<!-- .*tests\/package_test\.sh/ { marked = 1; next }
     marked && /^```sh$/ { inside = 1; next }
     inside && /^```$/ { exit }
     inside { print }' "$page" >"$scratch/commands.sh"
if ! grep -q 'cmake --install' "$scratch/commands.sh"; then
    echo "FAIL: no marked sh block with the install commands in $page"
    exit 1
fi

# A tool built for the loader's own libdir (a package build's) has no rpath:
# installed under the scratch prefix it needs LD_LIBRARY_PATH, which the
# consumers' rpaths are then checked without, further down.
prefix=$clone/build/prefix
as_the_tool_needs() {
    if [ -n "$tool_rpath" ]; then
        env -u LD_LIBRARY_PATH "$@"
    else
        env LD_LIBRARY_PATH="$prefix/$libdir" "$@"
    fi
}
if ! (cd "$clone" && as_the_tool_needs env -u PKG_CONFIG_PATH -u MANPATH sh -eu "$scratch/commands.sh") \
    >"$scratch/out" 2>&1; then
    echo "FAIL: the install commands stopped:"
    cat "$scratch/out"
    exit 1
fi

# The consumer exits 0 only when the library's results are right; its
# output shows that the block did run it.
if ! grep -qx 'crc is 47933' "$scratch/out"; then
    echo "FAIL: the install commands ran no consumer:"
    cat "$scratch/out"
    exit 1
fi
for consumer in build/consumer build/consumer-cmake/consumer; do
    if ! env -u LD_LIBRARY_PATH "$clone/$consumer" >/dev/null; then
        echo "FAIL: $consumer does not run by its rpath"
        exit 1
    fi
done
echo "ok: the documented install, pkg-config and find_package commands"
for pair in "tools/vekimager-util.1 share/man/man1/vekimager-util.1" \
    "tools/vekimager-util.bash-completion share/bash-completion/completions/vekimager-util"; do
    set -- $pair
    if ! cmp "$source/$1" "$prefix/$2"; then
        echo "FAIL: $1 is not installed as $2"
        exit 1
    fi
done
echo "ok: manual page and bash completion installed"

# bash-completion loads it from the prefix named in XDG_DATA_DIRS, as the
# page says (its loader is __load_completion in bash-completion 2).
loaded=$(XDG_DATA_DIRS=$prefix/share bash -c '. "$0" &&
    __load_completion vekimager-util && complete -p vekimager-util' "$bash_completion")
if [ "$loaded" != 'complete -F _vekimager_util vekimager-util' ]; then
    echo "FAIL: bash-completion did not load the installed completion: $loaded"
    exit 1
fi
echo "ok: bash-completion loads it from XDG_DATA_DIRS"

rpath=$("$readelf" -d "$prefix/bin/vekimager-util" | sed -n 's/.*(R[UN]*PATH).*\[\(.*\)\]$/\1/p')
if [ "$rpath" != "$tool_rpath" ]; then
    echo "FAIL: installed vekimager-util has the rpath [$rpath], not [$tool_rpath]"
    exit 1
fi
hash=$(as_the_tool_needs "$prefix/bin/vekimager-util" hash 0)
if [ "$hash" != '5ea0023ba580604fc5319700c8fb3c16fb0e5bed  0' ]; then
    echo "FAIL: installed vekimager-util printed: $hash"
    exit 1
fi
echo "ok: installed vekimager-util finds its library (rpath [$rpath])"

# Neither the .pc nor the CMake package asks for OpenSSL: pkg-config sees
# the install's folder alone, CMake may not find OpenSSL.
consumer_c=$source/tests/consumer/consumer.c
if ! flags=$(env -u PKG_CONFIG_PATH -u PKG_CONFIG_SYSROOT_DIR PKG_CONFIG_LIBDIR="$prefix/$libdir/pkgconfig" \
        pkg-config --cflags --libs vekimager_utils 2>&1) ||
    ! cc "$consumer_c" -o "$scratch/consumer-alone" $flags -Wl,-rpath,"$prefix/$libdir" >"$scratch/out" 2>&1 ||
    ! env -u LD_LIBRARY_PATH "$scratch/consumer-alone" >>"$scratch/out" 2>&1; then
    echo "FAIL: the consumer through pkg-config with only the install's .pc in reach: $flags"
    cat "$scratch/out"
    exit 1
fi
if ! { cmake -S "$source/tests/consumer" -B "$scratch/consumer-alone-cmake" -DCMAKE_PREFIX_PATH="$prefix" \
        -DCMAKE_DISABLE_FIND_PACKAGE_OpenSSL=ON &&
        cmake --build "$scratch/consumer-alone-cmake" &&
        env -u LD_LIBRARY_PATH "$scratch/consumer-alone-cmake/consumer"; } >"$scratch/out" 2>&1; then
    echo "FAIL: the consumer through CMake with OpenSSL not to be found:"
    cat "$scratch/out"
    exit 1
fi
echo "ok: a consumer builds and runs with OpenSSL's .pc and CMake package out of reach"
