// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/block_solving.h"
#include "core/carrier_solver.h"
#include "core/temperature_steps.h"

#include <QObject>
#include <QString>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace quorvane {

// The sweep worker. It only computes: it copies its inputs, steps the temperature, solves
// each row with the row solver it was given, and hands whole steps to the window through a queue
// that the GUI thread drains (takeSteps). Every read of an input and every change of the window
// happens on the GUI thread. The rows are solved in batches shared by solvingThreadCount() threads,
// which are started once for the sweep and wait between batches; each of them looks at Pause
// between two rows, so after it at most the row in progress on each thread is finished, and at
// Stop inside a row's work too, whose cut-short row is dropped with its batch. Its owner
// destroys it, which stops it and waits for it.
class SweepWorker : public QObject
{
    Q_OBJECT

public:
    // One temperature's numbers; the window makes their texts when it shows or saves them.
    using Step = ResultRow;
    // Solves the row at one value of the swept quantity; called from every solving thread.
    using RowSolver = BlockSolving::RowSolver;
    // The sweep's values, a few at a time.
    using ValueSource = BlockSolving::ValueSource;

    // The rows of the batches: the first are small so the first rows show at once; each is
    // twice the one before up to the largest, which is shared by several solving threads.
    static constexpr std::size_t FirstBatchSteps = 16;
    static constexpr std::size_t LargestBatchSteps = 2048;

    // A temperature sweep over `range`.
    SweepWorker(RowSolver solveRow, const SweepRange &range, QObject *parent = nullptr);
    // A sweep over the values `nextValues` gives, a row's work being `rowCost` rows of one
    // level (rowCostOf), so a batch of costly rows is shared by threads as a large one is.
    SweepWorker(RowSolver solveRow, ValueSource nextValues, std::size_t rowCost = 1,
                QObject *parent = nullptr);
    ~SweepWorker() override;

    // Starts the sweep. When the system refuses the sweep's thread, the worker ends at once
    // with failure() set.
    void start();
    // Holds every solving thread before its next row, until resume().
    void suspend();
    void resume();
    // Ends the sweep soon, a row in progress too; the batch being solved is dropped.
    void stop();
    // True once the worker has handed over its last step.
    bool hasEnded() const;
    // Blocks until the worker has ended (after stop() or at the end of the sweep).
    void waitUntilEnded();

    // Steps taken from the worker, each with the value it was swept at (a temperature, a
    // doping sweep's density), as the sweep's value source gave it.
    struct SweptSteps
    {
        std::vector<double> values;
        std::vector<Step> steps;
    };
    // The steps computed and not yet taken, at most `maximum`, oldest first.
    SweptSteps takeSteps(std::size_t maximum);
    bool hasPendingSteps() const;

    // Why the sweep ended before its end temperature when the system refused a thread or
    // memory; empty otherwise. The steps handed over before stay valid.
    QString failure() const;

signals:
    // Queued to the GUI thread: steps are waiting where none were before.
    void stepsReady();
    // Queued to the GUI thread: the worker has handed over its last step and ended.
    void finished();

private:
    void run();
    void sweep();
    bool waitWhileSuspendedOrBacklogged();
    bool holdWhileSuspended();
    void handOver(std::span<const double> values, std::span<const Step> steps);
    void endWithFailure(const QString &reason);

    const RowSolver m_solveRow;
    // Called on the worker's thread only.
    ValueSource m_nextValues;
    const std::size_t m_rowCost;

    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_started = false;
    bool m_suspended = false;
    bool m_ended = false;
    QString m_failure;
    // The same requests, read by the solving threads without the lock. A failure also sets
    // m_stopRequested, so the other threads stop soon.
    std::atomic<bool> m_suspendRequested = false;
    std::atomic<bool> m_stopRequested = false;
    std::deque<Step> m_pending;
    std::deque<double> m_pendingValues; // the value of each pending step
    // The values of the block being solved, on the worker's thread only.
    std::vector<double> m_blockValues;
    std::jthread m_thread;
};

// Solves each row with a copy of `solver`, as a run of the window does.
SweepWorker::RowSolver solvingWith(CarrierSolver solver);

} // namespace quorvane
