// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/temperature_steps.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace quorvane {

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

bool sweepFitsIn(const SweepRange &range, std::size_t limit)
{
    if (!(range.startT <= range.endT))
        return true; // no temperature at all
    // Above every rounding error of a step: no temperature of the sweep or sum of one and the
    // step is larger in magnitude than |start| + |end| + step.
    const long double unit = (std::fabs(static_cast<long double>(range.startT))
                              + std::fabs(static_cast<long double>(range.endT)) + range.stepT)
        * std::numeric_limits<double>::epsilon();
    const long double span = static_cast<long double>(range.endT) - range.startT;
    const long double step = range.stepT;
    if (std::isfinite(span) && std::isfinite(unit) && step > 4 * unit) {
        // Temperature i lies within i half units of start + i step, and the step never fails to
        // move it, so the count is within these bounds (widened for their own rounding).
        const long double most = span / (step - unit) * (1 + 1e-12L) + 2;
        if (most <= static_cast<long double>(limit))
            return true;
        const long double fewest = span / (step + unit) * (1 - 1e-12L) - 1;
        if (fewest > static_cast<long double>(limit))
            return false;
    }
    return countSweepTemperatures(range, limit) <= limit;
}

std::size_t expectedSweepTemperatures(const SweepRange &range, std::size_t limit)
{
    const double steps = std::floor((range.endT - range.startT) / range.stepT);
    if (!(steps >= 0))
        return std::min<std::size_t>(1, limit);
    const double roomForRounding = steps / 1024 + 16;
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

} // namespace quorvane
