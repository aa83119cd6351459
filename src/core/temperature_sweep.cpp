#include "core/temperature_sweep.h"

#include "core/number_format.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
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
    for (; count > 0 && !m_ended; --count) {
        const double T = m_next;
        temperatures.push_back(T);
        m_next = T + m_range.stepT;
        m_ended = m_next == T || !(m_next <= m_range.endT);
    }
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

RowTexts formatResultRow(const ResultRow &row, bool intrinsic, char decimalSeparator)
{
    const int temperatureDigits = intrinsic ? 15 : 10;
    return {formatGeneral(row.T, temperatureDigits, decimalSeparator),
            formatScientific(row.n, decimalSeparator), formatScientific(row.p, decimalSeparator),
            formatFixed(row.Ef, decimalSeparator), formatFixed(row.Eg, decimalSeparator)};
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

void forEachInParallel(std::size_t count, unsigned threads,
                       const std::function<void(std::size_t begin, std::size_t end)> &work)
{
    if (threads == 0)
        threads = std::max(1u, std::thread::hardware_concurrency());
    // Small jobs are not worth a thread start.
    constexpr std::size_t MinimumItemsPerThread = 256;
    threads
        = static_cast<unsigned>(std::min<std::size_t>(threads, count / MinimumItemsPerThread + 1));

    const std::size_t chunk = (count + threads - 1) / threads;
    std::vector<std::jthread> workers;
    for (unsigned t = 1; t < threads; ++t) {
        const std::size_t begin = std::min(count, t * chunk);
        workers.emplace_back(work, begin, std::min(count, begin + chunk));
    }
    work(0, std::min(count, chunk));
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
