#!/usr/bin/env bash
# Sources the bash completion in a plain bash (no bash-completion package),
# and checks its answers for a table of command lines. With a tool given,
# also that every option the tool's own help lists for a subcommand is
# offered there. File names are readline's own completion, which only a
# terminal shows: completion_terminal_test.sh checks them.
# usage: completion_test.sh COMPLETION_FILE [TOOL]
set -eu
completion=$(realpath "$1")
tool=${2:+$(realpath "$2")}

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cd "$scratch"

# shellcheck source=/dev/null
. "$completion"
registered=$(complete -p vekimager-util)
if [ "$registered" != 'complete -F _vekimager_util vekimager-util' ]; then
    echo "FAIL: registered as: $registered"
    exit 1
fi

failures=0

# The answers, sorted and joined with '|', for LINE: words split at blanks,
# the last one (empty after a final blank) being completed.
answers() {
    local line=$1
    read -ra COMP_WORDS <<<"$line"
    [[ $line == *' ' ]] && COMP_WORDS+=('')
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    COMPREPLY=(unset)
    _vekimager_util vekimager-util "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
    printf '%s' "$(printf '%s\n' "${COMPREPLY[@]}" | LC_ALL=C sort | paste -sd '|')"
}

# expect LINE ANSWERS
expect() {
    local got
    got=$(answers "$1")
    if [ "$got" != "$2" ]; then
        printf 'FAIL: "%s"\n  want: %s\n  got:  %s\n' "$1" "$2" "$got"
        failures=$((failures + 1))
    fi
}

top='--|--brief|--help|--version|-h'
subs='crc|hash|size|time'
# With a tool, the subcommands its help lists, so that a new one must be
# completed too.
if [ -n "$tool" ]; then
    subs=$("$tool" --help | awk '/^Subcommands:$/ { on = 1; next } on && !NF { exit } on { print $1 }' | LC_ALL=C sort |
        paste -sd '|')
fi
crc_options='--|--binary|--brief|--check|--help|--jobs|--tag|--text|--zero|-b|-c|-h|-j|-t|-z'
check_options='--|--brief|--help|--ignore-missing|--jobs|--quiet|--status|--strict|--warn|-h|-j|-w'

expect 'vekimager-util ' "$subs"
expect 'vekimager-util s' 'size'
expect 'vekimager-util t' 'time'
expect 'vekimager-util x' ''
expect 'vekimager-util -' "$top"
expect 'vekimager-util --v' '--version'
expect 'vekimager-util --brief ' "$subs"
expect 'vekimager-util --brief c' 'crc'
expect 'vekimager-util size -' '--|--brief|--help|-h'
expect 'vekimager-util size video_cpp -' '--|--brief|--help|-h'
expect 'vekimager-util size ' ''
expect 'vekimager-util size -- -' ''
expect 'vekimager-util --brief size --' '--|--brief|--help'
expect 'vekimager-util hash -' '--|--brief|--help|-h'
expect 'vekimager-util hash 1 ' ''
expect 'vekimager-util time -' '--brief|--help|-h'
expect 'vekimager-util time ' ''
expect 'vekimager-util crc -' "$crc_options"
expect 'vekimager-util --brief crc --b' '--binary|--brief'
expect 'vekimager-util crc --t' '--tag|--text'
# Not what the words typed refuse: -c and -t after --tag, -c after -z.
expect 'vekimager-util crc --tag -' '--|--binary|--brief|--help|--jobs|--tag|--zero|-b|-h|-j|-z'
expect 'vekimager-util crc --ta -' '--|--binary|--brief|--help|--jobs|--tag|--zero|-b|-h|-j|-z'
expect 'vekimager-util crc -t --tag --t' '--tag'
expect 'vekimager-util crc --tag -b -' '--|--binary|--brief|--help|--jobs|--tag|--zero|-b|-h|-j|-z'
expect 'vekimager-util crc -z -' '--|--binary|--brief|--help|--jobs|--tag|--text|--zero|-b|-h|-j|-t|-z'
expect 'vekimager-util crc --ze --c' ''
expect 'vekimager-util crc -bz -' '--|--binary|--brief|--help|--jobs|--tag|--text|--zero|-b|-h|-j|-t|-z'
expect 'vekimager-util crc -t -' "$crc_options"
# Nothing after help or the version, which end the reading, nor after an
# option given a value (a usage error), whole or split at the = as bash
# splits it; a name with a = after -- is a name.
expect 'vekimager-util --help ' ''
expect 'vekimager-util -h -' ''
expect 'vekimager-util --version ' ''
expect 'vekimager-util --vers -' ''
expect 'vekimager-util --he ' ''
expect 'vekimager-util crc --help ' ''
expect 'vekimager-util crc -ch -' ''
expect 'vekimager-util crc -c --help -' ''
expect 'vekimager-util size -h ' ''
expect 'vekimager-util hash -h -' ''
expect 'vekimager-util hash -1 -' '--|--brief|--help|-h'
expect 'vekimager-util crc --check=' ''
expect 'vekimager-util crc --check= ' ''
expect 'vekimager-util crc --check =' ''
expect 'vekimager-util crc --check = ' ''
expect 'vekimager-util crc --check = -' ''
expect 'vekimager-util --brief= ' ''
expect 'vekimager-util crc a = -' "$crc_options"
expect 'vekimager-util crc -bc -' "$check_options"
expect 'vekimager-util crc -tcw --q' '--quiet'
expect 'vekimager-util crc -c -' "$check_options"
expect 'vekimager-util crc -cw -' "$check_options"
expect 'vekimager-util crc --chec -' "$check_options"
expect 'vekimager-util crc --c -' "$check_options"
expect 'vekimager-util crc -wc --q' '--quiet'
expect 'vekimager-util crc -cx -' "$crc_options"
expect 'vekimager-util crc --check --s' '--status|--strict'
expect 'vekimager-util crc list -c --i' '--ignore-missing'
expect 'vekimager-util crc -j ' ''
expect 'vekimager-util crc --jobs ' ''
expect 'vekimager-util crc -c --jobs=' ''
expect 'vekimager-util crc -j 4 -' "$crc_options"
expect 'vekimager-util crc --jobs=4 -' "$crc_options"
expect 'vekimager-util crc --jobs = 4 -' "$crc_options"
expect 'vekimager-util crc --jobs = ' ''
expect 'vekimager-util crc --jobs = 4' ''
expect 'vekimager-util crc -c --jobs=2 --st' '--status|--strict'
expect 'vekimager-util size -c -' '--|--brief|--help|-h'
expect 'vekimager-util frobnicate -' ''
expect 'vekimager-util frobnicate ' ''

if [ -n "$tool" ]; then
    offered() { answers "$1" | tr '|' '\n'; }
    for sub in '' ${subs//|/ }; do
        # Options in the help's option list (its usage lines name other
        # subcommands' options too): long ones, and short ones standing alone.
        help=$("$tool" $sub --help | sed -n '/^Options:/,$p')
        options=$(printf '%s\n' "$help" | grep -oE '(^|[ ,])-(-[a-z][a-z-]*|[a-z])\b' | sed 's/^[ ,]*//' | sort -u)
        line="vekimager-util $sub -"
        [ "$sub" = crc ] && line="vekimager-util crc -c -"
        # A help whose layout the lines above no longer read checks nothing.
        if [ -z "$options" ]; then
            echo "FAIL: found no options in ${sub:-the tool}'s help"
            failures=$((failures + 1))
        fi
        for option in $options; do
            if ! offered "$line" | grep -qxe "$option" && ! offered "vekimager-util $sub -" | grep -qxe "$option"; then
                echo "FAIL: ${sub:-the tool}'s help lists $option, the completion does not offer it"
                failures=$((failures + 1))
            fi
        done
    done
fi

if [ "$failures" -ne 0 ]; then
    echo "$failures failed"
    exit 1
fi
echo "ok: completion"
