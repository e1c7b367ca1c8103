#!/usr/bin/env python3
"""Sets a bench's medians beside its outside references'.

Usage: ref_compare.py REF_LINES RUN.json...
REF_LINES holds one line per reference run: "<benchmark> <tool> <value> <unit>", unit "s" for a time or
"Mpix/s" for a rate; each RUN.json is one repetition of the bench. The best tool of a benchmark is the
reference; the ratio is our time over its time (below 1: we are faster).
"""
import json
import statistics
import sys
from collections import defaultdict

SECONDS = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}


def base_name(name):
    """The name without the options the library appends ("/iterations:1", "/real_time", ...)."""
    return "/".join(p for p in name.split("/") if ":" not in p and p not in ("real_time", "manual_time"))


def our_values(paths):
    """Benchmark name -> (median seconds, median Mpix/s or None)."""
    times, rates = defaultdict(list), defaultdict(list)
    for path in paths:
        with open(path) as f:
            for b in json.load(f)["benchmarks"]:
                if b.get("run_type") == "aggregate" or b.get("error_occurred"):
                    continue
                name = base_name(b.get("run_name", b["name"]))
                times[name].append(b["real_time"] * SECONDS[b.get("time_unit", "ns")])
                if "Mpixels/s" in b:
                    rates[name].append(b["Mpixels/s"])
    return {n: (statistics.median(t), statistics.median(rates[n]) if rates[n] else None) for n, t in times.items()}


def main():
    refs = defaultdict(list)
    with open(sys.argv[1]) as f:
        for line in f:
            parts = line.split()
            if len(parts) != 4:
                continue
            name, tool, value, unit = parts
            refs[(name, tool, unit)].append(float(value))
    ours = our_values(sys.argv[2:])
    best = {}
    for (name, tool, unit), values in refs.items():
        value = statistics.median(values)
        # As a time over the same work: a rate turns into the time per Mpix.
        seconds = value if unit == "s" else 1.0 / value
        if name not in best or seconds < best[name][1]:
            best[name] = (tool, seconds, unit, len(values))
    print(f"{'benchmark':<44}{'reference':>10}{'runs':>6}{'ours':>12}{'ref':>12}{'ours/ref time':>15}")
    status = 0
    for name, (tool, seconds, unit, runs) in sorted(best.items()):
        if name not in ours:
            print(f"{name:<44}{tool:>10}{runs:>6}{'-':>12}{'-':>12}{'missing':>15}")
            status = 1
            continue
        time, rate = ours[name]
        if unit == "s":
            mine, theirs, ratio = f"{time:.3f} s", f"{seconds:.3f} s", time / seconds
        elif rate:
            mine, theirs, ratio = f"{rate:.1f} Mp/s", f"{1 / seconds:.1f} Mp/s", (1 / rate) / seconds
        else:
            print(f"{name:<44}{tool:>10}{runs:>6}{'no rate':>12}")
            status = 1
            continue
        print(f"{name:<44}{tool:>10}{runs:>6}{mine:>12}{theirs:>12}{ratio:>15.2f}")
    return status


if __name__ == "__main__":
    sys.exit(main())
