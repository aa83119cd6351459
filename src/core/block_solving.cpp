// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/block_solving.h"

#include "core/solving_threads.h"

#include <algorithm>
#include <atomic>
#include <exception>

namespace quorvane {

// The returned source owns its `TemperatureSteps` and advances it at each call, so it serves one
// sweep: solving the same `BlockSolving` again would go on from where the last run stopped.
BlockSolving::ValueSource temperatureValues(const SweepRange &range)
{
    return
        [steps = TemperatureSteps(range)](std::size_t count, std::vector<double> &values) mutable {
            steps.appendNext(count, values);
        };
}

// With `count` 5 and blocks of 2, the calls append 0 1, then 2 3, then 4, then nothing, which ends
// the sweep.
BlockSolving::ValueSource pointPlaces(std::size_t count)
{
    return [count, next = std::size_t(0)](std::size_t most, std::vector<double> &values) mutable {
        for (; most > 0 && next < count; --most, ++next)
            values.push_back(double(next));
    };
}

std::size_t rowCostOf(const SolverInputs &inputs)
{
    // At least 1, so that inputs without levels still give a row a cost.
    return std::max<std::size_t>(inputs.donors.size() + inputs.acceptors.size(), 1);
}

std::size_t solveInBlocks(const BlockSolving &sweep)
{
    // Neither size may be 0: a block of no rows would draw no values and pass for the end of the
    // sweep.
    const std::size_t largest = std::max<std::size_t>(sweep.largestBlockRows, 1);
    std::size_t blockRows = std::clamp<std::size_t>(sweep.firstBlockRows, 1, largest);
    std::vector<double> values;
    // Kept from block to block, so no block allocates its rows again.
    std::vector<ResultRow> rows;
    // One char per row rather than `vector<bool>`, whose packed bits threads could not set side by
    // side without a race.
    std::vector<char> solved;
    SolvingThreads solvingThreads(sweep.threads);
    const CarrierSolver::StopRequest never = false;
    const CarrierSolver::StopRequest &stop = sweep.stop ? *sweep.stop : never;
    std::size_t handedOn = 0;
    for (;;) {
        // A sweep with nothing left ends even while a gate would hold it.
        values.clear();
        sweep.nextValues(blockRows, values);
        if (values.empty() || (sweep.beforeBlock && !sweep.beforeBlock()))
            break;

        rows.resize(values.size());
        solved.assign(values.size(), 0);
        // Set by a gate that ended the sweep or by a row that threw: every thread ends at its
        // next row.
        std::atomic<bool> ended = false;
        std::exception_ptr failure;
        try {
            solvingThreads.forEach(
                values.size(),
                [&](std::size_t begin, std::size_t end) {
                    try {
                        for (std::size_t i = begin; i < end; ++i) {
                            // One relaxed load is nothing beside a row's work.
                            if (ended.load(std::memory_order_relaxed)
                                || stop.load(std::memory_order_relaxed)
                                || (sweep.beforeRow && !sweep.beforeRow())) {
                                ended = true;
                                return;
                            }
                            rows[i] = sweep.solveRow(values[i], stop);
                            // A stop during the row may have cut it short.
                            if (stop.load(std::memory_order_relaxed)) {
                                // Set even after the block's last row, since otherwise a block
                                // holding a cut-short row would be handed on.
                                ended = true;
                                return;
                            }
                            if (sweep.finishRow)
                                sweep.finishRow(i, rows[i]);
                            // Marked only after `finishRow`, so a row whose finishing threw counts
                            // as unsolved.
                            solved[i] = 1;
                        }
                    } catch (...) {
                        ended = true;
                        throw;
                    }
                },
                sweep.rowCost);
        } catch (...) {
            failure = std::current_exception();
        }
        // Looked at before `ended`, which a throwing row sets too: the other order would lose the
        // exception.
        if (failure) {
            // Flags 1 1 0 1 hand on two rows; the fourth is dropped, as the consumer takes rows
            // without gaps.
            const auto firstUnsolved = std::find(solved.begin(), solved.end(), 0);
            const auto count = std::size_t(firstUnsolved - solved.begin());
            if (count > 0) {
                sweep.consume(handedOn, std::span<const ResultRow>(rows.data(), count));
                handedOn += count;
            }
            std::rethrow_exception(failure);
        }
        if (ended)
            break;
        const std::size_t first = handedOn;
        // Counted before the consumer answers, so a block it ends the sweep on is included in the
        // result.
        handedOn += rows.size();
        if (!sweep.consume(first, rows))
            break;
        // From 1000 with a largest of 4096, the blocks ask for 1000, 2000, 4000, then 4096 rows.
        blockRows = std::min(blockRows * 2, largest);
    }
    return handedOn;
}

} // namespace quorvane
