#!/usr/bin/env bash
# Runs the "$ COMMAND" lines of a transcript in one bash session in the
# current folder, each with standard input from /dev/null, its messages on
# its output and the status of the one before as $?, and prints the session
# as the transcript shows it: "$ COMMAND", then what it wrote. The README's
# and the manual page's transcripts are replayed so.
# usage: replay_transcript.sh TRANSCRIPT
exec 3< <(sed -n 's/^\$ //p' "$1")
set --
status=0
while IFS= read -r command <&3; do
    printf '$ %s\n' "$command"
    (exit "$status"); eval "$command" </dev/null 2>&1 && status=0 || status=$?
done
