// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Solver inputs built in code, shared by the solver, sweep and worker tests.

#include "core/carrier_solver.h"

#include <utility>
#include <vector>

namespace quorvane::test {

// The silicon preset's constants, with the given levels (energies in meV, densities in cm^-3).
inline SolverInputs siliconInputs(std::vector<DopantLevel> donors = {},
                                  std::vector<DopantLevel> acceptors = {})
{
    return {1.17, 4.73, 636, 6, 0.33, 0.55, std::move(donors), std::move(acceptors), {}};
}

// The germanium and gallium-arsenide presets' constants, likewise.
inline SolverInputs germaniumInputs(std::vector<DopantLevel> donors = {},
                                    std::vector<DopantLevel> acceptors = {})
{
    return {0.7437, 4.774, 235, 4, 0.22, 0.29, std::move(donors), std::move(acceptors), {}};
}

inline SolverInputs galliumArsenideInputs(std::vector<DopantLevel> donors = {},
                                          std::vector<DopantLevel> acceptors = {})
{
    return {1.519, 5.405, 204, 1, 0.067, 0.47, std::move(donors), std::move(acceptors), {}};
}

} // namespace quorvane::test
