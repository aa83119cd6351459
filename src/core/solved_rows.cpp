// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/solved_rows.h"

#include "core/block_solving.h"
#include "core/number_format.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace quorvane {

// Solves a row per temperature into the caller's span. solveRowsAt and solveSweepRows differ in
// where the temperatures come from; both pass a value source to solveInto, which sets the
// callbacks of one BlockSolving and runs it. Neither calls checkTemperatures, so checking a list
// first is up to the caller.
std::optional<InputCheckFailure> checkTemperatures(std::span<const double> temperatures)
{
    for (std::size_t i = 0; i < temperatures.size(); ++i) {
        const double T = temperatures[i];
        // NaN fails the first test and positive infinity the second.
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

namespace {

// The sweep's values solved by the one block loop, each row written straight into its place in
// `rows` by the thread that solved it.
SolvedSweep solveInto(const CarrierSolver &solver, const BlockSolving::ValueSource &values,
                      std::span<ResultRow> rows, const std::atomic<bool> &stop, unsigned threads)
{
    std::size_t produced = 0;
    std::size_t blockStart = 0;
    BlockSolving sweep;
    // Set between blocks, on this thread, before the block's rows are solved.
    sweep.nextValues = [&](std::size_t count, std::vector<double> &block) {
        // Taken before produced advances, so it is the index of this block's first row. After a
        // first block of 100 values, place 3 of the second goes to rows[103].
        blockStart = produced;
        // The cap keeps a source with more temperatures than rows from running past the span.
        values(std::min(count, rows.size() - produced), block);
        produced += block.size();
    };
    sweep.solveRow = [&solver](double T, const CarrierSolver::StopRequest &stopRow) {
        return solver.solveAt(T, &stopRow);
    };
    sweep.finishRow = [&](std::size_t place, const ResultRow &row) {
        // Different places are different elements, so the solving threads need no lock here.
        rows[blockStart + place] = row;
    };
    sweep.consume = [](std::size_t, std::span<const ResultRow>) {
        return true;
    };
    sweep.stop = &stop;
    sweep.largestBlockRows = 65536;
    sweep.threads = threads;
    SolvedSweep solved;
    // A stop seen here makes the sweep incomplete even if the last row was solved.
    solved.complete = solveInBlocks(sweep) == rows.size() && !stop.load(std::memory_order_relaxed);
    if (solved.complete) {
        // Judged after a complete solve, since a stopped one can leave elements of rows that hold
        // no result.
        BoltzmannValidityRanges validity(solver.statistics());
        validity.add(rows);
        solved.outsideBoltzmannValidity = validity.ranges();
    }
    return solved;
}

} // namespace

SolvedSweep solveRowsAt(const CarrierSolver &solver, std::span<const double> temperatures,
                        std::span<ResultRow> rows, const std::atomic<bool> &stop, unsigned threads)
{
    std::size_t next = 0;
    const BlockSolving::ValueSource values = [&](std::size_t count, std::vector<double> &block) {
        for (; count > 0 && next < temperatures.size(); --count, ++next)
            block.push_back(temperatures[next]);
    };
    // The shorter span sets the count: 5 rows with 3 temperatures solves 3 and leaves the last two
    // untouched. Passing all 5 would leave complete false, as 3 solved rows do not equal 5.
    return solveInto(solver, values, rows.first(std::min(rows.size(), temperatures.size())), stop,
                     threads);
}

SolvedSweep solveSweepRows(const CarrierSolver &solver, const SweepRange &range,
                           std::span<ResultRow> rows, const std::atomic<bool> &stop,
                           unsigned threads)
{
    // rows.size() sets how many temperatures are asked for, and complete needs exactly that many
    // solved.
    return solveInto(solver, temperatureValues(range), rows, stop, threads);
}

} // namespace quorvane
