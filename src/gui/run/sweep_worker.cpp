#include "gui/run/sweep_worker.h"

#include <algorithm>

using namespace quorvane;

namespace {

// The first batches are small so the first rows show at once; later ones are larger so two
// cores share the solving. A batch is also the unit that Pause and Stop wait for.
constexpr std::size_t FirstBatchSteps = 16;
constexpr std::size_t LargestBatchSteps = 2048;
// The worker waits when the window is this far behind, which bounds both the memory of the
// queue and how much a Stop still lets land.
constexpr std::size_t MostPendingSteps = 16384;

} // namespace

SweepWorker::SweepWorker(const CarrierSolver &solver, const SweepRange &range,
                         char decimalSeparator, QObject *parent)
    : QObject(parent)
    , m_solver(solver)
    , m_range(range)
    , m_decimalSeparator(decimalSeparator)
    , m_intrinsic(solver.Classify() == ConductionType::Intrinsic)
{ }

SweepWorker::~SweepWorker()
{
    Terminate();
    WaitFor();
}

void SweepWorker::Resume()
{
    std::lock_guard lock(m_mutex);
    m_suspended = false;
    if (!m_started) {
        m_started = true;
        m_thread = std::thread(&SweepWorker::run, this);
    }
    m_wake.notify_all();
}

void SweepWorker::Suspend()
{
    std::lock_guard lock(m_mutex);
    m_suspended = true;
}

void SweepWorker::Terminate()
{
    std::lock_guard lock(m_mutex);
    m_terminated = true;
    m_stopRequested = true;
    m_wake.notify_all();
}

bool SweepWorker::Terminated() const
{
    std::lock_guard lock(m_mutex);
    return m_terminated;
}

bool SweepWorker::Suspended() const
{
    std::lock_guard lock(m_mutex);
    return m_suspended;
}

bool SweepWorker::Ended() const
{
    std::lock_guard lock(m_mutex);
    return m_ended;
}

void SweepWorker::WaitFor()
{
    if (m_thread.joinable())
        m_thread.join();
}

std::vector<SweepWorker::Step> SweepWorker::takeSteps(std::size_t maximum)
{
    std::lock_guard lock(m_mutex);
    const std::size_t count = std::min(maximum, m_pending.size());
    const auto end = m_pending.begin() + static_cast<std::ptrdiff_t>(count);
    std::vector<Step> steps(std::make_move_iterator(m_pending.begin()),
                            std::make_move_iterator(end));
    m_pending.erase(m_pending.begin(), end);
    m_wake.notify_all(); // a backlogged worker may go on
    return steps;
}

bool SweepWorker::hasPendingSteps() const
{
    std::lock_guard lock(m_mutex);
    return !m_pending.empty();
}

// False when the worker is to end.
bool SweepWorker::waitWhileSuspendedOrBacklogged()
{
    std::unique_lock lock(m_mutex);
    m_wake.wait(lock, [this] {
        return m_terminated || (!m_suspended && m_pending.size() < MostPendingSteps);
    });
    return !m_terminated;
}

void SweepWorker::handOver(std::vector<Step> &&steps)
{
    bool wasEmpty = false;
    {
        std::lock_guard lock(m_mutex);
        wasEmpty = m_pending.empty();
        std::move(steps.begin(), steps.end(), std::back_inserter(m_pending));
    }
    if (wasEmpty)
        emit stepsReady();
}

void SweepWorker::run()
{
    std::size_t batchSteps = FirstBatchSteps;
    std::vector<double> temperatures;
    double currentT = m_range.startT;
    bool sweepEnded = !(currentT <= m_range.endT);
    while (!sweepEnded && waitWhileSuspendedOrBacklogged()) {
        // The temperature accumulates step by step, never recomputed from the start.
        temperatures.clear();
        while (temperatures.size() < batchSteps && currentT <= m_range.endT) {
            temperatures.push_back(currentT);
            const double nextT = currentT + m_range.stepT;
            if (nextT == currentT) { // a step too small to advance: the sweep cannot go on
                sweepEnded = true;
                break;
            }
            currentT = nextT;
        }
        sweepEnded = sweepEnded || !(currentT <= m_range.endT);

        // Both cores solve and format: the texts are the larger part of a step's work after
        // the solve, and the window only copies them in. A stop request ends the batch after
        // the rows in progress; only the unbroken run of finished rows from its start is kept.
        std::vector<Step> steps(temperatures.size());
        std::vector<char> solved(temperatures.size(), 0);
        forEachInParallel(steps.size(), 0, [&](std::size_t begin, std::size_t end) {
            for (std::size_t i = begin; i < end && !m_stopRequested; ++i) {
                steps[i].row = m_solver.SolveAt(temperatures[i]);
                steps[i].texts = formatResultRow(steps[i].row, m_intrinsic, m_decimalSeparator);
                solved[i] = 1;
            }
        });
        const auto firstUnsolved = std::find(solved.begin(), solved.end(), 0);
        steps.resize(std::size_t(firstUnsolved - solved.begin()));
        if (!steps.empty())
            handOver(std::move(steps));
        batchSteps = std::min(batchSteps * 2, LargestBatchSteps);
    }
    {
        std::lock_guard lock(m_mutex);
        m_ended = true;
    }
    emit finished();
}
