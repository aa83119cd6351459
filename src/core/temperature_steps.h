// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The temperatures of a run, stepped from its start to its end, and its progress.

#include <cstddef>
#include <vector>

namespace quorvane {

struct SweepRange
{
    double startT = 0.0; // K
    double endT = 0.0; // K
    double stepT = 0.0; // K
};

// How many temperatures the sweep of `range` has, counted by the same accumulation but
// never beyond limit + 1, so a sweep too long to run costs no more to refuse than the limit.
// The span divided by the step is no count: rounding can make every step of the sweep
// shorter or longer than the step typed.
std::size_t countSweepTemperatures(const SweepRange &range, std::size_t limit);
// True when the sweep of `range` has at most `limit` temperatures, as countSweepTemperatures
// counts them. Decided from the span and the step where the rounding of every step together
// cannot move the count across the limit (each step rounds by at most half a unit in the last
// place of the largest temperature), counted only where it could: a check of ten million steps
// would otherwise take the window a frame on every Run.
bool sweepFitsIn(const SweepRange &range, std::size_t limit);
// About as many temperatures as the sweep has, and rarely fewer, without stepping through them
// (a count of ten million steps takes a frame): the span over the step with room for the
// rounding of each step, at most `limit`.
std::size_t expectedSweepTemperatures(const SweepRange &range, std::size_t limit);
// The temperatures of a sweep handed out a few at a time: start, start + step,
// (start + step) + step, ... while not above the end. The step is added to the previous
// temperature, never recomputed from the start, so rounding accumulates as in every earlier run
// of the program. The sweep also ends where the step has become too small to change the
// temperature, instead of looping forever.
class TemperatureSteps
{
public:
    explicit TemperatureSteps(const SweepRange &range);

    bool atEnd() const { return m_ended; }
    // Appends the next temperatures, at most `count` of them, to `temperatures`.
    void appendNext(std::size_t count, std::vector<double> &temperatures);
    // Steps over the next temperatures, at most `count` of them; returns how many.
    std::size_t skipNext(std::size_t count);

private:
    double advance();

    SweepRange m_range;
    double m_next = 0.0; // K
    bool m_ended = false;
};

// The progress shown at a step: the bar's range 0..maximum and position (kelvins above the
// start while the span fits an int, else scaled to a million parts) and the percentage of the
// end temperature reached, clamped to 0..100.
struct SweepProgress
{
    int maximum = 0;
    int position = 0;
    int percent = 0;
};
SweepProgress sweepProgress(const SweepRange &range, double currentT);

} // namespace quorvane
