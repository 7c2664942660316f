#!/usr/bin/env python3
"""Times whole commands side by side with hyperfine, in interleaved rounds:
each round runs every command (in the opposite order every other round), so
that a change in the machine's load falls on all of them. Prints each
command's median wall time over all runs, then each ratio of medians with
the spread of the per-round ratios, its bound and a verdict.

usage: side_by_side.py [--no-shell] [--runs N] [--cwd DIR] ROUNDS
           NAME=COMMAND... -- A/B<=BOUND...
"""
import json
import statistics
import subprocess
import sys
import tempfile


def hyperfine(commands, runs, shell, cwd):
    with tempfile.NamedTemporaryFile(suffix=".json") as out:
        argv = ["hyperfine", "--style", "none", "--warmup", "1", "--runs", str(runs),
                "--export-json", out.name]
        if not shell:
            argv.append("-N")
        # Its warnings about outliers are for a single run; the rounds and
        # their spread are this script's answer to them.
        run = subprocess.run(argv + commands, cwd=cwd, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                             text=True)
        if run.returncode != 0:
            sys.stderr.write(run.stderr)
            run.check_returncode()
        return [r["times"] for r in json.load(open(out.name))["results"]]


def main(args):
    shell, runs, cwd = True, 1, None
    while args[0].startswith("--"):
        option = args.pop(0)
        if option == "--no-shell":
            shell = False
        elif option == "--runs":
            runs = int(args.pop(0))
        elif option == "--cwd":
            cwd = args.pop(0)
    rounds = int(args.pop(0))
    split = args.index("--")
    named = [a.split("=", 1) for a in args[:split]]
    ratios = [a.replace("<=", "/").split("/") for a in args[split + 1:]]
    names = [n for n, _ in named]

    times = {n: [] for n in names}
    per_round = {n: [] for n in names}
    for r in range(rounds):
        order = named if r % 2 == 0 else named[::-1]
        for (name, _), t in zip(order, hyperfine([c for _, c in order], runs, shell, cwd)):
            times[name] += t
            per_round[name].append(statistics.median(t))

    median = {n: statistics.median(times[n]) for n in names}
    for name, command in named:
        shown = command if len(command) <= 70 else command[:67] + "..."
        print("  %-14s %9.2f ms   %s" % (name, 1000 * median[name], shown))
    held = True
    for a, b, bound in ratios:
        ratio = median[a] / median[b]
        spread = [x / y for x, y in zip(per_round[a], per_round[b])]
        ok = ratio <= float(bound)
        held = held and ok
        print("  %-30s %6.3f  (rounds %.3f to %.3f)  %s (<= %s)" % (
            a + " / " + b, ratio, min(spread), max(spread), "holds" if ok else "DOES NOT HOLD", bound))
    return held


if __name__ == "__main__":
    main(sys.argv[1:])
