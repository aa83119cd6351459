// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/toolkit/charting/chart_series.h"

#include "gui/toolkit/charting/source_graph.h"

#include <qcustomplot.h>

#include <algorithm>
#include <cmath>

namespace quorvane {

// Binds one chart series to a graph that reads its points through a SeriesData, which the series,
// the graph and every holder of points() share. Replacing the source inside that object therefore
// reaches all of them without rebuilding anything. Changes of activity or of points queue a replot
// themselves, while the marker and pen setters leave that to the caller.
ChartSeries::ChartSeries(QCustomPlot *plot, Kind kind, const QColor &colour,
                         std::function<void(Change)> changed, QString id)
    : m_plot(plot)
    , m_data(std::make_shared<SeriesData>())
    , m_graph(new SourceGraph(plot->xAxis, plot->yAxis, m_data, kind))
    , m_kind(kind)
    , m_changed(std::move(changed))
    , m_colour(colour)
    , m_id(std::move(id))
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
    // Setting the state it already has neither calls the callback nor queues a replot.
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
    // The callback is not told of a new source, unlike in clear().
    m_data->source = std::move(source);
    m_plot->replot(QCustomPlot::rpQueuedReplot);
}

void ChartSeries::setPoints(std::vector<QPointF> points)
{
    setSource(std::make_shared<PointList>(std::move(points)));
}

void ChartSeries::clear()
{
    // Only the source goes; the SeriesData stays, so holders of points() see the series become
    // empty.
    m_data->source.reset();
    if (m_changed)
        m_changed(Change::Cleared);
    m_plot->replot(QCustomPlot::rpQueuedReplot);
}

void ChartSeries::setPointShape(PointShape shape, bool hollow)
{
    // Indexed by the value of PointShape, so the order must match the enum: Square is 1 and picks
    // ssSquare.
    static constexpr QCPScatterStyle::ScatterShape shapes[]
        = {QCPScatterStyle::ssCircle, QCPScatterStyle::ssSquare, QCPScatterStyle::ssTriangle};
    // A hollow marker's outline takes the colour, so it still tells n from p.
    m_graph->setScatterStyle(
        hollow
            ? QCPScatterStyle(shapes[int(shape)], QPen(m_colour, 1.5), Qt::NoBrush, pointSize)
            : QCPScatterStyle(shapes[int(shape)], QPen(Qt::black, 1), QBrush(m_colour), pointSize));
}

void ChartSeries::setLinePen(const QPen &pen)
{
    // m_colour stays as constructed, so a later setPointShape() does not take up this pen's
    // colour.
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
    // With x values 1, 2, 2, 3, firstIndexFrom(2) gives 1 and this gives 3, so the two bound the
    // points at x = 2.
    return m_data->firstIndexAbove(x);
}

std::shared_ptr<const SeriesData> ChartSeries::points() const
{
    return m_data;
}

} // namespace quorvane
