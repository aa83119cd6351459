#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Draws the README's pictures of the published silicon models from quorvane-batch's output.

  /usr/bin/python3 tools/model_plots.py [--batch build/src/quorvane-batch] [--out docs]

docs/si_intrinsic_density.png: the intrinsic density of silicon against T, the designed model
and the published densities of states with Passler's gap, beside the fit of Misiakos and
Tsamakis, J. Appl. Phys. 74, 3293 (1993): ni = 5.29e19 (T/300)^2.54 exp(-6726/T) cm^-3.
docs/si_ionized_fraction.png: the ionized fraction of P, As and B at 300 K against their
density, constant energies (the designed model) against Altermatt et al. (2006), both in
Fermi-Dirac statistics with Green's (1990) states.
"""

import argparse
import csv
import io
import pathlib
import subprocess
import tempfile

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402

ROOT = pathlib.Path(__file__).resolve().parent.parent
EXAMPLE = ROOT / "examples" / "si_default.txt"


def data_file(start, end, step, donors=(), acceptors=()):
    """A data file of the Si preset (its constants' lines taken from the example), CR LF."""
    constants = EXAMPLE.read_bytes().split(b"\r\n")[5:11]
    lines = [b"-------Calculation Data-------", b"Material: Si",
             b"Start Temperature[K]: %g" % start, b"End Temperature[K]: %g" % end,
             b"Step Temperature[K]: %g" % step, *constants, b"------------Donor------------"]
    for element, energy, density in donors:
        lines += [b"Donor: " + element.encode(), b"dEd[meV]: %s" % energy.encode(),
                  b"Nd[cm^-3]: %s" % density.encode()]
    lines.append(b"----------Acceptor----------")
    for element, energy, density in acceptors:
        lines += [b"Acceptor: " + element.encode(), b"dEa[meV]: %s" % energy.encode(),
                  b"Na[cm^-3]: %s" % density.encode()]
    lines.append(b"-----------Data end-----------")
    return b"\r\n".join(lines) + b"\r\n"


def batch_csv(batch, settings, *arguments):
    """The CSV rows of a quorvane-batch run of `settings`, as lists of floats."""
    with tempfile.TemporaryDirectory() as folder:
        path = pathlib.Path(folder) / "settings.txt"
        path.write_bytes(settings)
        done = subprocess.run([str(batch), "--format", "csv", *arguments, str(path)],
                              check=True, capture_output=True)
    rows = list(csv.reader(io.StringIO(done.stdout.decode())))
    return [[float(field) for field in row] for row in rows[1:]]


def models(*choices):
    return [argument for choice in choices for argument in ("--model", choice)]


def misiakos_tsamakis(T):
    return 5.29e19 * (T / 300) ** 2.54 * 2.718281828459045 ** (-6726 / T)


def intrinsic_density(batch, out):
    settings = data_file(77, 500, 1)
    curves = [
        ("designed (Varshni gap, Mc, mde, mdh)", []),
        ("Couderc 2014 states, P\u00e4ssler 2002 gap", models("dos=couderc2014", "gap=passler2002")),
        ("Green 1990 states, P\u00e4ssler 2002 gap", models("dos=green1990", "gap=passler2002")),
        ("Green 1990 parametrisation, P\u00e4ssler 2002 gap",
         models("dos=green1990-param", "gap=passler2002")),
    ]
    figure, (density_axes, ratio_axes) = plt.subplots(
        2, 1, figsize=(7, 7.5), sharex=True, gridspec_kw={"height_ratios": [2, 1]})
    temperatures = None
    for label, arguments in curves:
        rows = batch_csv(batch, settings, *arguments)
        temperatures = [row[0] for row in rows]
        densities = [row[1] for row in rows]
        density_axes.semilogy(temperatures, densities, label=label)
        ratio_axes.plot(temperatures, [n / misiakos_tsamakis(T)
                                       for T, n in zip(temperatures, densities)])
    density_axes.semilogy(temperatures, [misiakos_tsamakis(T) for T in temperatures], "k--",
                          label="Misiakos & Tsamakis 1993 fit")
    ratio_axes.axhline(1, color="k", linestyle="--")
    density_axes.set_ylabel("intrinsic density ni [cm$^{-3}$]")
    density_axes.set_title("Silicon: intrinsic density")
    density_axes.legend(fontsize="small")
    density_axes.grid(True, which="both", alpha=0.3)
    ratio_axes.set_xlabel("T [K]")
    ratio_axes.set_ylabel("ni / Misiakos & Tsamakis")
    ratio_axes.grid(True, alpha=0.3)
    figure.tight_layout()
    figure.savefig(out / "si_intrinsic_density.png", dpi=100, metadata={"Software": None})
    plt.close(figure)


def ionized_fraction(batch, out):
    # The papers' E0: 45.5 meV (P), 53.7 meV (As), 44.39 meV (B).
    dopants = [("P", "45.5", True), ("As", "53.7", True), ("B", "44.39", False)]
    states = ["--statistics", "fermi-dirac", *models("dos=green1990")]
    figure, axes = plt.subplots(figsize=(7, 5))
    for (element, energy, donor), colour in zip(dopants, ["C0", "C1", "C2"]):
        level = [(element, energy, "1E16")]
        settings = data_file(300, 300, 1, level if donor else (), () if donor else level)
        sweep = ["--sweep", ("Nd1" if donor else "Na1") + "=1e14:1e20:20", "--temperature", "300"]
        for ionization, style in (("constant", ":"), ("altermatt2006", "-")):
            rows = batch_csv(batch, settings, *sweep, *states,
                             *models("ionization=" + ionization))
            densities = [row[0] for row in rows]
            # Neutrality: the charged level is the majority carriers less the minority.
            fractions = [(row[2] - row[3] if donor else row[3] - row[2]) / row[0] for row in rows]
            name = "constant energy (designed)" if ionization == "constant" else "Altermatt 2006"
            axes.semilogx(densities, fractions, style, color=colour,
                          label="%s %s meV, %s" % (element, energy, name))
    axes.set_xlabel("dopant density [cm$^{-3}$]")
    axes.set_ylabel("ionized fraction")
    axes.set_ylim(0, 1.02)
    axes.set_title("Silicon at 300 K: Fermi-Dirac statistics, Green 1990 states")
    axes.legend(fontsize="small")
    axes.grid(True, which="both", alpha=0.3)
    figure.tight_layout()
    figure.savefig(out / "si_ionized_fraction.png", dpi=100, metadata={"Software": None})
    plt.close(figure)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--batch", default=ROOT / "build" / "src" / "quorvane-batch",
                        type=pathlib.Path, help="the quorvane-batch to run")
    parser.add_argument("--out", default=ROOT / "docs", type=pathlib.Path,
                        help="the folder the pictures go to")
    arguments = parser.parse_args()
    intrinsic_density(arguments.batch, arguments.out)
    ionized_fraction(arguments.batch, arguments.out)


if __name__ == "__main__":
    main()
