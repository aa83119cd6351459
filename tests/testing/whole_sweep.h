// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A sweep held whole: every temperature at once and every row solved at once, the plain way
// the block-by-block runs of the program are checked against.

#include "core/carrier_solver.h"
#include "core/temperature_steps.h"

#include <vector>

namespace quorvane::test {

// Every temperature of the sweep of `range`, as TemperatureSteps hands them out.
std::vector<double> sweepTemperatures(const SweepRange &range);

// Solves every temperature on `threads` threads (0: solvingThreadCount()). The result is in
// the order of `temperatures` and identical to solving them one after the other.
std::vector<ResultRow> solveTemperatures(const CarrierSolver &solver,
                                         const std::vector<double> &temperatures,
                                         unsigned threads = 0);

} // namespace quorvane::test
