#include "gui/toolkit/chart_series.h"

#include <qcustomplot.h>

namespace quorvane {

ChartSeries::ChartSeries(QCustomPlot *plot, Kind kind, const QColor &colour,
                         std::function<void(Change)> changed)
    : m_plot(plot)
    , m_graph(plot->addGraph())
    , m_kind(kind)
    , m_colour(colour)
    , m_changed(std::move(changed))
{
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
    m_graph->data()->clear();
    if (m_changed)
        m_changed(Change::Cleared);
    m_plot->replot(QCustomPlot::rpQueuedReplot);
}

void ChartSeries::AddXY(double x, double y)
{
    // QCPDataContainer::add keeps keys sorted: it appends or prepends in O(1) and inserts
    // in between otherwise.
    m_graph->data()->add(QCPGraphData(x, y));
    m_plot->replot(QCustomPlot::rpQueuedReplot);
}

void ChartSeries::AddXY(double x, double y, const QString &, const QColor &)
{
    AddXY(x, y);
}

void ChartSeries::AddXYWithoutRepaint(double x, double y)
{
    m_graph->data()->add(QCPGraphData(x, y));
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

void ChartSeries::ShareDataWith(ChartSeries &other)
{
    m_graph->setData(other.m_graph->data());
}

} // namespace quorvane
