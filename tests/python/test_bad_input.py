# SPDX-License-Identifier: GPL-3.0-or-later
"""Bad input raises InputError (a ValueError) with the program's own message, KeyError for a
level or parameter that does not exist, TypeError for what is no field; nothing crashes."""

import numpy
import pytest
import quorvane

from conftest import EXAMPLES, TEST_DATA

SI = dict(material="Si", start=10, end=1000, step=10, donors=[("Sb", 39, 1e16)],
          acceptors=[("B", 45, 1e10)])


def si(**changes):
    return quorvane.Settings(**{**SI, **changes})


# name: (call in an empty folder, the message the window or the batch tool gives)
INPUT_ERRORS = {
    "Mc empty": (lambda folder: quorvane.temperature_sweep(si(material="Mine", eg0=1, alpha=1, beta=1,
                                                       mde=1, mdh=1)),
                 "Please input the number of Mc"),
    "Mc zero, solve": (lambda folder: quorvane.solve(si(mc=0), [300.0]), "Please input the number of Mc"),
    "start missing": (lambda folder: quorvane.temperature_sweep(si(start="")),
                      "Please input the number of start temperature"),
    "end below start": (lambda folder: quorvane.temperature_sweep(si(start=100, end=10)),
                        "Please input low temperature to high temperature"),
    "step too small": (lambda folder: quorvane.temperature_sweep(si(step=1e-300)),
                       "The number of increase step temperature error"),
    "too many steps": (lambda folder: quorvane.temperature_sweep(si(step=1e-5)),
                       "Too many temperature steps (at most 10000000)"),
    "density not a number": (lambda folder: quorvane.temperature_sweep(si(donors=[("Sb", 39, "1e16x")])),
                             "1e16x"),
    "doping From": (lambda folder: quorvane.doping_sweep(si(), "Nd1", start=0),
                    "Please input a positive number of From density"),
    "doping reversed": (lambda folder: quorvane.doping_sweep(si(), "Nd1", start=1e18, stop=1e14),
                        "Please input low density to high density"),
    "doping per decade": (lambda folder: quorvane.doping_sweep(si(), "Na1", per_decade=2.5),
                          "Please input a whole number of points per decade from 1 to 1000"),
    "doping temperature": (lambda folder: quorvane.doping_sweep(si(), "Nd1", temperature=-3),
                           "Please input a positive number of temperature"),
    "solve negative T": (lambda folder: quorvane.solve(si(), numpy.array([300.0, -5.0])),
                         "Temperature 1 (counted from 0) must be above 0 K and finite, not -5"),
    "solve nan T": (lambda folder: quorvane.solve(si(), [float("nan")]), "not nan"),
    "solve 2-D T": (lambda folder: quorvane.solve(si(), numpy.ones((2, 2))), "one-dimensional"),
    "data file unreadable": (lambda folder: quorvane.read_settings(folder / "absent.txt"),
                             "No such file or directory"),
    "data file cut": (lambda folder: quorvane.read_settings(TEST_DATA / "missing_end_marker.txt"),
                      "missing_end_marker.txt"),
    "data file unknown statistics": (
        lambda folder: quorvane.read_settings(TEST_DATA / "statistics_unknown.txt"), "Statistics"),
    "measurement line": (lambda folder: quorvane.read_measurement(TEST_DATA / "negative_density.csv"),
                         "negative_density.csv:3: n must be above 0 cm^-3, not -5"),
    "fit a bad measurement file": (lambda folder: quorvane.fit(si(), TEST_DATA / "negative_density.csv", ["Nd1"]),
                           "negative_density.csv:3"),
    "fit a name twice": (lambda folder: quorvane.fit(si(), EXAMPLES / "si_hall.csv", ["Nd1", "Nd1"]),
                         "Nd1"),
    "fit Hall factor": (lambda folder: quorvane.fit(si(), EXAMPLES / "si_hall.csv", ["Nd1"], hall_factor=0),
                        "Hall factor"),
    "unknown statistics": (lambda folder: si(statistics="maxwell"), "boltzmann or fermi-dirac"),
    "unknown model choice": (lambda folder: si(models={"statistics": "maxwell"}),
                             'unknown statistics "maxwell" (boltzmann or fermi-dirac)'),
    "unsavable file": (lambda folder: si().write(folder), "Cannot save"),
    "text the file cannot hold": (lambda folder: si().with_(material="Si\u2603").write(folder / "never.txt"), "\u2603"),
}


@pytest.mark.parametrize("name", INPUT_ERRORS)
def test_bad_input_raises_input_error_with_the_program_message(name, tmp_path):
    call, message = INPUT_ERRORS[name]
    with pytest.raises(quorvane.InputError) as raised:
        call(tmp_path)
    assert isinstance(raised.value, ValueError)
    assert message in str(raised.value)
    assert list(tmp_path.iterdir()) == [], "a refused save leaves nothing behind"


KEY_ERRORS = {
    "doping level beyond the table": (lambda: quorvane.doping_sweep(si(), "Nd2"),
                                      "There is no level Nd2 to sweep: the donor table has 1 row"),
    "doping level of an empty table": (lambda: quorvane.doping_sweep(si(acceptors=[]), "Na1"),
                                       "the acceptor table is empty"),
    "doping level no name": (lambda: quorvane.doping_sweep(si(), "Nd0"), 'unknown level "Nd0"'),
    "fit parameter beyond the table": (lambda: quorvane.fit(si(), EXAMPLES / "si_hall.csv", ["dEa2"]),
                                       "There is no level for dEa2: the acceptor table has 1 row"),
    "fit parameter no name": (lambda: quorvane.fit(si(), EXAMPLES / "si_hall.csv", ["Nd1", "Ed1"]),
                              'unknown parameter "Ed1"'),
    "model option no name": (lambda: si(models={"gravity": "newton"}),
                             'unknown model option "gravity" (statistics'),
}


@pytest.mark.parametrize("name", KEY_ERRORS)
def test_unknown_level_or_parameter_raises_key_error(name):
    call, message = KEY_ERRORS[name]
    with pytest.raises(KeyError) as raised:
        call()
    assert message in str(raised.value)


TYPE_ERRORS = {
    "no such field": lambda: quorvane.Settings(temperature=300),
    "a bool is no number": lambda: quorvane.Settings(start=True),
    "a list is no number": lambda: quorvane.Settings(end=[1]),
    "a level of two fields": lambda: quorvane.Settings(donors=[("Sb", 39)]),
    "levels as a text": lambda: quorvane.Settings(donors="Sb"),
    "element as a number": lambda: quorvane.Settings(donors=[(1, 39, 1e16)]),
    "doping start a list": lambda: quorvane.doping_sweep(si(), "Nd1", start=[1e14]),
    "models a list": lambda: quorvane.Settings(models=[("statistics", "boltzmann")]),
}


@pytest.mark.parametrize("name", TYPE_ERRORS)
def test_what_is_no_field_raises_type_error(name):
    with pytest.raises(TypeError):
        TYPE_ERRORS[name]()


def test_a_failed_save_keeps_the_old_file(tmp_path):
    target = tmp_path / "kept.txt"
    target.write_bytes(b"old")
    with pytest.raises(quorvane.InputError):
        si(start="").write(target)
    assert target.read_bytes() == b"old"
    assert [path.name for path in tmp_path.iterdir()] == ["kept.txt"]
