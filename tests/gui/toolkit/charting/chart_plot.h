// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The plot a chart draws on, for tests that press its pixels or read its axes.

#include "gui/toolkit/charting/chart.h"

#include <qcustomplot.h>

namespace quorvane::test {

inline QCustomPlot *plotOf(const Chart &chart)
{
    return chart.findChild<QCustomPlot *>(QString(), Qt::FindDirectChildrenOnly);
}

} // namespace quorvane::test
