// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/solved_rows.h"

#include "core/number_format.h"

#include <cmath>
#include <stdexcept>
#include <string>

namespace quorvane {

std::optional<InputCheckFailure> checkTemperatures(std::span<const double> temperatures)
{
    for (std::size_t i = 0; i < temperatures.size(); ++i) {
        const double T = temperatures[i];
        if (T > 0 && std::isfinite(T))
            continue;
        const std::string value = std::isnan(T) ? std::string("nan")
            : std::isinf(T)                     ? std::string(T > 0 ? "inf" : "-inf")
                                                : formatGeneral(T, 10);
        return InputCheckFailure {"Temperature " + std::to_string(i)
                                  + " (counted from 0) must be above 0 K and finite, not " + value};
    }
    return std::nullopt;
}

bool solveRowsInPlace(const CarrierSolver &solver, std::span<ResultRow> rows,
                      const std::atomic<bool> &stop, unsigned threads)
{
    forEachInParallel(rows.size(), threads, [&](std::size_t begin, std::size_t end) {
        // One relaxed load beside each row's bisection is nothing, and nothing else is ordered
        // by it.
        for (std::size_t i = begin; i < end && !stop.load(std::memory_order_relaxed); ++i)
            rows[i] = solver.solveAt(rows[i].T);
    });
    return !stop.load(std::memory_order_relaxed);
}

SolvedSweep solveSweepRows(const CarrierSolver &solver, const SweepRange &range,
                           std::span<ResultRow> rows, const std::atomic<bool> &stop,
                           unsigned threads)
{
    std::vector<double> temperatures;
    temperatures.reserve(rows.size());
    TemperatureSteps(range).appendNext(rows.size(), temperatures);
    if (temperatures.size() != rows.size())
        throw std::invalid_argument("the rows do not hold the sweep's temperatures");
    for (std::size_t i = 0; i < rows.size(); ++i)
        rows[i].T = temperatures[i];
    SolvedSweep solved;
    solved.complete = solveRowsInPlace(solver, rows, stop, threads);
    if (solved.complete) {
        BoltzmannValidityRanges validity(solver.statistics());
        validity.add(rows);
        solved.outsideBoltzmannValidity = validity.ranges();
    }
    return solved;
}

} // namespace quorvane
