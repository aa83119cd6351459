// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The guide lines of a chart as its plot holds them, for tests that look at their ranges and
// labels.

#include "gui/toolkit/charting/chart.h"
#include "gui/toolkit/charting/chart_plot.h"
#include "gui/toolkit/charting/guide_lines.h"

#include <qcustomplot.h>

namespace quorvane::test {

// Null while the chart has no guides.
inline const GuideLines *guideLines(const Chart &chart)
{
    for (int index = 0; index < plotOf(chart)->plottableCount(); ++index) {
        if (const auto *lines = dynamic_cast<const GuideLines *>(plotOf(chart)->plottable(index)))
            return lines;
    }
    return nullptr;
}

} // namespace quorvane::test
