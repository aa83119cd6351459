// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/toolkit/charting/source_graph.h"

#include <algorithm>
#include <cmath>

namespace quorvane {

ValueSummary &SeriesData::summary() const
{
    ValueSummary &summary = source->summary();
    summary.catchUp(*source);
    return summary;
}

ValueSummary::Extremes SeriesData::extremes(int first, int end) const
{
    if (!source || first >= end)
        return {};
    if (!source->descending())
        return summary().extremes(*source, first, end);
    const int count = source->count();
    return summary().extremes(*source, count - end, count - first);
}

SourceGraph::SourceGraph(QCPAxis *keyAxis, QCPAxis *valueAxis,
                         std::shared_ptr<const SeriesData> data, ChartSeries::Kind kind,
                         ValueShift shift)
    : QCPGraph(keyAxis, valueAxis)
    , m_data(std::move(data))
    , m_kind(kind)
    , m_shift(shift)
{
    // The points loaded are few already, and drawn as they are: sampled once more, a
    // column's extremes could land in the next column.
    setAdaptiveSampling(false);
}

QCPRange SourceGraph::getKeyRange(bool &foundRange, QCP::SignDomain inSignDomain) const
{
    return keyRange(*m_data, foundRange, inSignDomain);
}

QCPRange SourceGraph::getValueRange(bool &foundRange, QCP::SignDomain inSignDomain,
                                    const QCPRange &inKeyRange) const
{
    return valueRange(*m_data, m_shift, foundRange, inSignDomain, inKeyRange);
}

QCPRange SourceGraph::keyRange(const SeriesData &data, bool &foundRange,
                               QCP::SignDomain inSignDomain)
{
    int first = 0;
    int last = data.count() - 1;
    if (inSignDomain == QCP::sdPositive)
        first = data.firstIndexAbove(0);
    else if (inSignDomain == QCP::sdNegative)
        last = data.firstIndexFrom(0) - 1;
    foundRange = first <= last && first >= 0 && last < data.count();
    return foundRange ? QCPRange(data.x(first), data.x(last)) : QCPRange();
}

QCPRange SourceGraph::valueRange(const SeriesData &data, ValueShift shift, bool &foundRange,
                                 QCP::SignDomain inSignDomain, const QCPRange &inKeyRange)
{
    foundRange = false;
    if (data.count() == 0)
        return {};
    if (inKeyRange != QCPRange()) {
        ValueSummary::DomainRange range;
        const int end = data.firstIndexAbove(inKeyRange.upper);
        for (int index = data.firstIndexFrom(inKeyRange.lower); index < end; ++index) {
            const double y = shift(data.y(index));
            range.take(y, ValueSummary::DomainRange::inDomain(y, inSignDomain));
        }
        foundRange = range.haveLower && range.haveUpper;
        return range.range;
    }
    if (!shift.followValues) {
        foundRange = ValueSummary::DomainRange::inDomain(shift.offset, inSignDomain);
        return QCPRange(shift.offset, shift.offset);
    }
    if (shift.offset == 0)
        return data.summary().valueRange(inSignDomain, &foundRange);
    // The sign of a moved value is not that of the stored one: move the whole range.
    const QCPRange stored = data.summary().valueRange(QCP::sdBoth, &foundRange);
    const QCPRange range(stored.lower + shift.offset, stored.upper + shift.offset);
    foundRange = foundRange
        && ValueSummary::DomainRange::inDomain(
                     inSignDomain == QCP::sdNegative ? range.upper : range.lower, inSignDomain);
    return range;
}

void SourceGraph::drawInstead(QCPPainter *painter, std::shared_ptr<const SeriesData> data,
                              ValueShift shift)
{
    m_data = std::move(data);
    m_shift = shift;
    draw(painter);
}

void SourceGraph::draw(QCPPainter *painter)
{
    loadPointsInView();
    QCPGraph::draw(painter);
}

void SourceGraph::loadPointsInView()
{
    QVector<QCPGraphData> points;
    const SeriesData &data = *m_data;
    const int count = data.count();
    if (count > 0) {
        const QCPRange keys = keyAxis()->range();
        // One point beyond each side, so that a line runs on to the plot's edges.
        const int first = std::max(data.firstIndexFrom(keys.lower) - 1, 0);
        const int end = std::min(data.firstIndexAbove(keys.upper) + 1, count);
        const int columns = keyAxis()->axisRect()->width();
        // A level line (a band edge or an impurity level at one temperature) is its two ends:
        // a chart of a thousand levels then draws a thousand segments, not a thousand
        // polylines of every point.
        std::optional<double> level;
        if (m_kind == ChartSeries::Kind::Line && end - first > 2) {
            if (!m_shift.followValues) {
                level = m_shift.offset;
            } else {
                const ValueSummary::Extremes extremes = data.extremes(first, end);
                if (extremes.found && !extremes.skippedNaN && extremes.lowest == extremes.highest)
                    level = m_shift(extremes.lowest);
            }
        }
        if (level) {
            points.append(QCPGraphData(data.x(first), *level));
            points.append(QCPGraphData(data.x(end - 1), *level));
        } else if (end - first <= 2 * columns + 2) {
            points.reserve(end - first);
            for (int index = first; index < end; ++index)
                points.append(QCPGraphData(data.x(index), m_shift(data.y(index))));
        } else {
            summarise(points, first, end);
        }
    }
    mDataContainer->set(points, true);
}

// The points of [first, end), one pixel column after another.
void SourceGraph::summarise(QVector<QCPGraphData> &points, int first, int end) const
{
    const SeriesData &data = *m_data;
    const QCPAxis *axis = keyAxis();
    int index = first;
    while (index < end) {
        const double column = std::floor(axis->coordToPixel(data.x(index)));
        const double columnEnd = axis->pixelToCoord(column + 1);
        // The column's points lie between this one and the end of the view.
        int next = std::isfinite(columnEnd) ? data.firstIndexFrom(columnEnd, index, end) : end;
        next = std::clamp(next, index + 1, end);
        if (next - index <= 3) {
            for (int point = index; point < next; ++point)
                points.append(QCPGraphData(data.x(point), m_shift(data.y(point))));
        } else if (m_kind == ChartSeries::Kind::Line) {
            points.append(QCPGraphData(data.x(index), m_shift(data.y(index))));
            addExtremes(points, index + 1, next - 1, 0);
            points.append(QCPGraphData(data.x(next - 1), m_shift(data.y(next - 1))));
        } else {
            addExtremes(points, index, next, 0);
        }
        index = next;
    }
}

// The least and greatest value of [first, end) at its middle key. For circles, split until
// the two lie within a circle's width of each other, so that the circles between them
// touch, and one circle where they share a pixel row.
void SourceGraph::addExtremes(QVector<QCPGraphData> &points, int first, int end, int depth) const
{
    const SeriesData &data = *m_data;
    const ValueSummary::Extremes extremes = data.extremes(first, end);
    if (!extremes.found)
        return;
    const double lowest = m_shift(extremes.lowest);
    const double highest = m_shift(extremes.highest);
    const double key = (data.x(first) + data.x(end - 1)) / 2;
    if (m_kind == ChartSeries::Kind::Line) {
        points.append(QCPGraphData(key, lowest));
        points.append(QCPGraphData(key, highest));
        return;
    }
    const auto [lowestRow, lowestOff] = rowOnScreen(lowest);
    const auto [highestRow, highestOff] = rowOnScreen(highest);
    // Circles wholly beyond the plot area are never seen: a carrier density falls hundreds
    // of decades below a log axis at low temperatures.
    if (lowestOff && highestOff && lowestRow == highestRow)
        return;
    const double rows = std::abs(lowestRow - highestRow);
    if (rows > ChartSeries::pointSize && depth < DeepestSplit && end - first > 2) {
        const int middle = first + (end - first) / 2;
        addExtremes(points, first, middle, depth + 1);
        addExtremes(points, middle, end, depth + 1);
        return;
    }
    points.append(QCPGraphData(key, lowest));
    if (rows >= 1)
        points.append(QCPGraphData(key, highest));
}

// The pixel row of `value`, held within a circle's size beyond the plot area's edges, and
// whether it lies beyond them, where no circle shows. A value a log axis cannot show (zero
// or below) lies beyond its lower edge.
std::pair<double, bool> SourceGraph::rowOnScreen(double value) const
{
    const QCPAxis *axis = valueAxis();
    const QRect area = axis->axisRect()->rect();
    const double above = area.top() - ChartSeries::pointSize;
    const double below = area.bottom() + ChartSeries::pointSize;
    const double row = axis->coordToPixel(value);
    if (std::isnan(row))
        return {axis->rangeReversed() ? above : below, true};
    return {std::clamp(row, above, below), row <= above || row >= below};
}

} // namespace quorvane
