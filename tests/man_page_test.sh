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
# Every line of it fits 80 columns: characters counted, not the bytes of
# UTF-8 (its quotes and hyphens).
wide=$(MANWIDTH=80 man -l "$page" 2>/dev/null | LC_ALL=C awk '{ line = $0; gsub(/[\200-\277]/, "", line) } length(line) > 80')
if [ -n "$wide" ]; then
    printf 'FAIL: lines wider than 80 columns under MANWIDTH=80:\n%s\n' "$wide"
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

# The subcommands as the tool's own help lists them, so that a new one is
# checked here too; and as one pattern for grep -E.
subcommands=$("$tool" --help | awk '/^Subcommands:$/ { on = 1; next } on && !NF { exit } on { print $1 }')
if [ -z "$subcommands" ]; then
    echo "FAIL: found no subcommands in the tool's help"
    exit 1
fi
any_subcommand=$(printf '%s\n' "$subcommands" | paste -sd '|')

# The page as text, with roff's \- written as -.
text=$(sed 's/\\-/-/g' "$page")
for sub in '' $subcommands; do
    # shellcheck disable=SC2086
    help=$("$tool" $sub --help)
    options=$(printf '%s\n' "$help" | grep -oE '(^|[ ,])-(-[a-z][a-z-]*|[a-z])\b' | sed 's/^[ ,]*//' | sort -u)
    if [ -z "$options" ]; then
        echo "FAIL: found no options in ${sub:-the tool}'s help"
        failures=$((failures + 1))
    fi
    for option in $options; do
        if ! printf '%s\n' "$text" | grep -qE -- "^\.[A-Za-z]+ (.*[ \"|])?$option([ \",|=]|\$)"; then
            echo "FAIL: ${sub:-the tool}'s help lists $option, the manual page does not"
            failures=$((failures + 1))
        fi
    done
    if [ -n "$sub" ] && ! printf '%s\n' "$text" | grep -q "^\.SS \"*$sub\b"; then
        echo "FAIL: no section on $sub"
        failures=$((failures + 1))
    fi
done

# The help and the page are each written by hand; they must say the same.
# The page's synopsis, one line per .SY block as man shows it: .BR, .RB,
# .IR and .RI join their words, .B and .I keep them apart, and a plain
# text line ("|") is a word of its own.
# Font changes are dropped and an unpaddable blank ("\ ") is a blank inside
# a word.
synopsis=$(printf '%s\n' "$text" | sed 's/\\f[BIRP]//g; s/\\ /\x1f/g' | awk '
    /^\.SH / { on = ($2 == "SYNOPSIS"); next }
    !on { next }
    /^\.SY / { line = $2; next }
    /^\.YS/ { print line; next }
    /^\.(BR|RB|IR|RI) / { word = ""; for (i = 2; i <= NF; i++) word = word $i; line = line " " word; next }
    /^\.(B|I) / { word = $2; for (i = 3; i <= NF; i++) word = word " " $i; line = line " " word; next }
    /^[^.]/ { line = line " " $0; next }
    { print "FAIL: a synopsis line this test cannot read: " $0 > "/dev/stderr"; exit 1 }' | tr '\037' ' ')
# The usage lines of a help on standard input, each with its continuation.
usage_lines() {
    awk '/^Usage: / { sub(/^Usage: /, ""); line = $0; on = 1; next }
         on && /^  or:  vekimager-util / { print line; sub(/^  or:  /, ""); line = $0; next }
         on && /^ +[^ ]/ { sub(/^ +/, ""); line = line " " $0; next }
         on { print line; line = ""; exit }
         END { if (line != "") print line }'
}
# Prints a line for each difference.
compare_with_help() {
    subcommand_usage=
    for sub in $subcommands; do
        usage=$("$tool" $sub --help | usage_lines)
        [ -n "$usage" ] || echo "FAIL: no usage lines in $sub's help"
        subcommand_usage=$(printf '%s\n%s' "$subcommand_usage" "$usage")
        printf '%s\n' "$usage" | while IFS= read -r line; do
            printf '%s\n' "$synopsis" | grep -qxF -- "$line" ||
                echo "FAIL: $sub's help has the usage line \"$line\", the synopsis does not"
        done
    done
    printf '%s\n' "$synopsis" | grep -wE "$any_subcommand" | while IFS= read -r line; do
        printf '%s\n' "$subcommand_usage" | grep -qxF -- "$line" ||
            echo "FAIL: the synopsis has \"$line\", no subcommand's help does"
    done
    # The tool's own help lists every usage line, and the synopsis holds
    # just those.
    tool_usage=$("$tool" --help | usage_lines)
    printf '%s\n' "$tool_usage" | while IFS= read -r line; do
        printf '%s\n' "$synopsis" | grep -qxF -- "$line" ||
            echo "FAIL: the tool's help has the usage line \"$line\", the synopsis does not"
    done
    printf '%s\n' "$synopsis" | while IFS= read -r line; do
        printf '%s\n' "$tool_usage" | grep -qxF -- "$line" ||
            echo "FAIL: the synopsis has \"$line\", the tool's help does not"
    done
    # The tool's own usage line (help and version) is written in another form
    # from the page's other lines: each names the same options and words.
    tool_help=$("$tool" --help)
    tool_line=$(printf '%s\n' "$tool_help" | usage_lines | tail -n 1)
    page_words=$(printf '%s\n' "$synopsis" | grep -vwE "$any_subcommand" | tr -s '| ' '[\n*]' | grep -vx 'vekimager-util' | sort -u)
    for word in $(printf '%s\n' "$tool_line" | tr -s '|() ' '[\n*]' | grep -E '^(-|[A-Z]+$)' | sort -u); do
        printf '%s\n' "$page_words" | grep -qxF -- "$word" ||
            echo "FAIL: the help's usage line \"$tool_line\" names $word, the synopsis does not"
    done
    for word in $page_words; do
        printf '%s\n' "$tool_help" | grep -qwF -- "$word" || echo "FAIL: the synopsis names $word, the tool's help does not"
    done
    # Each option as the help lists it ("-c, --check" or "--quiet") is an
    # option of the page's OPTIONS, in the same form, and each of those but
    # "--" is in a help.
    page_options=$(printf '%s\n' "$text" | awk '
        /^\.SH / { on = ($2 == "OPTIONS"); next }
        on && tag { tag = 0; print }
        on && /^\.TP/ { tag = 1 }' | sed 's/\\f[BIRP]//g; s/^\.BR \([^ ]*\) ", " \([^ ]*\)$/\1, \2/; s/^\.B //')
    help_options=$(for sub in '' $subcommands; do
        # shellcheck disable=SC2086
        "$tool" $sub --help | sed -n '/^Options:$/,/^$/s/^  \(-[a-z], \)\{0,1\} *\(--[a-z-]*\(=[A-Z]*\)\{0,1\}\)  .*/\1\2/p'
    done | sort -u)
    printf '%s\n' "$help_options" | while IFS= read -r option; do
        printf '%s\n' "$page_options" | grep -qxF -- "$option" ||
            echo "FAIL: the help lists the option \"$option\", the page's OPTIONS do not"
    done
    printf '%s\n' "$page_options" | grep -vx -- '--' | while IFS= read -r option; do
        printf '%s\n' "$help_options" | grep -qxF -- "$option" ||
            echo "FAIL: the page's OPTIONS list \"$option\", no help does"
    done
    # Every help ends with the exit statuses, the page's EXIT STATUS ones.
    page_statuses=$(printf '%s\n' "$text" | awk '/^\.SH / { on = ($2 == "EXIT"); next } on && tag { tag = 0; print $2 }
        on && /^\.TP/ { tag = 1 }' | paste -sd ' ')
    for sub in '' $subcommands; do
        # shellcheck disable=SC2086
        footer=$("$tool" $sub --help | sed -n '/^Exit status: /,$p' | paste -sd ' ')
        statuses=$(printf '%s\n' "$footer" | sed -n 's/^Exit status: //p' | grep -oE '(^|, )[0-9]+ ' | tr -dc '0-9\n' | paste -sd ' ')
        [ -n "$statuses" ] && [ "$statuses" = "$page_statuses" ] ||
            echo "FAIL: ${sub:-the tool}'s help ends with \"$footer\", not the statuses $page_statuses"
    done
}
differences=$(compare_with_help)
if [ -n "$differences" ]; then
    printf '%s\n' "$differences"
    failures=$((failures + 1))
fi

[ "$failures" -eq 0 ] || exit 1
echo "ok: manual page"
