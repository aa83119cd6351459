// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/toolkit/charting/chart_series.h"

#include "gui/toolkit/charting/series_source.h"

#include <qcustomplot.h>

#include <algorithm>
#include <cmath>

namespace quorvane {

// A series' source read in ascending x, shared with the guides drawn from it, so that they
// follow it when the series is given another source.
struct SeriesData
{
    std::shared_ptr<const SeriesSource> source;

    int count() const { return source ? source->count() : 0; }
    // The source's index of the point at `index` in ascending x.
    int sourceIndex(int index) const
    {
        return source->descending() ? source->count() - 1 - index : index;
    }
    double x(int index) const { return source->x(sourceIndex(index)); }
    double y(int index) const { return source->y(sourceIndex(index)); }

    // The first index in [lower, upper) at which `before` no longer holds (it holds for a
    // leading run only); upper when it holds throughout.
    template<typename Before> int firstIndexNot(Before before, int lower, int upper) const
    {
        while (lower < upper) {
            const int middle = lower + (upper - lower) / 2;
            if (before(x(middle)))
                lower = middle + 1;
            else
                upper = middle;
        }
        return lower;
    }
    int firstIndexFrom(double key, int lower, int upper) const
    {
        return firstIndexNot([key](double x) { return x < key; }, lower, upper);
    }
    int firstIndexFrom(double key) const { return firstIndexFrom(key, 0, count()); }
    int firstIndexAbove(double key) const
    {
        return firstIndexNot([key](double x) { return x <= key; }, 0, count());
    }

    ValueSummary &summary() const
    {
        ValueSummary &summary = source->summary();
        summary.catchUp(*source);
        return summary;
    }
    ValueSummary::Extremes extremes(int first, int end) const
    {
        if (!source || first >= end)
            return {};
        if (!source->descending())
            return summary().extremes(*source, first, end);
        const int count = source->count();
        return summary().extremes(*source, count - end, count - first);
    }
};

namespace {

// Where a guide's values lie: its source's moved by an offset, or level at it.
struct ValueShift
{
    bool followValues = true;
    double offset = 0;

    double operator()(double y) const { return followValues ? y + offset : offset; }
};

// A graph that draws a series' source. Before each redraw it loads the points in view into its
// own small store, where QCPGraph draws them; where there are more of them than twice the
// pixels across, each pixel column's points are summed up by their first, least, greatest and
// last values for a line, and for circles by the least and greatest values of spans of points
// narrow enough that the circles between them touch.
class SourceGraph : public QCPGraph
{
public:
    SourceGraph(QCPAxis *keyAxis, QCPAxis *valueAxis, std::shared_ptr<const SeriesData> data,
                ChartSeries::Kind kind, ValueShift shift = {})
        : QCPGraph(keyAxis, valueAxis)
        , m_data(std::move(data))
        , m_kind(kind)
        , m_shift(shift)
    {
        // The points loaded are few already, and drawn as they are: sampled once more, a
        // column's extremes could land in the next column.
        setAdaptiveSampling(false);
    }

    QCPRange getKeyRange(bool &foundRange, QCP::SignDomain inSignDomain) const override
    {
        const SeriesData &data = *m_data;
        int first = 0;
        int last = data.count() - 1;
        if (inSignDomain == QCP::sdPositive)
            first = data.firstIndexAbove(0);
        else if (inSignDomain == QCP::sdNegative)
            last = data.firstIndexFrom(0) - 1;
        foundRange = first <= last && first >= 0 && last < data.count();
        return foundRange ? QCPRange(data.x(first), data.x(last)) : QCPRange();
    }

    QCPRange getValueRange(bool &foundRange, QCP::SignDomain inSignDomain,
                           const QCPRange &inKeyRange) const override
    {
        const SeriesData &data = *m_data;
        foundRange = false;
        if (data.count() == 0)
            return {};
        if (inKeyRange != QCPRange())
            return valueRangeIn(foundRange, inSignDomain, inKeyRange);
        if (!m_shift.followValues) {
            foundRange = ValueSummary::DomainRange::inDomain(m_shift.offset, inSignDomain);
            return QCPRange(m_shift.offset, m_shift.offset);
        }
        if (m_shift.offset == 0)
            return data.summary().valueRange(inSignDomain, &foundRange);
        // The sign of a moved value is not that of the stored one: move the whole range.
        const QCPRange stored = data.summary().valueRange(QCP::sdBoth, &foundRange);
        const QCPRange range(stored.lower + m_shift.offset, stored.upper + m_shift.offset);
        foundRange = foundRange
            && ValueSummary::DomainRange::inDomain(
                         inSignDomain == QCP::sdNegative ? range.upper : range.lower, inSignDomain);
        return range;
    }

protected:
    void draw(QCPPainter *painter) override
    {
        loadPointsInView();
        QCPGraph::draw(painter);
    }

private:
    static constexpr int DeepestSplit = 8;

    QCPRange valueRangeIn(bool &foundRange, QCP::SignDomain inSignDomain,
                          const QCPRange &keys) const
    {
        const SeriesData &data = *m_data;
        ValueSummary::DomainRange range;
        const int end = data.firstIndexAbove(keys.upper);
        for (int index = data.firstIndexFrom(keys.lower); index < end; ++index) {
            const double y = m_shift(data.y(index));
            range.take(y, ValueSummary::DomainRange::inDomain(y, inSignDomain));
        }
        foundRange = range.haveLower && range.haveUpper;
        return range.range;
    }

    void loadPointsInView()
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
            if (end - first <= 2 * columns + 2) {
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
    void summarise(QVector<QCPGraphData> &points, int first, int end) const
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
    void addExtremes(QVector<QCPGraphData> &points, int first, int end, int depth) const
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
    std::pair<double, bool> rowOnScreen(double value) const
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

    std::shared_ptr<const SeriesData> m_data;
    ChartSeries::Kind m_kind;
    ValueShift m_shift;
};

} // namespace

ChartSeries::ChartSeries(QCustomPlot *plot, Kind kind, const QColor &colour,
                         std::function<void(Change)> changed)
    : m_plot(plot)
    , m_data(std::make_shared<SeriesData>())
    , m_graph(new SourceGraph(plot->xAxis, plot->yAxis, m_data, kind))
    , m_kind(kind)
    , m_changed(std::move(changed))
    , m_colour(colour)
{
    // Named as QCustomPlot::addGraph names its graphs.
    m_graph->setName(QLatin1String("Graph ") + QString::number(plot->graphCount()));
    m_graph->setSelectable(QCP::stNone);
    m_graph->setPen(QPen(colour, 1));
    if (kind == Kind::Line) {
        m_graph->setLineStyle(QCPGraph::lsLine);
        m_graph->setScatterStyle(QCPScatterStyle(QCPScatterStyle::ssNone));
    } else {
        m_graph->setLineStyle(QCPGraph::lsNone);
        m_graph->setScatterStyle(QCPScatterStyle(QCPScatterStyle::ssCircle, QPen(Qt::black, 1),
                                                 QBrush(colour), pointSize));
    }
}

void ChartSeries::setActive(bool active)
{
    if (m_graph->visible() == active)
        return;
    m_graph->setVisible(active);
    if (m_changed)
        m_changed(Change::Activity);
    m_plot->replot(QCustomPlot::rpQueuedReplot);
}

bool ChartSeries::isActive() const
{
    return m_graph->visible();
}

void ChartSeries::setSource(std::shared_ptr<const SeriesSource> source)
{
    m_data->source = std::move(source);
    m_plot->replot(QCustomPlot::rpQueuedReplot);
}

void ChartSeries::setPoints(std::vector<QPointF> points)
{
    setSource(std::make_shared<PointList>(std::move(points)));
}

void ChartSeries::clear()
{
    m_data->source.reset();
    if (m_changed)
        m_changed(Change::Cleared);
    m_plot->replot(QCustomPlot::rpQueuedReplot);
}

void ChartSeries::setPointShape(PointShape shape)
{
    static constexpr QCPScatterStyle::ScatterShape shapes[]
        = {QCPScatterStyle::ssCircle, QCPScatterStyle::ssSquare, QCPScatterStyle::ssTriangle};
    m_graph->setScatterStyle(
        QCPScatterStyle(shapes[int(shape)], QPen(Qt::black, 1), QBrush(m_colour), pointSize));
}

void ChartSeries::setLinePen(const QPen &pen)
{
    m_graph->setPen(pen);
}

int ChartSeries::count() const
{
    return m_data->count();
}

double ChartSeries::xAt(int index) const
{
    return m_data->x(index);
}

double ChartSeries::yAt(int index) const
{
    return m_data->y(index);
}

int ChartSeries::firstIndexFrom(double x) const
{
    return m_data->firstIndexFrom(x);
}

int ChartSeries::firstIndexAbove(double x) const
{
    return m_data->firstIndexAbove(x);
}

QCPGraph *ChartSeries::addGuideGraph(QCustomPlot *plot, bool followValues, double offset,
                                     const QPen &pen) const
{
    auto *graph = new SourceGraph(plot->xAxis, plot->yAxis, m_data, Kind::Line,
                                  ValueShift {followValues, offset});
    graph->setName(QLatin1String("Guide ") + QString::number(plot->graphCount()));
    graph->setSelectable(QCP::stNone);
    graph->setLineStyle(QCPGraph::lsLine);
    graph->setScatterStyle(QCPScatterStyle(QCPScatterStyle::ssNone));
    graph->setPen(pen);
    return graph;
}

} // namespace quorvane
