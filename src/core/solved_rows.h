// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Many rows solved at once into storage the caller owns (a script's arrays, filled in place):
// each row's temperature in, the whole row out. Units as ResultRow: K, cm^-3, eV.

#include "core/boltzmann_validity.h"
#include "core/carrier_solver.h"
#include "core/input_checks.h"
#include "core/temperature_sweep.h"

#include <atomic>
#include <cstddef>
#include <optional>
#include <span>
#include <vector>

namespace quorvane {

// The first temperature that no row can be solved at (not above 0 K, or not finite), as a
// failure naming its place and value; nothing when every one can.
std::optional<InputCheckFailure> checkTemperatures(std::span<const double> temperatures);

// Solves each row at its own T, in place, spread over `threads` threads (0: one per core); ends
// before the next row once `stop` is set, from any thread. True when every row was solved. The
// rows are the ones solveAt gives, whatever the threads.
bool solveRowsInPlace(const CarrierSolver &solver, std::span<ResultRow> rows,
                      const std::atomic<bool> &stop, unsigned threads = 0);

// A temperature sweep solved into `rows`, which holds exactly its temperatures
// (countSweepTemperatures), and where those rows lie outside Boltzmann validity.
struct SolvedSweep
{
    bool complete = false; // false: `stop` ended it and the rows are not all solved
    std::vector<TemperatureRange> outsideBoltzmannValidity;
};
SolvedSweep solveSweepRows(const CarrierSolver &solver, const SweepRange &range,
                           std::span<ResultRow> rows, const std::atomic<bool> &stop,
                           unsigned threads = 0);

} // namespace quorvane
