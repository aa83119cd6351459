# SPDX-License-Identifier: GPL-3.0-or-later
"""What the module's tests share: the batch tool to compare with, the example and fixture files,
and the number comparisons of printed texts."""

import csv
import io
import math
import os
import pathlib
import subprocess

import pytest

EXAMPLES = pathlib.Path(os.environ.get("QUORVANE_EXAMPLES_DIR", pathlib.Path(__file__).parents[2] / "examples"))
TEST_DATA = pathlib.Path(os.environ.get("QUORVANE_TEST_DATA_DIR", pathlib.Path(__file__).parents[1] / "data"))


@pytest.fixture(scope="session")
def batch():
    """Runs quorvane-batch with the given arguments; its completed process (text, UTF-8)."""
    program = os.environ.get("QUORVANE_BATCH")
    if not program:
        pytest.fail("QUORVANE_BATCH names no batch tool (ctest sets it)")

    def run(*arguments, check=True):
        done = subprocess.run([program, *map(str, arguments)], capture_output=True, timeout=600)
        if check and done.returncode != 0:
            pytest.fail(f"quorvane-batch {arguments} ended with {done.returncode}: {done.stderr!r}")
        return done

    return run


def csv_rows(data: bytes):
    """The records of a CSV the batch tool wrote, its header first."""
    return list(csv.reader(io.StringIO(data.decode("utf-8"), newline="")))


def rounds_to(value: float, text: str, significant: int | None = None) -> bool:
    """Whether `value` rounds to the printed `text`: within half a unit of its last digit, that of
    `significant` digits (trailing zeros may be dropped) or else of the digits after the point;
    a hair more for the rounding of the printed number's own conversion."""
    printed = float(text)
    if significant is not None:
        if printed == 0:
            return value == 0
        unit = 10.0 ** (math.floor(math.log10(abs(printed))) - significant + 1)
    else:
        mantissa, _, exponent = text.upper().partition("E")
        decimals = len(mantissa.partition(".")[2])
        unit = 10.0 ** (int(exponent or 0) - decimals)
    return abs(value - printed) <= 0.5 * unit * (1 + 1e-9) + abs(printed) * 1e-16
