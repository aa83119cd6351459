// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the solver's files (carrier_solver.cpp, boltzmann_bisection.cpp, fermi_dirac_search.cpp)
// share beyond the class: unit factors. Not for use elsewhere.

#include "core/carrier_solver.h"

namespace quorvane::SolverInternals {

constexpr double PerCubicCentimetreToPerCubicMetre = 1e6;
constexpr double PerCubicMetreToPerCubicCentimetre = 1e-6;
constexpr double MaximumDensity = LargestDensityPerCm3 * PerCubicCentimetreToPerCubicMetre; // m^-3

} // namespace quorvane::SolverInternals
