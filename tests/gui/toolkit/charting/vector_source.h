// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "gui/toolkit/charting/series_source.h"

#include <QPointF>

#include <vector>

namespace quorvane::test {

// Points a test keeps in the order it gives them, x rising or falling, and may add to, as the
// results model keeps a sweep's rows.
class VectorSource : public SeriesSource
{
public:
    explicit VectorSource(std::vector<QPointF> points = {}, bool descending = false)
        : points(std::move(points))
        , m_descending(descending)
    { }

    int count() const override { return int(points.size()); }
    double x(int index) const override { return points[std::size_t(index)].x(); }
    double y(int index) const override { return points[std::size_t(index)].y(); }
    bool descending() const override { return m_descending; }
    ValueSummary &summary() const override { return m_summary; }

    std::vector<QPointF> points;

private:
    bool m_descending;
    mutable ValueSummary m_summary;
};

} // namespace quorvane::test
