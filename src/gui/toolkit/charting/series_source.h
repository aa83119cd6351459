// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "gui/toolkit/charting/value_summary.h"

#include <QPointF>

#include <vector>

namespace quorvane {

// The points a chart series shows, kept by their owner: the chart reads them where they are,
// so a series of ten million points costs the chart no copy of them. x is monotonic in the
// index, rising or, when descending(), falling (a rising sweep seen on a 1000/T axis).
class SeriesSource
{
public:
    virtual ~SeriesSource() = default;

    virtual int count() const = 0;
    virtual double x(int index) const = 0;
    virtual double y(int index) const = 0;
    virtual bool descending() const { return false; }
    // The summary of the y values, which the chart brings up to date before it reads it.
    // Sources with the same y values may share one.
    virtual ValueSummary &summary() const = 0;
};

// A few points held by the source itself, sorted by x.
class PointList : public SeriesSource
{
public:
    explicit PointList(std::vector<QPointF> points);

    int count() const override { return int(m_points.size()); }
    double x(int index) const override { return m_points[std::size_t(index)].x(); }
    double y(int index) const override { return m_points[std::size_t(index)].y(); }
    ValueSummary &summary() const override { return m_summary; }

private:
    std::vector<QPointF> m_points;
    mutable ValueSummary m_summary;
};

} // namespace quorvane
