# SPDX-License-Identifier: GPL-3.0-or-later
"""Ctrl+C in the middle of a long calculation: SIGINT to an interpreter running it ends the call
with KeyboardInterrupt soon after, however long the rest would take. Each calculation is made
long on any machine by its size (thousands of levels in Fermi-Dirac statistics: milliseconds a
row, minutes of work on 64 cores), not by timing. A doping point of 200,000 levels in the cold
takes seconds on its own: the stop must reach inside it."""

import os
import signal
import subprocess
import sys
import time

import pytest

# Each child prints "started" just before the call and then, on KeyboardInterrupt, the
# monotonic time it caught it; anything else it prints is a fault.
SETUP = """
import sys, time
import quorvane
levels = lambda count, energy: [("X", energy + i % 7, 1e12 * (1 + i % 5)) for i in range(count)]
heavy = quorvane.Settings(material="Si", start=1, end=1000, step=0.001, donors=levels(2000, 40),
                          acceptors=levels(2000, 50), statistics="fermi-dirac")
many = heavy.with_(donors=levels(100000, 40), acceptors=levels(100000, 50))
"""
CALLS = {
    "temperature sweep": "quorvane.temperature_sweep(heavy)",
    "temperatures": "quorvane.solve(heavy, [300.0] * 1000000)",
    # Few points of very many levels, each a quarter of a second's work on its own.
    "doping sweep": "quorvane.doping_sweep(many, 'Nd1', start=1e14, stop=1e16, per_decade=100)",
    # At 0.5 K each balance is also summed as logarithms: a point takes a second on its own,
    # several on a loaded machine, and each thread is inside one when Ctrl+C comes.
    "cold doping sweep": "quorvane.doping_sweep(many, 'Nd1', start=1e14, stop=1e16, "
                         "per_decade=100, temperature=0.5)",
    "fit": "quorvane.fit(heavy, measured, ['Nd1', 'dEd1', 'Na1', 'dEa1', 'rH'])",
}
MEASUREMENT = """
import pathlib, tempfile
folder = tempfile.mkdtemp()
path = pathlib.Path(folder) / "hall.csv"
path.write_text("T,n\\n" + "".join(f"{40 + 10 * i},{1e13 * (1 + i)}\\n" for i in range(40)))
measured = quorvane.read_measurement(path)
"""
# The handler runs when the module sees the signal (it looks every 50 ms), and prints then; on
# KeyboardInterrupt the child prints the monotonic time it caught it.
CHILD = """
import signal
def seen(number, frame):
    print("seen", time.monotonic(), flush=True)
    raise KeyboardInterrupt
signal.signal(signal.SIGINT, seen)
print("started", flush=True)
try:
    {call}
    print("finished", flush=True)
except KeyboardInterrupt:
    print("interrupted", time.monotonic(), flush=True)
"""
# Generous, for a loaded machine: the module looks for signals every 50 ms and the core stops
# within a row or a model evaluation.
STOP_BOUND_SECONDS = 5.0
# From the signal seen to KeyboardInterrupt, where a row is long: the core stops within one
# evaluation of the charges (milliseconds). Generous for a loaded machine beside the 0.2 s
# promised, yet below the second that finishing the points in progress takes.
INSIDE_A_ROW_BOUND_SECONDS = 0.5


@pytest.mark.parametrize("name", CALLS)
def test_sigint_ends_a_long_call_with_keyboard_interrupt(name):
    script = SETUP + (MEASUREMENT if name == "fit" else "") + CHILD.format(call=CALLS[name])
    child = subprocess.Popen([sys.executable, "-c", script], stdout=subprocess.PIPE,
                             stderr=subprocess.PIPE, text=True)
    try:
        assert child.stdout.readline().strip() == "started", child.stderr.read()
        # Into the call (the GIL released, the core solving), then Ctrl+C.
        time.sleep(1.0 if name == "cold doping sweep" else 0.3)
        sent = time.monotonic()
        os.kill(child.pid, signal.SIGINT)
        output, errors = child.communicate(timeout=60)
    finally:
        if child.poll() is None:
            child.kill()
            child.wait()
    words = output.split()
    assert words[:1] == ["seen"] and words[2:3] == ["interrupted"], (output, errors)
    seen, caught = float(words[1]), float(words[3])
    latency = caught - sent
    print(f"{name}: KeyboardInterrupt {latency * 1000:.0f} ms after SIGINT, "
          f"{(caught - seen) * 1000:.0f} ms after the module saw it")
    assert 0 <= latency < STOP_BOUND_SECONDS
    if name.endswith("doping sweep"):
        assert 0 <= caught - seen < INSIDE_A_ROW_BOUND_SECONDS
    assert child.returncode == 0, errors


# While the main thread's call computes, another thread runs Python and calls the module: it
# ends a short call of its own and then stops the long one. A call holding the GIL would leave
# it waiting for the long call's end, minutes away.
ANOTHER_THREAD = """
import os, signal, threading
entering = threading.Event()
long_call_ended = False

def meanwhile():
    entering.wait()
    quorvane.solve(heavy.with_(donors=levels(2, 40), acceptors=levels(2, 50)), [300.0])
    print("meanwhile", "during" if not long_call_ended else "after", flush=True)
    os.kill(os.getpid(), signal.SIGINT)

threading.Thread(target=meanwhile, daemon=True).start()
entering.set()
try:
    quorvane.temperature_sweep(heavy)
except KeyboardInterrupt:
    print("interrupted", flush=True)
long_call_ended = True
"""


def test_another_thread_runs_python_while_a_call_computes():
    try:
        child = subprocess.run([sys.executable, "-c", SETUP + ANOTHER_THREAD],
                               capture_output=True, text=True, timeout=120)
    except subprocess.TimeoutExpired:
        pytest.fail("the other thread never ran while the call computed")
    assert child.stdout.split() == ["meanwhile", "during", "interrupted"], child.stderr
