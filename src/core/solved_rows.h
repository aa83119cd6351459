// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Many rows solved at once into storage the caller owns (a script's arrays, filled in place) by
// the one block loop (block_solving.h): each row's temperature in, the whole row out. Units as
// ResultRow: K, cm^-3, eV.

#include "core/boltzmann_validity.h"
#include "core/carrier_solver.h"
#include "core/input_checks.h"
#include "core/temperature_steps.h"

#include <atomic>
#include <cstddef>
#include <optional>
#include <span>
#include <vector>

namespace quorvane {

// The first temperature that no row can be solved at (not above 0 K, or not finite), as a
// failure naming its place and value; nothing when every one can.
std::optional<InputCheckFailure> checkTemperatures(std::span<const double> temperatures);

// What a solve into the caller's rows gives beside them: whether it ended, and where the rows
// lie outside Boltzmann validity (ranges of neighbouring rows, by their temperatures).
struct SolvedSweep
{
    bool complete = false; // false: `stop` ended it and the rows are not all solved
    std::vector<TemperatureRange> outsideBoltzmannValidity;
};

// Solves rows[i] at temperatures[i], spread over `threads` threads (0: one per core); ends before
// the next row once `stop` is set, from any thread. The rows are the ones solveAt gives,
// whatever the threads.
SolvedSweep solveRowsAt(const CarrierSolver &solver, std::span<const double> temperatures,
                        std::span<ResultRow> rows, const std::atomic<bool> &stop,
                        unsigned threads = 0);

// A temperature sweep solved into `rows`, which holds its temperatures (countSweepTemperatures;
// a shorter span takes the first ones).
SolvedSweep solveSweepRows(const CarrierSolver &solver, const SweepRange &range,
                           std::span<ResultRow> rows, const std::atomic<bool> &stop,
                           unsigned threads = 0);

} // namespace quorvane
