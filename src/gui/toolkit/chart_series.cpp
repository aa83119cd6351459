// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/toolkit/chart_series.h"

#include "gui/toolkit/release_in_background.h"

#include <qcustomplot.h>

#include <algorithm>

namespace quorvane {

// A graph's points, with what QCustomPlot's container does not offer: room made in advance,
// room in front that grows with the points, and memory given back when emptied (Qt 6 lists
// keep theirs).
class SeriesPoints : public QCPGraphDataContainer
{
public:
    void release()
    {
        releaseInBackground(mData);
        mPreallocSize = 0;
        mPreallocIteration = 0;
        m_anySign = {};
        m_negative = {};
        m_positive = {};
        m_rangedCount = 0;
    }

    void reserve(int count)
    {
        if (!isEmpty() || count <= 0)
            return;
        release();
        mData.reserve(count);
    }

    // The container's own room in front grows by at most 32,756 points at a time, each time
    // moving every point: a million points added in front would be moved thirty times. Here
    // the room grows with the points, within the room reserved.
    void addPoint(double x, double y)
    {
        const QCPGraphData point(x, y);
        if (!isEmpty() && mPreallocSize == 0 && point.key < constBegin()->key)
            growFront();
        const bool ranged = m_rangedCount == size();
        add(point);
        if (!ranged)
            return;
        m_anySign.take(y, true);
        m_negative.take(y, y < 0);
        m_positive.take(y, y > 0);
        m_rangedCount = size();
    }

    // The range of the values in `domain` as QCPDataContainer::valueRange finds it over every
    // point, kept up as points are added: fitting the axes to a million points would otherwise
    // pass over all of them at every repaint. False when it is not known.
    bool knownValueRange(QCP::SignDomain domain, QCPRange *range, bool *found) const
    {
        if (m_rangedCount != size())
            return false;
        const ValueRange &known = domain == QCP::sdNegative ? m_negative
            : domain == QCP::sdPositive                     ? m_positive
                                                            : m_anySign;
        *range = known.range;
        *found = known.haveLower && known.haveUpper;
        return true;
    }

private:
    // The same comparisons, in the same order, as QCPDataContainer::valueRange makes.
    struct ValueRange
    {
        QCPRange range;
        bool haveLower = false;
        bool haveUpper = false;

        void take(double value, bool inDomain)
        {
            if (!inDomain || qIsNaN(value))
                return;
            if (value < range.lower || !haveLower) {
                range.lower = value;
                haveLower = true;
            }
            if (value > range.upper || !haveUpper) {
                range.upper = value;
                haveUpper = true;
            }
        }
    };

    static constexpr int SmallestFrontRoom = 4096;

    void growFront()
    {
        int room = std::max(size(), SmallestFrontRoom);
        const qsizetype spare = mData.capacity() - mData.size();
        if (spare > 0)
            room = int(std::min<qsizetype>(room, spare));
        const auto pointCount = mData.size();
        mData.resize(pointCount + room);
        std::copy_backward(mData.begin(), mData.begin() + pointCount, mData.end());
        mPreallocSize = room;
    }

    ValueRange m_anySign;
    ValueRange m_negative;
    ValueRange m_positive;
    int m_rangedCount = 0;
};

// A graph that fits its value axis from the range its points keep.
class SeriesGraph : public QCPGraph
{
public:
    SeriesGraph(QCPAxis *keyAxis, QCPAxis *valueAxis)
        : QCPGraph(keyAxis, valueAxis)
    { }

    void setPoints(const QSharedPointer<SeriesPoints> &points)
    {
        m_points = points;
        setData(points);
    }

    QCPRange getValueRange(bool &foundRange, QCP::SignDomain inSignDomain,
                           const QCPRange &inKeyRange) const override
    {
        QCPRange range;
        if (inKeyRange == QCPRange() && m_points
            && m_points->knownValueRange(inSignDomain, &range, &foundRange))
            return range;
        return QCPGraph::getValueRange(foundRange, inSignDomain, inKeyRange);
    }

private:
    QSharedPointer<SeriesPoints> m_points;
};

// A graph showing another series' points moved along the value axis, or level: the values
// are changed only in the few points the drawing keeps after its adaptive sampling, and in
// the kept value range, so nothing grows with the points.
class GuideGraph : public SeriesGraph
{
public:
    GuideGraph(QCPAxis *keyAxis, QCPAxis *valueAxis, bool followValues, double offset)
        : SeriesGraph(keyAxis, valueAxis)
        , m_followValues(followValues)
        , m_offset(offset)
    { }

    QCPRange getValueRange(bool &foundRange, QCP::SignDomain inSignDomain,
                           const QCPRange &inKeyRange) const override
    {
        // The sign of a moved value is not that of the stored one: fit from every value.
        const QCPRange stored = SeriesGraph::getValueRange(foundRange, QCP::sdBoth, inKeyRange);
        if (!foundRange)
            return stored;
        const QCPRange range = m_followValues
            ? QCPRange(stored.lower + m_offset, stored.upper + m_offset)
            : QCPRange(m_offset, m_offset);
        const bool inDomain = inSignDomain == QCP::sdBoth
            || (inSignDomain == QCP::sdPositive && range.lower > 0)
            || (inSignDomain == QCP::sdNegative && range.upper < 0);
        foundRange = inDomain;
        return range;
    }

protected:
    void getOptimizedLineData(QVector<QCPGraphData> *lineData,
                              const QCPGraphDataContainer::const_iterator &begin,
                              const QCPGraphDataContainer::const_iterator &end) const override
    {
        QCPGraph::getOptimizedLineData(lineData, begin, end);
        for (QCPGraphData &point : *lineData)
            point.value = m_followValues ? point.value + m_offset : m_offset;
    }

private:
    bool m_followValues;
    double m_offset;
};

namespace {

// As QCustomPlot::addGraph makes its graphs, named alike.
SeriesGraph *addSeriesGraph(QCustomPlot *plot)
{
    auto *graph = new SeriesGraph(plot->xAxis, plot->yAxis);
    graph->setName(QLatin1String("Graph ") + QString::number(plot->graphCount()));
    return graph;
}

} // namespace

ChartSeries::ChartSeries(QCustomPlot *plot, Kind kind, const QColor &colour,
                         std::function<void(Change)> changed)
    : m_plot(plot)
    , m_graph(addSeriesGraph(plot))
    , m_points(new SeriesPoints)
    , m_kind(kind)
    , m_colour(colour)
    , m_changed(std::move(changed))
{
    static_cast<SeriesGraph *>(m_graph)->setPoints(m_points);
    m_graph->setAdaptiveSampling(true);
    m_graph->setSelectable(QCP::stNone);
    if (kind == Kind::Line) {
        m_graph->setLineStyle(QCPGraph::lsLine);
        m_graph->setPen(QPen(colour, 1));
        m_graph->setScatterStyle(QCPScatterStyle(QCPScatterStyle::ssNone));
    } else {
        m_graph->setLineStyle(QCPGraph::lsNone);
        m_graph->setPen(QPen(colour, 1));
        m_graph->setScatterStyle(QCPScatterStyle(QCPScatterStyle::ssCircle, QPen(Qt::black, 1),
                                                 QBrush(colour), pointSize));
    }
}

void ChartSeries::SetActive(bool active)
{
    if (m_graph->visible() == active)
        return;
    m_graph->setVisible(active);
    if (m_changed)
        m_changed(Change::Activity);
    m_plot->replot(QCustomPlot::rpQueuedReplot);
}

bool ChartSeries::Active() const
{
    return m_graph->visible();
}

void ChartSeries::Clear()
{
    m_points->release();
    if (m_changed)
        m_changed(Change::Cleared);
    m_plot->replot(QCustomPlot::rpQueuedReplot);
}

void ChartSeries::Reserve(int count)
{
    m_points->reserve(count);
}

void ChartSeries::AddXY(double x, double y)
{
    // Keys stay sorted: appends and prepends are amortised O(1), inserts in between O(n).
    m_points->addPoint(x, y);
    m_plot->replot(QCustomPlot::rpQueuedReplot);
}

void ChartSeries::AddXY(double x, double y, const QString &, const QColor &)
{
    AddXY(x, y);
}

void ChartSeries::AddXYWithoutRepaint(double x, double y)
{
    m_points->addPoint(x, y);
}

int ChartSeries::Count() const
{
    return m_graph->data()->size();
}

double ChartSeries::XValue(int index) const
{
    return m_graph->data()->at(index)->key;
}

double ChartSeries::YValue(int index) const
{
    return m_graph->data()->at(index)->value;
}

QCPGraph *ChartSeries::AddGuideGraph(QCustomPlot *plot, bool followValues, double offset,
                                     const QPen &pen) const
{
    auto *graph = new GuideGraph(plot->xAxis, plot->yAxis, followValues, offset);
    graph->setName(QLatin1String("Guide ") + QString::number(plot->graphCount()));
    graph->setPoints(m_points);
    graph->setAdaptiveSampling(true);
    graph->setSelectable(QCP::stNone);
    graph->setLineStyle(QCPGraph::lsLine);
    graph->setScatterStyle(QCPScatterStyle(QCPScatterStyle::ssNone));
    graph->setPen(pen);
    return graph;
}

void ChartSeries::ShareDataWith(ChartSeries &other)
{
    m_points = other.m_points;
    static_cast<SeriesGraph *>(m_graph)->setPoints(m_points);
}

} // namespace quorvane
