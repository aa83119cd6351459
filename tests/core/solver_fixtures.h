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
    return {1.17, 4.73, 636, 6, 0.33, 0.55, std::move(donors), std::move(acceptors)};
}

} // namespace quorvane::test
