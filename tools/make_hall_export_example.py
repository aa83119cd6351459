#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Writes examples/si_hall_export.dat: the sample of examples/si_hall.csv as a Hall measurement
system's text export (Lake Shore HMS form: Latin-1, CR LF, tab-separated), measured down to
12 K, for the README's import and its fit over a range.

Above 30 K the Hall densities are those of tools/make_hall_example.py's model (the same truth,
2 % scatter). Below, hopping conduction in the donor band carries the current as in a real
freeze-out: the measured Hall density levels off near 1E11 cm^-3, far above what any carrier
statistics gives, so these points must be left out of a fit. One row reads ERROR, as a contact
failing in the cold does.

    python3 tools/make_hall_export_example.py
"""

import math
import os
import random
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_hall_example import Q, electron_density  # noqa: E402

SEED = 7
SCATTER = 0.02
TEMPERATURES = [12, 14, 17, 20, 24, 30, 35, 40, 45, 50, 60, 70, 80, 100, 125, 150, 200, 250,
                300, 350, 400]
HOPPING_BELOW = 30
ERROR_AT = 17
FIELD = 5000  # G


def mobility(T):
    # Lattice scattering falling with T^-1.5, capped by impurity scattering in the cold.
    return 1.0 / (1.0 / (1350 * (T / 300) ** -1.5) + 1.0 / 9000)


def main():
    generator = random.Random(SEED)
    lines = [
        "[Sample parameters]",
        "Sample Type:\tVan der Pauw",
        "Sample Name:\tSi:P wafer 3",
        "Hall Factor =\t1.0",
        "Thickness =\t525.0 [µm]",
        "L =\t0.5 [cm]",
        "",
        "[Measurements]",
        "<Step 1: IV Curve Measurement>",
        "Date:\t18.10.2022 16:14:26",
        "Current [A]\tVoltage [V]",
        "1E-6\t0.0021",
        "2E-6\t0.0042",
        "",
        "<Step 2: Variable Temperature Measurement>",
        "Start:\t18.10.2022 16:20:02",
        "Temperature [K]\tField [G]\tResistivity [ohm cm]\tHall Coefficient [cm³/C]\tType"
        "\tCarrier Density [1/cm³]\tHall Mobility [cm²/(VS)]",
    ]
    for T in TEMPERATURES:
        if T == ERROR_AT:
            lines.append(f"{T}\t{FIELD}\tERROR\tERROR\tn\tERROR\tERROR")
            continue
        if T < HOPPING_BELOW:
            n = 1.0e11 * (1 + T / 100)
            mu = 15.0
        else:
            n = electron_density(T) * math.exp(SCATTER * generator.gauss(0, 1))
            mu = mobility(T)
        resistivity = 1 / (Q * n * mu)
        hall = -1 / (Q * n)
        lines.append(f"{T}\t{FIELD}\t{resistivity:.4E}\t{hall:.4E}\tn\t{n:.4E}\t{mu:.1f}")
    lines += ["", "<Step 3: Go to Temperature 300 K>", "Temperature [K]\t300", ""]
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "examples",
                        "si_hall_export.dat")
    with open(path, "wb") as file:
        file.write("\r\n".join(lines).encode("latin-1"))


if __name__ == "__main__":
    main()
