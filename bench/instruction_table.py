#!/usr/bin/env python3
"""Instructions per call of each function and of its references, counted by
valgrind --tool=callgrind over the function and everything it calls
(libcrypto and libc included), with stdout on /dev/null and after a warm-up
call: two runs of INSTRUCTIONS, with 0 and with N further calls, and the
difference divided by N. Prints them with library / reference and the bound."""
import concurrent.futures
import re
import subprocess
import sys

BOUND = 1.02
ROWS = [("zsl", "snapshot_zsl"), ("common", "uncommon_preview"), ("cpp", "video_cpp"),
        ("postproc", "postprocessing"), ("fallback", "default")]

# (function, case, argument, calls, library pattern, {reference: pattern})
CASES = []
for size in (16, 4096, 96136, 1 << 20):
    CASES.append(("getCRC16", "%d B" % size, str(size), 16 if size <= 4096 else 2, "getCRC16",
                  {"byte_table": "ref::crc16_byte_table*", "boost": "ref::crc16_boost*",
                   "bitwise": "ref::crc16_bitwise*"}))
CASES.append(("generateHash", "7 digits", None, 16, "generateHash",
              {"sha1_snprintf": "ref::hash_sha1_snprintf*"}))
for row, name in ROWS:
    CASES.append(("getsize", "row " + row, name, 16, "getsize",
                  {"literal_formats": "ref::getsize_literal_formats*"}))
CASES.append(("print_time", "", None, 64, "print_time",
              {"gettimeofday_printf": "ref::print_time_printf*"}))


def collected(binary, function, impl, pattern, calls, arg):
    cmd = ["valgrind", "--tool=callgrind", "--callgrind-out-file=/dev/null",
           "--toggle-collect=" + pattern, binary, function, impl, str(calls)]
    if arg is not None:
        cmd.append(arg)
    run = subprocess.run(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    m = re.search(r"Collected : (\d+)", run.stderr)
    if run.returncode != 0 or not m:
        sys.exit("failed: %s\n%s" % (" ".join(cmd), run.stderr))
    return int(m.group(1))


def per_call(binary, function, impl, pattern, calls, arg):
    base = collected(binary, function, impl, pattern, 0, arg)
    more = collected(binary, function, impl, pattern, calls, arg)
    return (more - base) / calls


def main(binary):
    jobs = {}
    with concurrent.futures.ThreadPoolExecutor(max_workers=8) as pool:
        for function, case, arg, calls, lib_pattern, refs in CASES:
            key = (function, case, "library")
            jobs[key] = pool.submit(per_call, binary, function, "library", lib_pattern, calls, arg)
            for ref, pattern in refs.items():
                jobs[(function, case, ref)] = pool.submit(per_call, binary, function, ref, pattern, calls, arg)
        counts = {key: job.result() for key, job in jobs.items()}

    held = True
    print("%-13s %-14s %-20s %14s %14s %7s  %s" % ("function", "case", "reference", "library", "reference", "ratio", "bound"))
    for function, case, _, _, _, refs in CASES:
        lib = counts[(function, case, "library")]
        for ref in refs:
            other = counts[(function, case, ref)]
            ratio = lib / other
            ok = ratio <= BOUND
            held = held and ok
            print("%-13s %-14s %-20s %14.1f %14.1f %7.4f  %s (<= %.2f)" % (
                function, case, ref, lib, other, ratio, "holds" if ok else "DOES NOT HOLD", BOUND))
    size = 1 << 20
    print("\nper byte over %d B: library %.3f, byte_table %.3f, boost %.3f, bitwise %.3f" % ((size,) + tuple(
        counts[("getCRC16", "%d B" % size, kind)] / size for kind in ("library", "byte_table", "boost", "bitwise"))))
    print("\nall instruction bounds hold" if held else "\nsome instruction bound does not hold")


if __name__ == "__main__":
    main(sys.argv[1])
