// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/temperature_sweep.h"

#include "core/number_format.h"
#include "core/usable_cpus.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <exception>
#include <functional>
#include <limits>
#include <mutex>
#include <thread>
#include <utility>

namespace quorvane {

// Steps a temperature range, solves the carrier state at each temperature on several threads, and
// turns the results into progress figures and table texts. TemperatureSteps does the stepping for
// both the whole list and the bounded count. SolvingThreads posts one job at a time under its
// mutex: the caller runs part 0 while helpers, woken by the job number, run the others, and the
// caller leaves only when their count of unfinished parts reaches zero. ThreadStarter and
// PartRunner sit between the pool and the threads or work it runs, and a replacement for either
// must be installed before a sweep starts.
std::vector<double> sweepTemperatures(const SweepRange &range)
{
    std::vector<double> temperatures;
    TemperatureSteps(range).appendNext(std::numeric_limits<std::size_t>::max(), temperatures);
    return temperatures;
}

// The negated comparison also ends the sweep at once when either bound is NaN, so such a range
// gives no temperatures, just as one whose start lies above its end.
TemperatureSteps::TemperatureSteps(const SweepRange &range)
    : m_range(range)
    , m_next(range.startT)
    , m_ended(!(range.startT <= range.endT))
{ }

// What `temperatures` already holds is kept. Successive calls continue from the stored next
// temperature, so pieces of any size join into the same sweep.
void TemperatureSteps::appendNext(std::size_t count, std::vector<double> &temperatures)
{
    for (; count > 0 && !m_ended; --count)
        temperatures.push_back(advance());
}

// A result smaller than `count` means that the sweep ended. Skipping goes through the same
// additions as appending, so both agree on the count to the last rounding.
std::size_t TemperatureSteps::skipNext(std::size_t count)
{
    std::size_t skipped = 0;
    for (; skipped < count && !m_ended; ++skipped)
        advance();
    return skipped;
}

// The step is added to the previous temperature, never recomputed from the start; the sweep
// ends past the end temperature or where the step no longer changes the temperature.
double TemperatureSteps::advance()
{
    const double T = m_next;
    m_next = T + m_range.stepT;
    // A step of 0, or one lost in rounding, leaves m_next equal to T, so the sweep ends after
    // giving T once. The negated comparison also stops on a NaN.
    m_ended = m_next == T || !(m_next <= m_range.endT);
    return T;
}

std::size_t countSweepTemperatures(const SweepRange &range, std::size_t limit)
{
    return TemperatureSteps(range).skipNext(limit + 1);
}

std::size_t expectedSweepTemperatures(const SweepRange &range, std::size_t limit)
{
    const double steps = std::floor((range.endT - range.startT) / range.stepT);
    // A negative or NaN quotient, such as 0 / 0 for equal bounds and no step, fails this test and
    // is answered with one temperature, before any conversion to an integer.
    if (!(steps >= 0))
        return std::min<std::size_t>(1, limit);
    // From 0 to 1024 by 1 there are 1024 steps, the room is 1 + 16, and the estimate is 1024 + 1 +
    // 17 = 1042 for a sweep of 1025 temperatures.
    const double roomForRounding = steps / 1024 + 16;
    // The minimum is taken in double, so a huge or infinite estimate is cut to the limit before it
    // is converted.
    return std::size_t(std::min(steps + 1 + roomForRounding, double(limit)));
}

SweepProgress sweepProgress(const SweepRange &range, double currentT)
{
    // A double outside int's range must never be converted to int (undefined behaviour).
    constexpr double LargestInt = std::numeric_limits<int>::max();
    constexpr double ScaledMaximum = 1'000'000;
    const double span = range.endT - range.startT;
    const double done = currentT - range.startT;

    SweepProgress progress;
    // From 100 to 500 at 300, the maximum is 400 and the position 200, while the percentage below
    // is 300 * 100 / 500 = 60, because it counts from zero and not from the start.
    if (span <= LargestInt) {
        progress.maximum = static_cast<int>(span);
        progress.position = static_cast<int>(std::clamp(done, 0.0, span));
    } else {
        progress.maximum = static_cast<int>(ScaledMaximum);
        progress.position = static_cast<int>(std::clamp(done / span, 0.0, 1.0) * ScaledMaximum);
    }
    double percent = currentT * 100 / range.endT;
    // Dividing first keeps the intermediate value small; multiplying first is the normal path.
    if (!std::isfinite(percent)) // currentT * 100 overflowed
        percent = currentT / range.endT * 100;
    progress.percent = static_cast<int>(std::clamp(percent, 0.0, 100.0));
    return progress;
}

std::string formatResultCell(const ResultRow &row, ResultColumn column, bool intrinsic,
                             char decimalSeparator)
{
    // The last column leaves the switch and is formatted after it, so every path returns a value
    // and a switch without a default lets compilers warn about a new column.
    switch (column) {
    case ResultColumn::Temperature:
        return formatGeneral(row.T, intrinsic ? 15 : 10, decimalSeparator);
    case ResultColumn::Electrons:
        return formatScientific(row.n, decimalSeparator);
    case ResultColumn::Holes:
        return formatScientific(row.p, decimalSeparator);
    case ResultColumn::Fermi:
        return formatFixed(row.Ef, decimalSeparator);
    case ResultColumn::Bandgap:
        break;
    }
    return formatFixed(row.Eg, decimalSeparator);
}

double resultValue(const ResultRow &row, ResultColumn column)
{
    switch (column) {
    case ResultColumn::Temperature:
        return row.T;
    case ResultColumn::Electrons:
        return row.n;
    case ResultColumn::Holes:
        return row.p;
    case ResultColumn::Fermi:
        return row.Ef;
    case ResultColumn::Bandgap:
        break;
    }
    return row.Eg;
}

ResultTexts formatResultRow(const ResultRow &row, bool intrinsic, char decimalSeparator)
{
    return {formatResultCell(row, ResultColumn::Temperature, intrinsic, decimalSeparator),
            formatResultCell(row, ResultColumn::Electrons, intrinsic, decimalSeparator),
            formatResultCell(row, ResultColumn::Holes, intrinsic, decimalSeparator),
            formatResultCell(row, ResultColumn::Fermi, intrinsic, decimalSeparator),
            formatResultCell(row, ResultColumn::Bandgap, intrinsic, decimalSeparator)};
}

ConductionTypeTexts conductionTypeTexts(ConductionType type)
{
    switch (type) {
    case ConductionType::PType:
        return {"hole", "electron", "p-type"};
    case ConductionType::NType:
        return {"electron", "hole", "n-type"};
    case ConductionType::Intrinsic:
        break;
    }
    return {"electron or hole", "electron or hole", "Intrinsic"};
}

unsigned solvingThreadCount()
{
    return usableCpuCount();
}

namespace {

// A seam's production object and the replacement a test may have installed in its place.
template<typename Seam> struct SeamSlot
{
    Seam production;
    std::atomic<Seam *> installed = nullptr;

    static SeamSlot &instance()
    {
        static SeamSlot slot;
        return slot;
    }
    Seam &current()
    {
        Seam *replacement = installed.load();
        return replacement ? *replacement : production;
    }
};

} // namespace

ThreadStarter::~ThreadStarter() = default;

std::jthread ThreadStarter::start(std::function<void()> body)
{
    return std::jthread(std::move(body));
}

ThreadStarter &ThreadStarter::instance()
{
    return SeamSlot<ThreadStarter>::instance().current();
}

void ThreadStarter::install(ThreadStarter *replacement)
{
    SeamSlot<ThreadStarter>::instance().installed.store(replacement);
}

PartRunner::~PartRunner() = default;

void PartRunner::run(const SolvingThreads::Work &work, std::size_t begin, std::size_t end)
{
    work(begin, end);
}

PartRunner &PartRunner::instance()
{
    return SeamSlot<PartRunner>::instance().current();
}

void PartRunner::install(PartRunner *replacement)
{
    SeamSlot<PartRunner>::instance().installed.store(replacement);
}

// solvingThreadCount() gives at least one, so m_threads is never 0 and `m_threads - 1` in forEach
// cannot wrap. No thread starts here.
SolvingThreads::SolvingThreads(unsigned threads)
    : m_threads(threads == 0 ? solvingThreadCount() : threads)
{ }

SolvingThreads::~SolvingThreads()
{
    {
        // Setting the flag under the mutex keeps a helper from missing it between testing its
        // condition and going to sleep; a missed wake-up would make the join below wait forever.
        std::lock_guard lock(m_mutex);
        m_closing = true;
    }
    m_jobPosted.notify_all();
    m_helpers.clear(); // joins them
}

unsigned SolvingThreads::partsOf(std::size_t count, unsigned threads, std::size_t itemCost)
{
    // A part never holds less than one item, however costly each is.
    const std::size_t cost = std::max<std::size_t>(itemCost, 1);
    constexpr std::size_t most = std::numeric_limits<std::size_t>::max();
    // The product is capped at the largest size_t instead of wrapping to a small number, which
    // would leave a very costly job on one thread.
    const std::size_t work = count > most / cost ? most : count * cost;
    // 1000 items of cost 1 give 1000 / 256 + 1 = 4 parts. Two items of cost 1000 give 2000 / 256 +
    // 1 = 8, cut to 2 by the item count. An empty job still counts as one part.
    const std::size_t parts
        = std::min(work / MinimumItemsPerPart + 1, std::max<std::size_t>(count, 1));
    return static_cast<unsigned>(std::min<std::size_t>(threads, parts));
}

void SolvingThreads::forEach(std::size_t count, const Work &work, std::size_t itemCost)
{
    const unsigned parts = partsOf(count, m_threads, itemCost);

    // A refused thread throws here, before any part runs; the helpers already started wait
    // for the next job or the end.
    m_helpers.reserve(m_threads - 1);
    while (m_helpers.size() + 1 < parts) {
        const auto part = static_cast<unsigned>(m_helpers.size() + 1);
        std::uint64_t jobsBefore = 0;
        {
            std::lock_guard lock(m_mutex);
            // The number is read before the thread starts. However late the helper first runs, it
            // sees the number raised below as a new job and takes its part.
            jobsBefore = m_jobNumber;
        }
        m_helpers.push_back(ThreadStarter::instance().start(
            [this, part, jobsBefore] { helperLoop(part, jobsBefore); }));
    }

    {
        std::lock_guard lock(m_mutex);
        ++m_jobNumber;
        m_work = &work;
        m_count = count;
        // Rounded up so that the parts cover every item: 5 items in 4 parts give a chunk of 2,
        // hence [0,2), [2,4), [4,5) and the empty [5,5).
        m_chunk = (count + parts - 1) / parts;
        m_parts = parts;
        // Part 0 is left out, since the caller runs it itself and needs no signal for it.
        m_unfinishedHelperParts = parts - 1;
        m_failure = nullptr;
    }
    if (parts > 1)
        m_jobPosted.notify_all();
    runPart(0);

    std::exception_ptr failure;
    {
        std::unique_lock lock(m_mutex);
        // The parts use `work` until they end.
        m_partsEnded.wait(lock, [this] { return m_unfinishedHelperParts == 0; });
        // `work` belongs to the caller and may be gone after the return, so no pointer to it is
        // kept.
        m_work = nullptr;
        failure = std::exchange(m_failure, nullptr);
    }
    if (failure)
        std::rethrow_exception(failure);
}

// An exception leaving a thread's body would end the program, so each part keeps the job's
// first one for the caller.
void SolvingThreads::runPart(unsigned part)
{
    std::size_t begin = 0;
    std::size_t end = 0;
    const Work *work = nullptr;
    {
        std::lock_guard lock(m_mutex);
        // Both ends are cut to the item count, so a part past the last item gets an empty range
        // instead of one out of bounds.
        begin = std::min(m_count, part * m_chunk);
        end = std::min(m_count, begin + m_chunk);
        work = m_work;
    }
    try {
        // The work runs without the mutex; holding it here would make the parts run one after the
        // other.
        PartRunner::instance().run(*work, begin, end);
    } catch (...) {
        std::lock_guard lock(m_mutex);
        if (!m_failure)
            m_failure = std::current_exception();
    }
}

// A helper started for a job takes that job: it waits for the first job after `lastJob`.
void SolvingThreads::helperLoop(unsigned part, std::uint64_t lastJob)
{
    for (;;) {
        {
            std::unique_lock lock(m_mutex);
            // Comparing numbers rather than relying on the notification handles spurious wake-ups,
            // and also jobs posted without one because they had a single part.
            m_jobPosted.wait(lock, [&] { return m_closing || m_jobNumber != lastJob; });
            if (m_closing)
                return;
            lastJob = m_jobNumber;
            // Helpers beyond the job's parts are not in m_unfinishedHelperParts, so they must go
            // back to waiting without lowering it.
            if (part >= m_parts)
                continue; // a job too small to need this helper
        }
        runPart(part);
        {
            std::lock_guard lock(m_mutex);
            --m_unfinishedHelperParts;
        }
        // One waiter is enough, because only the thread inside forEach waits on this condition.
        m_partsEnded.notify_one();
    }
}

void forEachInParallel(std::size_t count, unsigned threads, const SolvingThreads::Work &work)
{
    // The temporary pool is destroyed at the end of this statement, also when forEach throws, so
    // its helpers are joined before the caller goes on.
    SolvingThreads(threads).forEach(count, work);
}

std::vector<ResultRow> solveTemperatures(const CarrierSolver &solver,
                                         const std::vector<double> &temperatures, unsigned threads)
{
    // The rows exist before the threads start, and each index belongs to exactly one part, so
    // writing needs no lock and the order is kept. solveAt is called on the one shared solver from
    // several threads at once.
    std::vector<ResultRow> rows(temperatures.size());
    forEachInParallel(temperatures.size(), threads, [&](std::size_t begin, std::size_t end) {
        for (std::size_t i = begin; i < end; ++i)
            rows[i] = solver.solveAt(temperatures[i]);
    });
    return rows;
}

} // namespace quorvane
