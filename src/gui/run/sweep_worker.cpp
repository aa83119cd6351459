// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/run/sweep_worker.h"

#include "core/solving_threads.h"

#include <algorithm>
#include <exception>
#include <new>
#include <system_error>
#include <utility>

using namespace quorvane;

namespace {

// The worker waits when the window is this far behind, which bounds the memory of the queue.
// Stop drops whatever is still queued.
constexpr std::size_t MostPendingSteps = 16384;

QString failureReason(const std::exception_ptr &failure)
{
    const QString kept = QStringLiteral(" The rows computed so far are kept.");
    try {
        std::rethrow_exception(failure);
    } catch (const std::system_error &error) {
        return QStringLiteral("The calculation stopped: the system could not start a thread (%1).")
                   .arg(QString::fromLocal8Bit(error.what()))
            + kept;
    } catch (const std::bad_alloc &) {
        return QStringLiteral("The calculation stopped: there is not enough memory.") + kept;
    } catch (const std::exception &error) {
        return QStringLiteral("The calculation stopped: %1.")
                   .arg(QString::fromLocal8Bit(error.what()))
            + kept;
    } catch (...) {
        return QStringLiteral("The calculation stopped after an unknown error.") + kept;
    }
}

#if defined(__x86_64__) || defined(__i386__)
__attribute__((target("avx"))) void zeroUpperVectorHalves()
{
    __asm__ volatile("vzeroupper" ::: "memory");
}
#endif

// A thread starts with a copy of its creator's vector registers. The GUI thread's drawing
// code (a chart repaint, as measured) can leave the upper halves of the 256-bit registers in
// use; plain SSE code, the solver's and libm's, then runs about three times slower in every
// thread started from it, for the whole sweep. The worker clears them before it solves or
// starts a thread.
void startWithCleanVectorRegisters()
{
#if defined(__x86_64__) || defined(__i386__)
    if (__builtin_cpu_supports("avx"))
        zeroUpperVectorHalves();
#endif
}

} // namespace

SweepWorker::RowSolver quorvane::solvingWith(CarrierSolver solver)
{
    return
        [solver = std::move(solver)](double temperature, const CarrierSolver::StopRequest &stop) {
            return solver.solveAt(temperature, &stop);
        };
}

SweepWorker::SweepWorker(RowSolver solveRow, const SweepRange &range, QObject *parent)
    : SweepWorker(std::move(solveRow), temperatureValues(range), 1, parent)
{ }

SweepWorker::SweepWorker(RowSolver solveRow, ValueSource nextValues, std::size_t rowCost,
                         QObject *parent)
    : QObject(parent)
    , m_solveRow(std::move(solveRow))
    , m_nextValues(std::move(nextValues))
    , m_rowCost(rowCost)
{ }

SweepWorker::~SweepWorker()
{
    stop();
    waitUntilEnded();
}

void SweepWorker::start()
{
    {
        std::lock_guard lock(m_mutex);
        if (m_started)
            return;
        m_started = true;
    }
    try {
        m_thread = ThreadStarter::instance().start([this] { run(); });
    } catch (...) {
        // No thread, no sweep: the worker ends as if its sweep had failed at the first row.
        endWithFailure(failureReason(std::current_exception()));
        {
            std::lock_guard lock(m_mutex);
            m_ended = true;
        }
        emit finished();
    }
}

void SweepWorker::resume()
{
    std::lock_guard lock(m_mutex);
    m_suspended = false;
    m_suspendRequested = false;
    m_wake.notify_all();
}

void SweepWorker::suspend()
{
    std::lock_guard lock(m_mutex);
    m_suspended = true;
    m_suspendRequested = true;
}

void SweepWorker::stop()
{
    std::lock_guard lock(m_mutex);
    m_stopRequested = true;
    m_wake.notify_all();
}

bool SweepWorker::hasEnded() const
{
    std::lock_guard lock(m_mutex);
    return m_ended;
}

void SweepWorker::waitUntilEnded()
{
    if (m_thread.joinable())
        m_thread.join();
}

SweepWorker::SweptSteps SweepWorker::takeSteps(std::size_t maximum)
{
    std::lock_guard lock(m_mutex);
    const std::size_t count = std::min(maximum, m_pending.size());
    const auto end = m_pending.begin() + static_cast<std::ptrdiff_t>(count);
    const auto valuesEnd = m_pendingValues.begin() + static_cast<std::ptrdiff_t>(count);
    SweptSteps taken {std::vector<double>(m_pendingValues.begin(), valuesEnd),
                      std::vector<Step>(std::make_move_iterator(m_pending.begin()),
                                        std::make_move_iterator(end))};
    m_pending.erase(m_pending.begin(), end);
    m_pendingValues.erase(m_pendingValues.begin(), valuesEnd);
    m_wake.notify_all(); // a backlogged worker may go on
    return taken;
}

bool SweepWorker::hasPendingSteps() const
{
    std::lock_guard lock(m_mutex);
    return !m_pending.empty();
}

QString SweepWorker::failure() const
{
    std::lock_guard lock(m_mutex);
    return m_failure;
}

// False when the worker is to end.
bool SweepWorker::waitWhileSuspendedOrBacklogged()
{
    std::unique_lock lock(m_mutex);
    m_wake.wait(lock, [this] {
        return m_stopRequested || (!m_suspended && m_pending.size() < MostPendingSteps);
    });
    return !m_stopRequested;
}

// Called by every solving thread before each row; false when the sweep is to end. The lock is
// only taken once a pause has been asked for, so running rows cost one atomic read.
bool SweepWorker::holdWhileSuspended()
{
    if (m_suspendRequested) {
        std::unique_lock lock(m_mutex);
        m_wake.wait(lock, [this] { return m_stopRequested || !m_suspended; });
    }
    return !m_stopRequested;
}

void SweepWorker::handOver(std::span<const double> values, std::span<const Step> steps)
{
    bool wasEmpty = false;
    {
        std::lock_guard lock(m_mutex);
        wasEmpty = m_pending.empty();
        m_pending.insert(m_pending.end(), steps.begin(), steps.end());
        m_pendingValues.insert(m_pendingValues.end(), values.begin(), values.end());
    }
    if (wasEmpty)
        emit stepsReady();
}

void SweepWorker::endWithFailure(const QString &reason)
{
    std::lock_guard lock(m_mutex);
    if (m_failure.isEmpty())
        m_failure = reason;
    m_stopRequested = true;
    m_wake.notify_all();
}

// An exception must not leave the thread (that would end the program): a thread or memory
// the system refuses ends the sweep, and the window reports it.
void SweepWorker::run()
{
    startWithCleanVectorRegisters();
    try {
        sweep();
    } catch (...) {
        endWithFailure(failureReason(std::current_exception()));
    }
    {
        std::lock_guard lock(m_mutex);
        m_ended = true;
    }
    emit finished();
}

// Pause holds each solving thread before its next row; Stop or a failure ends it there. Only
// whole blocks are handed over, or after a failure the rows solved before it.
void SweepWorker::sweep()
{
    BlockSolving sweep;
    // Each block's rows are handed on before the next block's values are asked for, so the
    // values kept here are those of the rows handed on.
    sweep.nextValues = [this](std::size_t count, std::vector<double> &values) {
        m_nextValues(count, values);
        m_blockValues = values;
    };
    sweep.solveRow = m_solveRow;
    sweep.beforeBlock = [this] {
        return waitWhileSuspendedOrBacklogged();
    };
    sweep.beforeRow = [this] {
        return holdWhileSuspended();
    };
    // Stop and a failure end even a row in progress; a pause waits for it.
    sweep.stop = &m_stopRequested;
    sweep.consume = [this](std::size_t, std::span<const Step> steps) {
        handOver(std::span<const double>(m_blockValues).first(steps.size()), steps);
        return true;
    };
    sweep.firstBlockRows = FirstBatchSteps;
    sweep.largestBlockRows = LargestBatchSteps;
    sweep.rowCost = m_rowCost;
    // Started from this thread, whose vector registers are clean, and kept for the whole sweep.
    solveInBlocks(sweep);
}
