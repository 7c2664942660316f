#!/usr/bin/env python3
"""Counts the instructions of the byte loop of FUNCTION in an objdump -d
listing on standard input: from a backward branch's target to the branch,
the shortest such run that loads a byte."""
import re
import sys

function = sys.argv[1]
insns = []
inside = False
for line in sys.stdin:
    if re.match(r"^[0-9a-f]+ <%s>:" % re.escape(function), line):
        inside = True
        continue
    if inside and not line.strip():
        break
    m = re.match(r"^\s*([0-9a-f]+):\s+(\S+)\s*(.*)$", line)
    if inside and m and not m.group(2).startswith("."):
        insns.append((int(m.group(1), 16), m.group(2), m.group(3)))

loops = []
for i, (addr, op, args) in enumerate(insns):
    t = re.match(r"^([0-9a-f]+) <", args)
    if not (op.startswith(("b", "j")) and t):
        continue
    target = int(t.group(1), 16)
    starts = [j for j, ins in enumerate(insns) if ins[0] == target]
    if starts and target < addr:
        body = insns[starts[0]:i + 1]
        if any(ins[1].startswith("ldrb") or ins[1].startswith("movzb") for ins in body):
            loops.append(body)
if not loops:
    sys.exit("no loop found in " + function)
body = min(loops, key=len)
for addr, op, args in body:
    print("  %x: %s %s" % (addr, op, args))
print("%d instructions per byte" % len(body))
