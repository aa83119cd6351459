#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Writes examples/si_hall.csv: a synthetic Hall measurement of a silicon sample with known
impurities, for the README's fit and the batch tool's tests.

The densities come from the program's Boltzmann model written out here from its formulas, with
charge neutrality solved by plain bisection over the Fermi level inside the gap, sharing no code
with the program; each is then multiplied by e^(0.05 z), z a normal deviate from Python's
Mersenne Twister with a fixed seed through the Box-Muller transform. The truth: phosphorus-like
donors, 2E16 cm^-3 at 44 meV, compensated by 3E15 cm^-3 acceptors at 45 meV, in the silicon
preset's constants (those of examples/si_default.txt).

    python3 tools/make_hall_example.py > examples/si_hall.csv
"""

import math
import random

# The program's constants (src/core/physical_constants.h), SI.
Q = 1.60218e-19
K = 1.38066e-23
H = 6.62617e-34
M0 = 9.1095e-31

EG0, ALPHA_E4, BETA, MC, MDE, MDH = 1.17, 4.73, 636.0, 6.0, 0.33, 0.55
DONORS = [(44.0, 2e16)]  # (ionization energy meV, density cm^-3)
ACCEPTORS = [(45.0, 3e15)]
SCATTER = 0.05
SEED = 2024
POINTS = 40
LOWEST_T, HIGHEST_T = 25.0, 400.0


def electron_density(T):
    kT = K * T
    gap = (EG0 - ALPHA_E4 * 1e-4 * T * T / (T + BETA)) * Q

    def effective(mass, minima):
        return 2 * minima * (2 * math.pi * mass * M0 * kT / (H * H)) ** 1.5 * 1e-6

    nc, nv = effective(MDE, MC), effective(MDH, 1)

    def excess_negative(ef):
        negative = nc * math.exp((ef - gap) / kT)
        positive = nv * math.exp(-ef / kT)
        for energy, density in ACCEPTORS:
            negative += density / (1 + 4 * math.exp((energy * 1e-3 * Q - ef) / kT))
        for energy, density in DONORS:
            positive += density / (1 + 2 * math.exp((ef - (gap - energy * 1e-3 * Q)) / kT))
        return negative - positive

    low, high = 0.0, gap
    for _ in range(200):
        middle = (low + high) / 2
        if middle in (low, high):
            break
        if excess_negative(middle) > 0:
            high = middle
        else:
            low = middle
    ef = (low + high) / 2
    return nc * math.exp((ef - gap) / kT)


def main():
    generator = random.Random(SEED)
    spare = []

    def normal():
        if spare:
            return spare.pop()
        radius = math.sqrt(-2 * math.log(1.0 - generator.random()))
        angle = 2 * math.pi * generator.random()
        spare.append(radius * math.sin(angle))
        return radius * math.cos(angle)

    print("# Synthetic Hall measurement of n-type silicon (tools/make_hall_example.py):")
    print("# donors 2E16 cm^-3 at 44 meV, acceptors 3E15 cm^-3 at 45 meV, 5 % scatter.")
    print("T[K],n[cm^-3],sigma_n[cm^-3]")
    for i in range(POINTS):
        inverse = 1 / LOWEST_T + (1 / HIGHEST_T - 1 / LOWEST_T) * i / (POINTS - 1)
        T = 1 / inverse
        n = electron_density(T) * math.exp(SCATTER * normal())
        print(f"{T:.2f},{n:.4e},{SCATTER * n:.2e}")


if __name__ == "__main__":
    main()
