// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace quorvane {

// The complete Fermi-Dirac integral of order 1/2, normalised so that it tends to e^x far below
// the band edge: F(x) = 2 / sqrt(pi) * integral over t >= 0 of sqrt(t) / (e^(t - x) + 1).
// In extended precision, so that the densities of the coldest runs, far below the smallest
// double, still compare; it is 0 only below x of about -11350.
long double fermiDiracHalf(double x);

// ln F(x), finite for every finite x: far below the band edge, where F(x) itself leaves even
// the long double range, it is x plus the series' first correction.
long double logFermiDiracHalf(double x);

} // namespace quorvane
