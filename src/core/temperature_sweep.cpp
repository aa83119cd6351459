#include "core/temperature_sweep.h"

#include "core/number_format.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <exception>
#include <functional>
#include <limits>
#include <mutex>
#include <thread>

namespace quorvane {

std::vector<double> sweepTemperatures(const SweepRange &range)
{
    std::vector<double> temperatures;
    TemperatureSteps(range).appendNext(std::numeric_limits<std::size_t>::max(), temperatures);
    return temperatures;
}

TemperatureSteps::TemperatureSteps(const SweepRange &range)
    : m_range(range)
    , m_next(range.startT)
    , m_ended(!(range.startT <= range.endT))
{ }

void TemperatureSteps::appendNext(std::size_t count, std::vector<double> &temperatures)
{
    for (; count > 0 && !m_ended; --count)
        temperatures.push_back(advance());
}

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
    m_ended = m_next == T || !(m_next <= m_range.endT);
    return T;
}

std::size_t countSweepTemperatures(const SweepRange &range, std::size_t limit)
{
    return TemperatureSteps(range).skipNext(limit + 1);
}

SweepProgress sweepProgress(const SweepRange &range, double currentT)
{
    // A double outside int's range must never be converted to int (undefined behaviour).
    constexpr double LargestInt = std::numeric_limits<int>::max();
    constexpr double ScaledMaximum = 1'000'000;
    const double span = range.endT - range.startT;
    const double done = currentT - range.startT;

    SweepProgress progress;
    if (span <= LargestInt) {
        progress.maximum = static_cast<int>(span);
        progress.position = static_cast<int>(std::clamp(done, 0.0, span));
    } else {
        progress.maximum = static_cast<int>(ScaledMaximum);
        progress.position = static_cast<int>(std::clamp(done / span, 0.0, 1.0) * ScaledMaximum);
    }
    double percent = currentT * 100 / range.endT;
    if (!std::isfinite(percent)) // currentT * 100 overflowed
        percent = currentT / range.endT * 100;
    progress.percent = static_cast<int>(std::clamp(percent, 0.0, 100.0));
    return progress;
}

std::string formatResultCell(const ResultRow &row, std::size_t column, bool intrinsic,
                             char decimalSeparator)
{
    switch (column) {
    case 0:
        return formatGeneral(row.T, intrinsic ? 15 : 10, decimalSeparator);
    case 1:
        return formatScientific(row.n, decimalSeparator);
    case 2:
        return formatScientific(row.p, decimalSeparator);
    case 3:
        return formatFixed(row.Ef, decimalSeparator);
    default:
        return formatFixed(row.Eg, decimalSeparator);
    }
}

RowTexts formatResultRow(const ResultRow &row, bool intrinsic, char decimalSeparator)
{
    return {formatResultCell(row, 0, intrinsic, decimalSeparator),
            formatResultCell(row, 1, intrinsic, decimalSeparator),
            formatResultCell(row, 2, intrinsic, decimalSeparator),
            formatResultCell(row, 3, intrinsic, decimalSeparator),
            formatResultCell(row, 4, intrinsic, decimalSeparator)};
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
    return std::max(1u, std::thread::hardware_concurrency());
}

namespace {

std::atomic<ThreadStarter *> installedStarter = nullptr;

} // namespace

ThreadStarter::~ThreadStarter() = default;

std::jthread ThreadStarter::start(std::function<void()> body)
{
    return std::jthread(std::move(body));
}

ThreadStarter &ThreadStarter::instance()
{
    static ThreadStarter production;
    ThreadStarter *installed = installedStarter.load();
    return installed ? *installed : production;
}

void ThreadStarter::install(ThreadStarter *replacement)
{
    installedStarter.store(replacement);
}

void forEachInParallel(std::size_t count, unsigned threads,
                       const std::function<void(std::size_t begin, std::size_t end)> &work)
{
    if (threads == 0)
        threads = solvingThreadCount();
    // Small jobs are not worth a thread start.
    constexpr std::size_t MinimumItemsPerThread = 256;
    threads
        = static_cast<unsigned>(std::min<std::size_t>(threads, count / MinimumItemsPerThread + 1));
    const std::size_t chunk = (count + threads - 1) / threads;

    // An exception leaving a thread's body would end the program, so each started part keeps
    // its first one for the caller. Declared before the threads: they use it until joined.
    std::mutex failureMutex;
    std::exception_ptr failure;
    const auto guardedWork = [&](std::size_t begin, std::size_t end) {
        try {
            work(begin, end);
        } catch (...) {
            std::lock_guard lock(failureMutex);
            if (!failure)
                failure = std::current_exception();
        }
    };
    {
        std::vector<std::jthread> workers;
        workers.reserve(threads - 1);
        // A refused thread throws here; the parts already started end before it leaves.
        for (unsigned t = 1; t < threads; ++t) {
            const std::size_t begin = std::min(count, t * chunk);
            const std::size_t end = std::min(count, begin + chunk);
            workers.push_back(ThreadStarter::instance().start(
                [&guardedWork, begin, end] { guardedWork(begin, end); }));
        }
        guardedWork(0, std::min(count, chunk));
    }
    if (failure)
        std::rethrow_exception(failure);
}

std::vector<ResultRow> solveTemperatures(const CarrierSolver &solver,
                                         const std::vector<double> &temperatures, unsigned threads)
{
    std::vector<ResultRow> rows(temperatures.size());
    forEachInParallel(temperatures.size(), threads, [&](std::size_t begin, std::size_t end) {
        for (std::size_t i = begin; i < end; ++i)
            rows[i] = solver.SolveAt(temperatures[i]);
    });
    return rows;
}

} // namespace quorvane
