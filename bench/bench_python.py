#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The Python module against the C++ core's own time for the same work, in the same run:
a 1,000,000-temperature sweep (bench_solver's BM_Sweep1M_Rows), a 601-point doping sweep
(bench_doping_sweep's BM_DopingSweep_Rows) and the README's fit of examples/si_hall.csv
(bench_fit's BM_FitExample). Each side is timed in turns, several rounds, and the best time of
each is kept, so that a machine busy with other work disturbs both alike. Prints each time and
the ratio Python / C++; the goal is at most 1.2.

Usage: bench/bench_python.py [BUILD_DIR] [ROUNDS]   (after bash tools/build.sh)
"""

import json
import os
import pathlib
import subprocess
import sys
import time

TOP = pathlib.Path(__file__).resolve().parents[1]
BUILD = pathlib.Path(sys.argv[1]).resolve() if len(sys.argv) > 1 else TOP / "build"
ROUNDS = int(sys.argv[2]) if len(sys.argv) > 2 else 5
sys.path.insert(0, str(BUILD / "python"))

import quorvane  # noqa: E402

EXAMPLES = TOP / "examples"


def defult(step):
    """The "defult" example's settings, as tests/testing/settings_builder.cpp has them."""
    return quorvane.Settings(material="Si", start=10, end=1000, step=step,
                             donors=[("Sb", "39", "1E16")], acceptors=[("B", "45", "10000000000")])


SWEEP = defult("0.00099")
DOPING = defult("1").with_(donors=[("P", "45", "1E16")], acceptors=[("B", "45", "1E15")])
FIT_START = quorvane.read_settings(EXAMPLES / "si_default.txt")
MEASURED = quorvane.read_measurement(EXAMPLES / "si_hall.csv")

WORK = [
    # name, C++ program, its benchmark, the same work from Python, repeats per timing
    ("sweep of 1,000,000 temperatures", "bench_solver", "BM_Sweep1M_Rows",
     lambda: quorvane.temperature_sweep(SWEEP), 1),
    ("doping sweep of 601 points", "bench_doping_sweep", "BM_DopingSweep_Rows",
     lambda: quorvane.doping_sweep(DOPING, "Nd1", "1e14", "1e20", "100", "300"), 200),
    ("fit of examples/si_hall.csv", "bench_fit", "BM_FitExample",
     lambda: quorvane.fit(FIT_START, MEASURED, ["Nd1", "dEd1", "Na1"]), 10),
]


def cpp_seconds(program, benchmark):
    """The benchmark's real time per iteration, s."""
    done = subprocess.run([str(BUILD / "bench" / program), f"--benchmark_filter=^{benchmark}(/|$)",
                           "--benchmark_format=json", "--benchmark_min_time=0.5"],
                          capture_output=True, text=True, check=True)
    runs = [run for run in json.loads(done.stdout)["benchmarks"] if run["name"].startswith(benchmark)]
    scale = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}[runs[0]["time_unit"]]
    return runs[0]["real_time"] * scale


def python_seconds(work, repeats):
    work()  # once before timing, as a benchmark warms up
    start = time.perf_counter()
    for _ in range(repeats):
        work()
    return (time.perf_counter() - start) / repeats


def main():
    print(f"load: {os.getloadavg()[0]:.1f} {os.getloadavg()[1]:.1f} {os.getloadavg()[2]:.1f} "
          f"on {os.cpu_count()} hardware threads; {ROUNDS} rounds, the best of each side")
    worst = 0.0
    for name, program, benchmark, work, repeats in WORK:
        cpp = python = float("inf")
        for _ in range(ROUNDS):
            cpp = min(cpp, cpp_seconds(program, benchmark))
            python = min(python, python_seconds(work, repeats))
        ratio = python / cpp
        worst = max(worst, ratio)
        print(f"{name:34s} C++ {cpp * 1000:9.3f} ms   Python {python * 1000:9.3f} ms   "
              f"ratio {ratio:5.2f}  ({program} {benchmark})")
    print(f"largest ratio {worst:.2f} (goal: at most 1.2)")


if __name__ == "__main__":
    main()
