#!/bin/sh
# The manual page passes groff and mandoc with every warning on, and names
# every subcommand and every option the tool's own help lists; man shows it.
# usage: man_page_test.sh PAGE TOOL
set -eu
page=$1
tool=$2
failures=0

warnings=$(groff -ww -z -man "$page" 2>&1)
if [ -n "$warnings" ]; then
    printf 'FAIL: groff -ww -z -man:\n%s\n' "$warnings"
    failures=$((failures + 1))
fi
if ! warnings=$(mandoc -T lint -W warning "$page" 2>&1) || [ -n "$warnings" ]; then
    printf 'FAIL: mandoc -T lint:\n%s\n' "$warnings"
    failures=$((failures + 1))
fi

# As man shows it, which the README tells readers of a clone to run.
if ! warnings=$(MANWIDTH=80 man -l "$page" 2>&1 >/dev/null) || [ -n "$warnings" ]; then
    printf 'FAIL: man -l:\n%s\n' "$warnings"
    failures=$((failures + 1))
fi

# A word doubled across the markup ("no" then a bold "no ..."), in the prose
# as man shows it; the examples may repeat what they print.
doubled=$(sed '/^\.EX/,/^\.EE/d' "$page" | MANWIDTH=80 man -l - 2>/dev/null | tr -s ' \n' '  ' |
    grep -oiE '\b([a-z]+) \1\b' || true)
if [ -n "$doubled" ]; then
    printf 'FAIL: doubled words in the rendered page: %s\n' "$doubled"
    failures=$((failures + 1))
fi

# The page as text, with roff's \- written as -.
text=$(sed 's/\\-/-/g' "$page")
for sub in '' size crc time hash; do
    # shellcheck disable=SC2086
    help=$("$tool" $sub --help)
    options=$(printf '%s\n' "$help" | grep -oE '(^|[ ,])-(-[a-z][a-z-]*|[a-z])\b' | sed 's/^[ ,]*//' | sort -u)
    if [ -z "$options" ]; then
        echo "FAIL: found no options in ${sub:-the tool}'s help"
        failures=$((failures + 1))
    fi
    for option in $options; do
        if ! printf '%s\n' "$text" | grep -qE -- "^\.[A-Za-z]+ (.*[ \"|])?$option([ \",|]|\$)"; then
            echo "FAIL: ${sub:-the tool}'s help lists $option, the manual page does not"
            failures=$((failures + 1))
        fi
    done
    if [ -n "$sub" ] && ! printf '%s\n' "$text" | grep -q "^\.SS \"*$sub\b"; then
        echo "FAIL: no section on $sub"
        failures=$((failures + 1))
    fi
done

[ "$failures" -eq 0 ] || exit 1
echo "ok: manual page"
