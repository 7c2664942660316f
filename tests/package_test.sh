#!/bin/sh
# Runs the commands of docs/using-the-installed-library.md as they stand, in
# a scratch folder laid out like a clone after the demo (build/demo is the
# build under test, tests/consumer the consumer's source), with no
# PKG_CONFIG_PATH or LD_LIBRARY_PATH of the caller's. Then checks what they
# installed: the tool with its library, its manual page and completion, and
# that bash-completion finds the completion.
# usage: package_test.sh BUILD_DIR SOURCE_DIR
set -eu
build=$1
source=$2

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

if ! (cd "$clone" && env -u PKG_CONFIG_PATH -u LD_LIBRARY_PATH -u MANPATH sh -eu "$scratch/commands.sh") \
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
echo "ok: the documented install, pkg-config and find_package commands"

prefix=$clone/build/prefix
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
loaded=$(XDG_DATA_DIRS=$prefix/share bash -c '. /usr/share/bash-completion/bash_completion &&
    __load_completion vekimager-util && complete -p vekimager-util')
if [ "$loaded" != 'complete -F _vekimager_util vekimager-util' ]; then
    echo "FAIL: bash-completion did not load the installed completion: $loaded"
    exit 1
fi
echo "ok: bash-completion loads it from XDG_DATA_DIRS"

hash=$(env -u LD_LIBRARY_PATH "$prefix/bin/vekimager-util" hash 0)
if [ "$hash" != '5ea0023ba580604fc5319700c8fb3c16fb0e5bed  0' ]; then
    echo "FAIL: installed vekimager-util printed: $hash"
    exit 1
fi
echo "ok: installed vekimager-util finds its library"
