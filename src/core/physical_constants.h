// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The fixed constant set of the program, in SI units. These exact decimal values are part of
// the program's results (the reference rows depend on them), so they are deliberately not the
// newer CODATA values.
namespace quorvane::PhysicalConstants {

inline constexpr double q = 1.60218e-19; // elementary charge, C
inline constexpr double k = 1.38066e-23; // Boltzmann constant, J/K
inline constexpr double h = 6.62617e-34; // Planck constant, J s
inline constexpr double m0 = 9.1095e-31; // electron rest mass, kg
inline constexpr double pi = 3.141592653589793;

} // namespace quorvane::PhysicalConstants
