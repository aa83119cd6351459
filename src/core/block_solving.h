// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The one loop that solves a sweep's rows, for the batch tool and the window's worker alike: a
// block of the swept values at a time, shared by the solving threads, each block handed on in
// order before the next is solved. Sweeps differ only in where their values come from, how each
// row is solved, how large the blocks are, and what may hold or end them between two rows.

#include "core/carrier_solver.h"
#include "core/temperature_steps.h"

#include <cstddef>
#include <functional>
#include <span>
#include <vector>

namespace quorvane {

struct BlockSolving
{
    // Appends the sweep's next values, at most `count`; appends none once the sweep is done.
    using ValueSource = std::function<void(std::size_t count, std::vector<double> &values)>;
    // The row of one value (a temperature in K, a doping sweep's point); called from every
    // solving thread at once, with the sweep's stop request, which a long row's work looks at
    // (CarrierSolver::StopRequest): a row during which it is set is dropped.
    using RowSolver
        = std::function<ResultRow(double value, const CarrierSolver::StopRequest &stop)>;
    // Called on the solving thread right after a row is solved, with its place in the block:
    // work that belongs to a row (its texts) is shared by the threads too.
    using RowFinisher = std::function<void(std::size_t place, const ResultRow &row)>;
    // Takes a block's rows, in order, the first being the sweep's row `first`; false ends the
    // sweep.
    using BlockConsumer = std::function<bool(std::size_t first, std::span<const ResultRow> rows)>;
    // Asked before each block, and by every solving thread before each row: false ends the
    // sweep there. It may wait (a pause, a reader that lags behind).
    using Gate = std::function<bool()>;

    ValueSource nextValues;
    RowSolver solveRow;
    BlockConsumer consume;
    RowFinisher finishRow; // may be empty
    Gate beforeBlock; // may be empty
    Gate beforeRow; // may be empty
    // Ends the sweep once set, from any thread: looked at before each row and by the rows' own
    // work, so even a row of minutes ends soon. The block it cuts short is not handed on. May be
    // null.
    const CarrierSolver::StopRequest *stop = nullptr;
    // The first block's size; each next one is twice the last, up to the largest.
    std::size_t firstBlockRows = 4096;
    std::size_t largestBlockRows = 4096;
    unsigned threads = 0; // 0: solvingThreadCount()
    // A row's work in rows of one level (rowCostOf): how finely a block is shared by threads.
    std::size_t rowCost = 1;
};

// The work of one row of these inputs, in rows of one level: a row's balance sums over every
// level, so a row of thousands of levels is worth a thread of its own.
std::size_t rowCostOf(const SolverInputs &inputs);

// The values start, start + step, ... of a temperature sweep, as TemperatureSteps gives them.
BlockSolving::ValueSource temperatureValues(const SweepRange &range);
// The values 0, 1, ..., count - 1: a sweep over listed points, each solved by its place.
BlockSolving::ValueSource pointPlaces(std::size_t count);

// Solves the sweep and returns how many rows were handed on. A block that a gate or the stop
// request ended is not handed on. A row that throws ends the other threads at their next row; the
// block's unbroken run of solved rows from its start is handed on, and the exception is rethrown.
std::size_t solveInBlocks(const BlockSolving &sweep);

} // namespace quorvane
