#!/usr/bin/env python3
"""Prints, from Google Benchmark's JSON with median aggregates, each library
case beside its references: median CPU times and library / reference."""
import json
import sys

# (function, reference) -> (bound on library / reference, smallest CRC size it applies to)
BOUNDS = {
    ("getCRC16", "byte_table"): (1.05, 4096),
    ("getCRC16", "boost"): (1.00, 0),
    ("generateHash", "sha1_snprintf"): (1.10, 0),
    ("getsize", "literal_formats"): (1.10, 0),
    ("print_time", "gettimeofday_printf"): (1.10, 0),
}
ROWS = ["zsl", "common", "cpp", "postproc", "fallback"]


def main(path):
    with open(path) as f:
        runs = json.load(f)["benchmarks"]
    median = {}
    cv = {}
    for run in runs:
        if run.get("aggregate_name") == "median":
            median[run["run_name"]] = run["cpu_time"]
        elif run.get("aggregate_name") == "cv":
            cv[run["run_name"]] = run["cpu_time"]

    def split(name):
        parts = name.split("/")
        return parts[0], parts[1], (parts[2] if len(parts) > 2 else "")

    table = []
    held = True
    for name, lib_time in median.items():
        func, kind, arg = split(name)
        if kind != "library":
            continue
        for other, ref_time in median.items():
            rfunc, rkind, rarg = split(other)
            if rfunc != func or rarg != arg or rkind == "library":
                continue
            ratio = lib_time / ref_time
            # Run-to-run spread of the two cases together (coefficients of variation).
            noise = (cv.get(name, 0.0) ** 2 + cv.get(other, 0.0) ** 2) ** 0.5
            bound, from_size = BOUNDS.get((func, rkind), (None, 0))
            verdict = ""
            if bound is not None and (not arg or func != "getCRC16" or int(arg) >= from_size):
                ok = ratio <= bound
                held = held and ok
                verdict = ("holds" if ok else "DOES NOT HOLD") + " (<= %.2f)" % bound
                if not ok and ratio - bound <= 2 * noise:
                    verdict += ", by less than twice the noise"
            shown = arg
            if func == "getsize":
                shown = "row " + ROWS[int(arg)]
            elif func == "getCRC16":
                shown = arg + " B"
            table.append((func, shown, rkind, lib_time, ref_time, ratio, noise, verdict, int(arg or 0)))

    order = {"getCRC16": 0, "generateHash": 1, "getsize": 2, "print_time": 3}
    table.sort(key=lambda r: (order[r[0]], r[8], r[2]))
    print("%-13s %-14s %-20s %13s %13s %7s %7s  %s" % ("function", "case", "reference", "library ns", "reference ns", "ratio", "noise", "bound"))
    for func, shown, rkind, lib_time, ref_time, ratio, noise, verdict, _ in table:
        print("%-13s %-14s %-20s %13.1f %13.1f %7.3f %6.1f%%  %s" % (func, shown, rkind, lib_time, ref_time, ratio, 100 * noise, verdict))
    print("\nall bounds hold" if held else "\nsome bound does not hold")


if __name__ == "__main__":
    main(sys.argv[1])
