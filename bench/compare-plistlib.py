#!/usr/bin/env python3
"""Sets ks_bench's decoding of the 1,000-icon home-screen layout beside python's
standard plistlib decoding the same bytes.

    cmake --preset release && cmake --build --preset release
    bench/compare-plistlib.py [--bench build/release/bench/ks_bench] [--fixture FILE]

Without --fixture, ks_bench writes the layout (--write-fixture) to a temporary file.
"""

import argparse
import json
import os
import plistlib
import subprocess
import sys
import tempfile
import timeit

BENCHMARK = "BM_DecodeHomeScreenLayout"
UNITS = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}


def plistlib_seconds(data, repeats=7):
    """The fastest of `repeats` runs, per decode."""
    loops, _ = timeit.Timer(lambda: plistlib.loads(data)).autorange()
    runs = timeit.repeat(lambda: plistlib.loads(data), number=loops, repeat=repeats)
    return min(runs) / loops


def ks_bench_seconds(bench):
    result = subprocess.run(
        [bench, "--benchmark_filter=^" + BENCHMARK + "$", "--benchmark_repetitions=5",
         "--benchmark_report_aggregates_only=true", "--benchmark_format=json"],
        check=True, capture_output=True, text=True)
    for entry in json.loads(result.stdout)["benchmarks"]:
        if entry.get("aggregate_name") == "median":
            return entry["real_time"] * UNITS[entry["time_unit"]]
    raise SystemExit("ks_bench reported no median for " + BENCHMARK)


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--bench", default=os.path.join(root, "build", "release", "bench", "ks_bench"))
    parser.add_argument("--fixture", help="a layout file to use instead of asking ks_bench for one")
    arguments = parser.parse_args()

    with tempfile.TemporaryDirectory() as folder:
        fixture = arguments.fixture
        if not fixture:
            fixture = os.path.join(folder, "IconState.plist")
            subprocess.run([arguments.bench, "--write-fixture", fixture], check=True)
        with open(fixture, "rb") as f:
            data = f.read()

    python = plistlib_seconds(data)
    ours = ks_bench_seconds(arguments.bench)
    print(f"file:     {len(data)} bytes")
    print(f"plistlib: {python * 1e6:9.1f} us per decode (python {sys.version.split()[0]})")
    print(f"ks_bench: {ours * 1e6:9.1f} us per decode (median of 5)")
    print(f"ratio:    {python / ours:9.1f}x")


if __name__ == "__main__":
    main()
