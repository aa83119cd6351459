# SPDX-License-Identifier: GPL-3.0-or-later
"""The threads the module computes on: scripts' threads computing at once each get their own
rows, and a process forked from one that has computed (multiprocessing's default on Linux)
computes too, though the parent's threads are not in it: the work thread kept between calls is
the parent's, and a child that waited for it hung."""

import multiprocessing
import subprocess
import sys
import threading

import numpy
import pytest

import quorvane

SI = quorvane.Settings(material="Si", start=10, end=1000, step=1,
                       donors=[("P", "45", "1E16")], acceptors=[("B", "45", "1E15")])


def sweep(temperature):
    return quorvane.doping_sweep(SI, "Nd1", "1e14", "1e20", "10", str(temperature))


def test_threads_computing_at_once_each_get_their_rows():
    temperatures = [50, 100, 200, 300, 400, 500, 600, 700]
    expected = {t: sweep(t).n for t in temperatures}
    results = {t: [] for t in temperatures}
    start = threading.Barrier(len(temperatures))

    def work(temperature):
        start.wait()
        for _ in range(20):
            results[temperature].append(sweep(temperature).n)

    threads = [threading.Thread(target=work, args=(t,)) for t in temperatures]
    for thread in threads:
        thread.start()
    for thread in threads:
        thread.join(timeout=300)
        assert not thread.is_alive(), "a call never ended"
    for temperature in temperatures:
        assert len(results[temperature]) == 20
        for n in results[temperature]:
            numpy.testing.assert_array_equal(n, expected[temperature])


def rows_in_child(_):
    return sweep(300).n.tolist()


def test_a_forked_process_computes():
    expected = sweep(300).n.tolist()  # the parent has computed before it forks
    with multiprocessing.get_context("fork").Pool(2) as pool:
        assert pool.map_async(rows_in_child, range(4)).get(timeout=300) == [expected] * 4


# A fresh interpreter, numpy not yet imported: the first calls, made at once, each look for
# numpy's arrays. Looked up by the first of them while the others wait holding the GIL, that
# hung them all.
FIRST_CALLS = """
import threading
import quorvane
si = quorvane.Settings(material="Si", donors=[("P", "45", "1E16")])
start = threading.Barrier(8)
rows = []

def first_call():
    start.wait()
    rows.append(quorvane.solve(si, [300.0]).n.tolist())

threads = [threading.Thread(target=first_call, ) for _ in range(8)]
for thread in threads:
    thread.start()
for thread in threads:
    thread.join()
print(len(rows), len(set(map(tuple, rows))), flush=True)
"""


def test_a_fresh_interpreters_first_calls_at_once_all_end():
    try:
        child = subprocess.run([sys.executable, "-c", FIRST_CALLS], capture_output=True,
                               text=True, timeout=120)
    except subprocess.TimeoutExpired:
        pytest.fail("the first calls never ended")
    assert child.stdout.split() == ["8", "1"], child.stderr
