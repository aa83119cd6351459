// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/toolkit/charting/series_source.h"

#include <algorithm>

namespace quorvane {

// Sorts the points by x once, at construction; points of equal x keep the order they were given
// in.
PointList::PointList(std::vector<QPointF> points)
    : m_points(std::move(points))
{
    std::stable_sort(m_points.begin(), m_points.end(),
                     [](const QPointF &a, const QPointF &b) { return a.x() < b.x(); });
}

} // namespace quorvane
