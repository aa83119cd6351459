// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "core/carrier_solver.h"

#include <QString>

#include <array>
#include <span>

namespace quorvane {

class Chart;
class ChartSeries;
class MeasuredPoints;

// The Arrhenius slope over a temperature range the user selects on the carrier chart's 1000/T
// axis: E = -k d ln(n) / d(1/T) of the computed n and p and of the measured points, each from
// the least-squares line through its points in the range, drawn over the range.
class ActivationEnergy
{
public:
    explicit ActivationEnergy(Chart &chart);

    // What to measure: the sweep's rows and the measured points, each carrier where shown.
    struct Curves
    {
        std::span<const ResultRow> rows;
        const MeasuredPoints *measured = nullptr; // null when none are shown
        bool electrons = true;
        bool holes = true;
    };
    // Fits each curve over the temperatures between `lowestK` and `highestK` (either order),
    // draws the lines and returns the status line's sentence.
    QString measure(const Curves &curves, double lowestK, double highestK);
    // Takes the lines away.
    void clear();

private:
    // Per carrier (n, p): the computed curve's line, the measured points' line.
    std::array<std::array<ChartSeries *, 2>, 2> m_lines {};
};

} // namespace quorvane
