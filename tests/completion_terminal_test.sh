#!/usr/bin/env bash
# The bash completion of file names as a user meets it: an interactive bash
# in a tmux terminal, with the completion sourced, lists what readline
# offers for each command line (possible-completions, one name a line) and
# completes a name holding a line feed into one word that the tool then
# reads.
# usage: completion_terminal_test.sh COMPLETION_FILE TOOL
set -eu
completion=$(realpath "$1")
tool=$(realpath "$2")

scratch=$(mktemp -d)
socket=vekimager-completion-$$
trap 'tmux -L "$socket" kill-server 2>/dev/null || true; rm -rf "$scratch"' EXIT
mkdir "$scratch/files" "$scratch/bin"
cd "$scratch/files"
touch a.bin ab.txt -- -dash.bin 'space name.bin' "$(printf 'new\nline')"
mkdir sub
ln -s "$tool" "$scratch/bin/vekimager-util"

# A prompt no listing holds; every listing one name a line, never paged,
# never asked about; C-t lists without completing.
cat >"$scratch/rc" <<EOF
PS1='READY> '
unset HISTFILE
PATH=$scratch/bin:\$PATH
bind 'set completion-display-width 0'
bind 'set page-completions off'
bind 'set completion-query-items 1000'
bind 'set bell-style none'
bind '"\C-t": possible-completions'
. '$completion'
EOF
tmux -L "$socket" -f /dev/null new-session -d -s t -x 200 -y 50 \
    "env -i HOME='$scratch' TERM=screen bash --noprofile --rcfile '$scratch/rc' -i"

screen() { tmux -L "$socket" capture-pane -p -t t; }
# Waits until the screen holds COUNT prompts.
prompts() {
    local tries=0
    while [ "$(screen | grep -c '^READY>')" -lt "$1" ]; do
        tries=$((tries + 1))
        if [ "$tries" -gt 100 ]; then
            echo "FAIL: the terminal shows no prompt:"
            screen
            exit 1
        fi
        sleep 0.05
    done
}
# A cleared screen with an empty command line.
fresh() {
    tmux -L "$socket" send-keys -t t C-u C-l
    prompts 1
    local tries=0
    until [ "$(screen | grep -c .)" -eq 1 ] || [ "$tries" -gt 100 ]; do
        tries=$((tries + 1))
        sleep 0.05
    done
}
prompts 1

failures=0

# expect LINE ANSWERS: what the terminal lists for LINE, sorted and joined
# with '|'. A '#' typed after the listing key shows that readline is done
# with it, whether it listed names or, finding none, only rang the bell.
expect() {
    fresh
    tmux -L "$socket" send-keys -t t -l "$1"
    tmux -L "$socket" send-keys -t t C-t
    tmux -L "$socket" send-keys -t t -l '#'
    local tries=0
    until screen | grep -qxF "READY> $1#"; do
        tries=$((tries + 1))
        [ "$tries" -le 100 ] || break
        sleep 0.05
    done
    local got
    got=$(screen | awk 'NR > 1 && /^READY>/ { exit } NR > 1 && /./' | LC_ALL=C sort | paste -sd '|')
    if [ "$got" != "$2" ]; then
        printf 'FAIL: "%s"\n  want: %s\n  got:  %s\n' "$1" "$2" "$got"
        failures=$((failures + 1))
    fi
}

files='-dash.bin|a.bin|ab.txt|new^Jline|space name.bin|sub/'
expect 'vekimager-util crc ' "$files"
expect 'vekimager-util crc a' 'a.bin|ab.txt'
expect 'vekimager-util crc s' 'space name.bin|sub/'
expect 'vekimager-util crc a.bin ' "$files"
expect 'vekimager-util crc -- -' '-dash.bin'
expect 'vekimager-util crc -c ' "$files"
expect 'vekimager-util crc -c -- -' '-dash.bin'
expect 'vekimager-util --brief crc ne' 'new^Jline'
# Where the tool takes no file, none is offered.
expect 'vekimager-util size ' ''
expect 'vekimager-util frobnicate ' ''
# Nor after help or the version, which end the reading, nor as an option's
# value, a usage error (readline splits the word at the =).
expect 'vekimager-util --help ' ''
expect 'vekimager-util --version ' ''
expect 'vekimager-util crc --help ' ''
expect 'vekimager-util crc -c --help ' ''
expect 'vekimager-util crc --check=' ''
expect 'vekimager-util crc --check=a' ''
# No option the words typed refuse: -c and -t after --tag.
expect 'vekimager-util crc --tag -' '--|--binary|--brief|--help|--jobs|--tag|--zero|-b|-h|-j|-z'
expect 'vekimager-util crc -z --' '--|--binary|--brief|--help|--jobs|--tag|--text|--zero'

# The name with a line feed completes as one word, which the tool reads as
# one file: its line escapes the name.
fresh
tmux -L "$socket" send-keys -t t -l 'vekimager-util --brief crc ne'
tmux -L "$socket" send-keys -t t Tab Enter
prompts 2
if ! screen | grep -qxF '\0000  new\nline'; then
    echo "FAIL: \"vekimager-util --brief crc ne<Tab>\" did not run crc on the one file:"
    screen
    failures=$((failures + 1))
fi

if [ "$failures" -ne 0 ]; then
    echo "$failures failed"
    exit 1
fi
echo "ok: completion in a terminal"
