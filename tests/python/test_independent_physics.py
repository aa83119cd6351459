# SPDX-License-Identifier: GPL-3.0-or-later
"""The module's rows against an independent many-digit evaluation of the model
(carrier_reference.py), in both statistics, at the extremes users reach: a few kelvin, 1E21
cm^-3, donors and acceptors of equal totals, a material of one's own."""

import math

import numpy
import pytest
import quorvane

from carrier_reference import reference_row

SILICON = ("1.17", "4.73", "636", "6", "0.33", "0.55")
GERMANIUM = ("0.7437", "4.774", "235", "4", "0.22", "0.29")

# name: (material keywords, donors, acceptors, statistics, temperatures in K). Where the donor and
# acceptor totals are equal the designed Boltzmann model takes the run as intrinsic, its levels
# left out: the reference of that case has none (the "Intrinsic" key).
CASES = {
    "Si Sb 1E16 B 1E10 Boltzmann": (dict(material="Si"), [("39", "1E16")], [("45", "1E10")],
                                    "boltzmann", [8, 20, 77, 300, 650, 1000]),
    "Si Sb 1E16 B 1E10 Fermi-Dirac": (dict(material="Si"), [("39", "1E16")], [("45", "1E10")],
                                      "fermi-dirac", [8, 20, 77, 300, 650, 1000]),
    "Si P 1E21 Fermi-Dirac, in the band": (dict(material="Si"), [("45", "1E21")], [],
                                           "fermi-dirac", [3, 50, 300, 900]),
    "Si equal totals Boltzmann, Intrinsic": (dict(material="Si"), [("45", "3E15")],
                                             [("45", "3E15")], "boltzmann", [100, 300, 600]),
    "Si equal totals Fermi-Dirac": (dict(material="Si"), [("45", "3E15")], [("45", "3E15")],
                                    "fermi-dirac", [100, 300, 600]),
    "Ge intrinsic Fermi-Dirac": (dict(material="Ge"), [], [], "fermi-dirac", [100, 250, 400]),
    "Ge two donors Boltzmann": (dict(material="Ge"), [("12", "5E14"), ("100", "2E15")],
                                [("10", "1E14")], "boltzmann", [4, 30, 300]),
    "Original narrow gap Fermi-Dirac": (
        dict(material="Mine", eg0="0.2", alpha="3", beta="100", mc="1", mde="0.02", mdh="0.4"),
        [("5", "1E17")], [], "fermi-dirac", [10, 300]),
}

MATERIALS = {"Si": SILICON, "Ge": GERMANIUM}


def representable(value):
    return value > 1e-300


@pytest.mark.parametrize("name", CASES)
def test_rows_match_the_many_digit_evaluation(name):
    keywords, donors, acceptors, statistics, temperatures = CASES[name]
    settings = quorvane.Settings(**keywords, donors=[("X", e, n) for e, n in donors],
                                 acceptors=[("Y", e, n) for e, n in acceptors],
                                 statistics=statistics)
    material = MATERIALS.get(keywords["material"]) or tuple(
        keywords[key] for key in ("eg0", "alpha", "beta", "mc", "mde", "mdh"))
    rows = quorvane.solve(settings, numpy.array(temperatures, dtype=float))
    numpy.testing.assert_array_equal(rows.T, temperatures)
    if name.endswith("Intrinsic"):
        donors, acceptors = [], []
    for i, T in enumerate(temperatures):
        n, p, Ef, Eg = reference_row(T, material, donors, acceptors, statistics == "fermi-dirac")
        assert math.isclose(rows.Eg[i], Eg, rel_tol=1e-13), (T, rows.Eg[i], Eg)
        assert math.isclose(rows.Ef[i], Ef, rel_tol=0, abs_tol=1e-11), (T, rows.Ef[i], Ef)
        for got, expected in ((rows.n[i], n), (rows.p[i], p)):
            # A density below the doubles' range is 0 in both; the test counts only the others.
            if not representable(expected):
                assert got < 1e-290, (T, got, expected)
                continue
            assert math.isclose(got, float(expected), rel_tol=1e-8), (T, got, expected)


def test_boltzmann_pins_a_level_the_bands_would_take_where_fermi_dirac_follows_it():
    """1E21 cm^-3 in silicon: Boltzmann's Fermi level stays at or below Ec, Fermi-Dirac's enters
    the band as the reference's does."""
    heavy = quorvane.Settings(material="Si", donors=[("P", 45, 1e21)])
    boltzmann = quorvane.solve(heavy, 300.0)
    fermi_dirac = quorvane.solve(heavy.with_(statistics="fermi-dirac"), 300.0)
    assert boltzmann.Ef[0] <= boltzmann.Eg[0]
    _, _, Ef, Eg = reference_row(300, SILICON, [("45", "1E21")], [], fermi_dirac=True)
    assert Ef > Eg
    assert math.isclose(fermi_dirac.Ef[0], Ef, abs_tol=1e-11)
