// SPDX-License-Identifier: GPL-3.0-or-later
#include "testing/whole_sweep.h"

#include "core/solving_threads.h"

#include <cstddef>
#include <limits>

namespace quorvane::test {

// Collects a sweep's temperatures in one call, asking for the largest count possible so that no
// block limit cuts the list short, and solves them into rows matched by index.
std::vector<double> sweepTemperatures(const SweepRange &range)
{
    std::vector<double> temperatures;
    TemperatureSteps(range).appendNext(std::numeric_limits<std::size_t>::max(), temperatures);
    return temperatures;
}

std::vector<ResultRow> solveTemperatures(const CarrierSolver &solver,
                                         const std::vector<double> &temperatures, unsigned threads)
{
    // Sized before the threads start, so each result is assigned in place and nothing reallocates.
    std::vector<ResultRow> rows(temperatures.size());
    forEachInParallel(temperatures.size(), threads, [&](std::size_t begin, std::size_t end) {
        for (std::size_t i = begin; i < end; ++i)
            rows[i] = solver.solveAt(temperatures[i]);
    });
    return rows;
}

} // namespace quorvane::test
