// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A chart drawn as it draws itself on screen, at its size, for tests that look at its pixels.

#include "gui/toolkit/charting/chart.h"
#include "gui/toolkit/charting/chart_plot.h"

#include <QImage>
#include <QPixmap>

#include <qcustomplot.h>

namespace quorvane::test {

inline QImage chartPicture(Chart &chart)
{
    chart.rescale();
    QCustomPlot &plot = *plotOf(chart);
    return plot.toPixmap(plot.width(), plot.height()).toImage();
}

} // namespace quorvane::test
