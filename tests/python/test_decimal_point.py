# SPDX-License-Identifier: GPL-3.0-or-later
"""Texts given to the module take a decimal point whatever the locale: a script under a German
locale (LC_ALL=de_DE.UTF-8, which tools/setup.sh makes, taken up by locale.setlocale as a
program that follows its user's locale does) gets the rows, texts and files a script under the C
locale gets, and a decimal comma is refused there too."""

import json
import os
import subprocess
import sys

import pytest

from conftest import EXAMPLES

PRELUDE = """
import pathlib, tempfile
import quorvane
EXAMPLES = pathlib.Path(EXAMPLES_DIR)
SI = quorvane.Settings(material="Si", start=10, end=20, step=1, donors=[("P", "45", "1E16")],
                       acceptors=[("B", "45", "1E15")])


def outcome(call):  # the call's value, or what it raised
    try:
        return eval(call)
    except Exception as error:
        return f"{type(error).__name__}: {error}"


def written(settings):
    with tempfile.TemporaryDirectory() as folder:
        path = pathlib.Path(folder) / "settings.txt"
        settings.write(path)
        return path.read_bytes().hex()
"""

# name: an expression of the module's texts and results, the same under every locale
CALLS = {
    "fields' texts with a point": "SI.with_(step='0.5', eg0='1.17').step",
    "numbers become texts with a point": "[quorvane.Settings(step=0.5).step, "
                                         "quorvane.Settings(eg0=1.17).eg0, "
                                         "quorvane.Settings(donors=[('P', 45.5, 1.5e16)]).donors]",
    "sweep of texts with a point": "quorvane.temperature_sweep(SI.with_(start='10.5', step='0.25', "
                                   "donors=[('P', '45.5', '1.5E16')])).table.tolist()",
    "temperatures as numbers": "quorvane.solve(SI.with_(eg0='1.17'), [0.5, 300.25]).table.tolist()",
    "doping sweep of texts with a point": "quorvane.doping_sweep(SI, 'Nd1', '1.5e14', '2.5e15', '10', "
                                          "'300.5').table.tolist()",
    "doping sweep of numbers": "quorvane.doping_sweep(SI, 'Na1', 1.5e14, 2.5e15, 10, 300.5).density.tolist()",
    "measurement": "quorvane.read_measurement(EXAMPLES / 'si_hall.csv').n.tolist()",
    "fitted settings": "quorvane.fit(quorvane.read_settings(EXAMPLES / 'si_default.txt'), "
                       "EXAMPLES / 'si_hall.csv', ['Nd1', 'dEd1', 'Na1']).fitted_settings().donors",
    "written file": "written(SI.with_(step=0.5, donors=[('P', 45.5, 1.5e16)]))",
    "a decimal comma refused": "quorvane.temperature_sweep(SI.with_(step='0,5'))",
}
# name: what the call gives, where a text shows the point
EXPECTED = {
    "fields' texts with a point": "0.5",
    "numbers become texts with a point": ["0.5", "1.17", [["P", "45.5", "1.5E16"]]],
    "a decimal comma refused": "InputError: '0,5' is not a valid floating point value",
}

GERMAN = "de_DE.UTF-8"
CHILD = f"EXAMPLES_DIR = {str(EXAMPLES)!r}\n" + PRELUDE + f"""
import json, locale
locale.setlocale(locale.LC_ALL, "")
print(json.dumps([locale.localeconv()["decimal_point"],
                  {{name: outcome(call) for name, call in {CALLS!r}.items()}}]))
"""


def as_json(value):
    """The value as the child's JSON gives it back: tuples as lists."""
    return json.loads(json.dumps(value))


@pytest.fixture(scope="module")
def under_german_locale():
    """Each call's value in a child under the German locale."""
    done = subprocess.run([sys.executable, "-c", CHILD], capture_output=True, text=True,
                          env={**os.environ, "LC_ALL": GERMAN}, timeout=600)
    assert done.returncode == 0, f"is {GERMAN} there? tools/setup.sh makes it: {done.stderr}"
    decimal_point, values = json.loads(done.stdout)
    assert decimal_point == ",", f"{GERMAN} has no decimal comma here"
    return values


@pytest.mark.parametrize("name", CALLS)
def test_a_german_locale_takes_and_gives_a_decimal_point(under_german_locale, name):
    here = {"EXAMPLES_DIR": str(EXAMPLES)}
    exec(PRELUDE, here)
    expected = as_json(here["outcome"](CALLS[name]))
    if name in EXPECTED:
        assert expected == EXPECTED[name]
    assert under_german_locale[name] == expected
