# SPDX-License-Identifier: GPL-3.0-or-later
"""The module's numbers against the batch tool's texts for the same files: the rows of both
sweeps in both statistics and a fit, each unrounded array rounding to what the tool prints."""

import math

import numpy
import pytest
import quorvane

from conftest import EXAMPLES, TEST_DATA, csv_rows, rounds_to

FILES = [
    EXAMPLES / "si_default.txt",
    EXAMPLES / "ge_intrinsic.txt",
    TEST_DATA / "six_donors.txt",
    TEST_DATA / "si_donor45_300K.txt",
    TEST_DATA / "no_impurities.txt",
]
STATISTICS = ["boltzmann", "fermi-dirac"]


def assert_rows_round_to(rows, records, intrinsic_allowed=True):
    """Each row's T, n, p, Ef and Eg round to the record's five texts."""
    assert len(rows) == len(records)
    for row, record in enumerate(records):
        temperature, electrons, holes, fermi, gap = record
        # T has 10 significant digits, 15 in an intrinsic run.
        assert rounds_to(rows.T[row], temperature, 15 if intrinsic_allowed else 10) or rounds_to(
            rows.T[row], temperature, 10), (row, rows.T[row], temperature)
        assert rounds_to(rows.n[row], electrons), (row, rows.n[row], electrons)
        assert rounds_to(rows.p[row], holes), (row, rows.p[row], holes)
        assert rounds_to(rows.Ef[row], fermi), (row, rows.Ef[row], fermi)
        assert rounds_to(rows.Eg[row], gap), (row, rows.Eg[row], gap)


@pytest.mark.parametrize("statistics", STATISTICS)
@pytest.mark.parametrize("path", FILES, ids=lambda path: path.name)
def test_temperature_sweep_rounds_to_the_batch_rows(batch, path, statistics):
    printed = csv_rows(batch("--format", "csv", "--statistics", statistics, path).stdout)
    assert printed[0][0] == "Temperature[K]"
    settings = quorvane.read_settings(path).with_(statistics=statistics)
    rows = quorvane.temperature_sweep(settings)

    assert_rows_round_to(rows, printed[1:])
    for column in (rows.T, rows.n, rows.p, rows.Ef, rows.Eg):
        assert column.dtype == numpy.float64 and column.shape == (len(printed) - 1,)
    # Unrounded: the module gives the doubles, not the texts read back.
    assert any(rows.n[i] != float(record[1]) for i, record in enumerate(printed[1:]))


@pytest.mark.parametrize("statistics", STATISTICS)
@pytest.mark.parametrize("path", FILES[:2], ids=lambda path: path.name)
def test_solve_at_the_sweep_temperatures_gives_the_sweep_rows(path, statistics):
    settings = quorvane.read_settings(path).with_(statistics=statistics)
    swept = quorvane.temperature_sweep(settings)
    reversed_temperatures = swept.T[::-1].copy()
    solved = quorvane.solve(settings, reversed_temperatures)
    numpy.testing.assert_array_equal(solved.table, swept.table[::-1])
    assert solved.conduction_type == swept.conduction_type


CONDUCTION_TYPES = [("si_default.txt", "n-type"), ("ge_intrinsic.txt", "Intrinsic")]


@pytest.mark.parametrize("name, expected", CONDUCTION_TYPES)
def test_conduction_type_is_the_data_file_type(batch, tmp_path, name, expected):
    written = tmp_path / "written.txt"
    batch("-o", written, EXAMPLES / name)
    assert f"Type: {expected}\r\n".encode() in written.read_bytes()
    assert quorvane.temperature_sweep(quorvane.read_settings(EXAMPLES / name)).conduction_type == expected


@pytest.mark.parametrize("statistics", STATISTICS)
@pytest.mark.parametrize("level, start, stop, per_decade", [
    ("Nd1", "1e14", "1e20", 10),
    ("Na1", "1e12", "3.5e18", 7),
])
def test_doping_sweep_rounds_to_the_batch_rows(batch, statistics, level, start, stop, per_decade):
    path = EXAMPLES / "si_default.txt"
    printed = csv_rows(batch("--sweep", f"{level}={start}:{stop}:{per_decade}", "--temperature", "300",
                             "--format", "csv", "--statistics", statistics, path).stdout)
    assert printed[0][0] == f"{level}[cm^-3]"
    settings = quorvane.read_settings(path).with_(statistics=statistics)
    rows = quorvane.doping_sweep(settings, level=level, start=start, stop=stop, per_decade=per_decade,
                                 temperature=300)
    # Each density is the number its printed text reads back as, exactly.
    numpy.testing.assert_array_equal(rows.density, [float(record[0]) for record in printed[1:]])
    assert_rows_round_to(rows, [record[1:] for record in printed[1:]])
    assert rows.level == level


def test_boltzmann_validity_names_the_ranges_the_batch_tool_names(batch):
    heavy = TEST_DATA / "six_donors.txt"
    settings = quorvane.read_settings(heavy)
    message = batch("--format", "csv", heavy).stderr.decode()
    rows = quorvane.temperature_sweep(settings)
    ranges = ", ".join(f"{first:.10g}–{last:.10g} K" if first != last else f"{first:.10g} K"
                       for first, last in rows.validity)
    if rows.validity:
        assert f"for T = {ranges} (" in message
    else:
        assert "not valid" not in message
    assert quorvane.temperature_sweep(settings.with_(statistics="fermi-dirac")).validity == []


def test_doping_validity_is_where_the_batch_tool_says(batch):
    path = EXAMPLES / "si_default.txt"
    message = batch("--sweep", "Nd1=1e14:1e20:10", "--temperature", "300", "--format", "csv",
                    path).stderr.decode()
    rows = quorvane.doping_sweep(quorvane.read_settings(path), "Nd1", 1e14, 1e20, 10, 300)
    assert rows.validity, "silicon at 1E20 cm^-3 leaves Boltzmann validity"
    first, last = rows.validity[0]
    assert f"Nd1 = {first:.15G}".replace("E+", "E") in message
    assert last == rows.density[-1]


@pytest.mark.parametrize("statistics", STATISTICS)
def test_fit_gives_the_batch_tool_values(batch, statistics):
    measured = EXAMPLES / "si_hall.csv"
    start = EXAMPLES / "si_default.txt"
    done = batch("--fit", measured, "--vary", "Nd1,dEd1,Na1", "--statistics", statistics, start)
    printed = csv_rows(done.stdout)
    assert printed[0] == ["parameter", "value", "standard_error"]
    summary = done.stderr.decode()

    result = quorvane.fit(quorvane.read_settings(start).with_(statistics=statistics),
                          quorvane.read_measurement(measured), vary=["Nd1", "dEd1", "Na1"])
    assert result.converged, result.reason
    assert list(result.values) == [record[0] for record in printed[1:]]
    for name, value, error in printed[1:]:
        assert rounds_to(result.values[name], value, 10), (name, result.values[name], value)
        assert rounds_to(result.errors[name], error, 10), (name, result.errors[name], error)
    assert f"chi^2/dof = {result.chi2_per_dof:.4g}" in summary
    assert f", {result.iterations} iterations, {result.points} points" in summary
    assert result.weighted == ("weighted by the sigmas" in summary)
    correlation = result.correlation
    assert correlation.shape == (3, 3)
    numpy.testing.assert_allclose(numpy.diag(correlation), 1.0)
    numpy.testing.assert_allclose(correlation, correlation.T)


def test_fit_accepts_the_measurement_path_and_gives_settings_to_apply():
    start = quorvane.read_settings(EXAMPLES / "si_default.txt")
    result = quorvane.fit(start, EXAMPLES / "si_hall.csv", vary=["Nd1", "dEd1", "Na1"])
    fitted = result.fitted_settings()
    element, energy, density = fitted.donors[0]
    assert element == start.donors[0][0]
    # Four significant digits, as the window's Apply writes them.
    assert math.isclose(float(energy), result.values["dEd1"], rel_tol=5e-4)
    assert math.isclose(float(density), result.values["Nd1"], rel_tol=5e-4)
    assert len(energy.replace(".", "")) <= 4 and "E" in density
    assert fitted.with_(donors=start.donors, acceptors=start.acceptors) == start
