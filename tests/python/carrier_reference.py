# SPDX-License-Identifier: GPL-3.0-or-later
"""An independent evaluation of the carrier statistics, to check the module's numbers against:
the model's formulas in mpmath with as many digits as the balance needs, charge neutrality by
plain bisection, the Fermi-Dirac integral as mpmath's polylogarithm (F(x) = -Li_3/2(-e^x)). It
shares nothing with the program but the formulas and the program's fixed constants."""

import math

import mpmath

Q = mpmath.mpf("1.60218e-19")  # C
K = mpmath.mpf("1.38066e-23")  # J/K
H = mpmath.mpf("6.62617e-34")  # J s
M0 = mpmath.mpf("9.1095e-31")  # kg
PI = mpmath.mpf(3.141592653589793)


def fermi_dirac_half(x):
    # Real for real x; mpmath may carry a vanishing imaginary part far above the band edge.
    return -mpmath.re(mpmath.polylog(1.5, -mpmath.exp(x)))


class Carriers:
    """One temperature: T in K; eg0 eV, alpha 1e-4 eV/K, beta K, masses over m0; levels as
    (ionization energy meV, density cm^-3). Energies from the valence band edge."""

    def __init__(self, T, eg0, alpha, beta, mc, mde, mdh, donors, acceptors, fermi_dirac=False):
        self.B = 1 / (K * T)
        thermal = 2 * PI * K * T / H**2
        self.Nc = 2 * (thermal * mde * M0) ** mpmath.mpf(1.5) * mc  # m^-3
        self.Nv = 2 * (thermal * mdh * M0) ** mpmath.mpf(1.5)
        self.Eg = eg0 * Q - mpmath.mpf(alpha) * mpmath.mpf("1e-4") * T * T * Q / (T + beta)  # J
        self.donors = [(self.Eg - mpmath.mpf(e) * Q / 1000, mpmath.mpf(n) * 10**6) for e, n in donors]
        self.acceptors = [(mpmath.mpf(e) * Q / 1000, mpmath.mpf(n) * 10**6) for e, n in acceptors]
        self.fermi_dirac = fermi_dirac

    def electrons(self, Ef):  # m^-3
        x = (Ef - self.Eg) * self.B
        return self.Nc * (fermi_dirac_half(x) if self.fermi_dirac else mpmath.exp(x))

    def holes(self, Ef):
        x = -Ef * self.B
        return self.Nv * (fermi_dirac_half(x) if self.fermi_dirac else mpmath.exp(x))

    def net_negative(self, Ef):
        """n + Na- - p - Nd+: a donor is ionized when empty (degeneracy 2), an acceptor when
        filled (degeneracy 4)."""
        net = self.electrons(Ef) - self.holes(Ef)
        for level, density in self.acceptors:
            net += density / (1 + 4 * mpmath.exp((level - Ef) * self.B))
        for level, density in self.donors:
            net -= density / (1 + 2 * mpmath.exp((Ef - level) * self.B))
        return net

    def fermi_level(self):
        """Bisection in J, over the gap and beyond it (Fermi-Dirac) until the sign changes."""
        width = abs(self.Eg) + 1 / self.B
        low, high = mpmath.mpf(0), self.Eg
        while self.net_negative(low) > 0:
            low -= width
        while self.net_negative(high) < 0:
            high += width
        # 2^-100 of the first width: far below the doubles' 2^-53.
        for _ in range(100):
            middle = (low + high) / 2
            if self.net_negative(middle) > 0:
                high = middle
            else:
                low = middle
        return (low + high) / 2


def digits_needed(T, material, donors, acceptors):
    """30 digits, and where donors and acceptors compensate each other, enough more to resolve
    the free densities (down to about e^-(Eg + a level's energy) / kT of the levels') beside the
    nearly equal ionized totals."""
    if not (donors and acceptors):
        return 30
    deepest = max(float(energy) for energy, _ in donors + acceptors) / 1000
    exponent = (float(material[0]) + deepest) / (float(K) / float(Q) * T)
    return 30 + int(1.2 * exponent / math.log(10))


def reference_row(T, material, donors, acceptors, fermi_dirac=False):
    """(n cm^-3, p cm^-3, Ef eV, Eg eV) at T, as mpmath numbers (densities below the doubles'
    range stay what they are)."""
    with mpmath.workdps(digits_needed(T, material, donors, acceptors)):
        carriers = Carriers(mpmath.mpf(T), *map(mpmath.mpf, material), donors, acceptors,
                            fermi_dirac)
        Ef = carriers.fermi_level()
        return (carriers.electrons(Ef) / 10**6, carriers.holes(Ef) / 10**6, Ef / Q,
                carriers.Eg / Q)
