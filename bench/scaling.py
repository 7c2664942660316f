#!/usr/bin/env python3
"""crc's throughput by the number of jobs, on the small files (names in one
command line) and on the big file: hyperfine's median wall time over ROUNDS
runs, as MB/s; a table, and the same as an SVG plot.

usage: scaling.py ROUNDS SVG TOOL SMALL_DIR BIG_FILE JOBS...
"""
import glob
import json
import os
import subprocess
import sys
import tempfile


def median_seconds(argv, cwd, rounds):
    with tempfile.NamedTemporaryFile(suffix=".json") as out:
        subprocess.run(["hyperfine", "-N", "--style", "none", "--warmup", "1", "--runs", str(rounds),
                        "--export-json", out.name, " ".join(argv)], cwd=cwd, check=True,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        return json.load(open(out.name))["results"][0]["median"]


def plot(path, jobs, series):
    width, height, left, bottom = 480, 300, 60, 40
    top = max(max(v) for _, v in series) * 1.1
    x = lambda j: left + (width - left - 20) * (j - 1) / max(1, max(jobs) - 1)
    y = lambda v: height - bottom - (height - bottom - 20) * v / top
    parts = ['<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" font-family="sans-serif" '
             'font-size="12">' % (width, height),
             '<line x1="%d" y1="%d" x2="%d" y2="%d" stroke="black"/>' % (left, y(0), width - 20, y(0)),
             '<line x1="%d" y1="%d" x2="%d" y2="20" stroke="black"/>' % (left, y(0), left)]
    for j in jobs:
        parts.append('<text x="%.0f" y="%d" text-anchor="middle">%d</text>' % (x(j), height - bottom + 16, j))
    parts.append('<text x="%d" y="%d" text-anchor="middle">jobs (-j)</text>' % ((width + left) / 2, height - 6))
    for step in range(5):
        v = top * step / 5
        parts.append('<text x="%d" y="%.0f" text-anchor="end">%.0f</text>' % (left - 4, y(v) + 4, v))
    parts.append('<text x="12" y="14">MB/s</text>')
    for (name, values), colour, row in zip(series, ["#1f77b4", "#d62728"], range(2)):
        points = " ".join("%.1f,%.1f" % (x(j), y(v)) for j, v in zip(jobs, values))
        parts.append('<polyline fill="none" stroke="%s" stroke-width="2" points="%s"/>' % (colour, points))
        parts.append('<text x="%d" y="%d" fill="%s">%s</text>' % (left + 10, 36 + 16 * row, colour, name))
    open(path, "w").write("\n".join(parts + ["</svg>\n"]))


def main(rounds, svg, tool, small, big, *jobs):
    rounds, jobs = int(rounds), [int(j) for j in jobs]
    names = sorted(os.path.basename(p) for p in glob.glob(os.path.join(small, "????")))
    small_bytes = sum(os.path.getsize(os.path.join(small, n)) for n in names)
    series = [("20,000 small files", []), ("one 1 GiB file", [])]
    print("  %5s  %12s  %12s" % ("jobs", "small files", "1 GiB file"))
    for j in jobs:
        a = small_bytes / median_seconds([tool, "crc", "--brief", "-j", str(j)] + names, small, rounds) / 1e6
        b = os.path.getsize(big) / median_seconds([tool, "crc", "--brief", "-j", str(j), big], None, rounds) / 1e6
        series[0][1].append(a)
        series[1][1].append(b)
        print("  %5d  %12.0f  %12.0f" % (j, a, b))
    plot(svg, jobs, series)
    print("  plot: %s" % svg)


if __name__ == "__main__":
    main(*sys.argv[1:])
