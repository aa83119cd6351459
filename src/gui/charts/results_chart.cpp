// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/charts/results_chart.h"

#include "gui/charts/chart_table.h"
#include "gui/charts/temperature_axis.h"
#include "gui/toolkit/charting/series_source.h"

#include <stdexcept>

namespace quorvane {

namespace {

TemperatureAxis otherAxis(TemperatureAxis axis)
{
    return axis == TemperatureAxis::Linear ? TemperatureAxis::Inverse : TemperatureAxis::Linear;
}

} // namespace

// Adds a line and a point series for each quantity on each axis in the description, then one
// marker. All lines are added before the points, and the axes follow the description's order, so
// changing the loops changes the order in which the chart receives its series.
ResultsChart::ResultsChart(Chart &chart, const ChartDescription &description)
    : m_chart(chart)
    , m_quantities(description.quantities)
{
    // Sized before the loops below, which assign by index.
    for (auto &perAxis : m_twins)
        perAxis.resize(m_quantities.size());
    for (const ChartSeries::Kind kind : {ChartSeries::Kind::Line, ChartSeries::Kind::Point}) {
        const bool points = kind == ChartSeries::Kind::Point;
        for (const TemperatureAxis axis : description.axisOrder) {
            for (std::size_t quantity = 0; quantity < m_quantities.size(); ++quantity) {
                const ResultColumn column = m_quantities[quantity];
                Twins &pair = m_twins[std::size_t(axis)][quantity];
                (points ? pair.points : pair.line)
                    = &addQuantitySeries(chart, description, column, axis, points);
            }
        }
    }
    // A single marker serves both axes and all quantities, so at most one point is marked per
    // chart.
    m_marker = &chart.addSeries(ChartSeries::Kind::Point, markerColour(), Chart::Layer::Front,
                                markerId(description));
}

// Asking for a quantity outside the chart's description is a programming error and throws, unlike
// placeOf, which returns nothing for an unknown series.
ChartSeries &ResultsChart::line(TemperatureAxis axis, ResultColumn column) const
{
    for (std::size_t quantity = 0; quantity < m_quantities.size(); ++quantity) {
        if (m_quantities[quantity] == column)
            return *twins(axis, quantity).line;
    }
    throw std::logic_error("The chart does not plot that quantity");
}

// Moves the data to the series of `axis` and takes it from those of the other. Which series are
// active is not touched; showView sets that.
void ResultsChart::showResultsOn(
    TemperatureAxis axis,
    const std::function<std::shared_ptr<const SeriesSource>(ResultColumn)> &sourceOf)
{
    for (std::size_t quantity = 0; quantity < m_quantities.size(); ++quantity) {
        // Asked for once per quantity, so the line and its points read the very same source.
        const auto source = sourceOf(m_quantities[quantity]);
        const Twins &shown = twins(axis, quantity);
        const Twins &other = twins(otherAxis(axis), quantity);
        for (ChartSeries *series : {other.line, other.points})
            series->setSource(nullptr);
        for (ChartSeries *series : {shown.line, shown.points})
            series->setSource(source);
    }
}

// The marker belongs to neither axis and is left as it is.
void ResultsChart::hideAxis(TemperatureAxis axis)
{
    for (const Twins &pair : m_twins[std::size_t(axis)]) {
        pair.line->setActive(false);
        pair.points->setActive(false);
    }
}

void ResultsChart::showView(TemperatureAxis axis, bool lines, bool points,
                            const std::function<bool(ResultColumn)> &shown)
{
    hideAxis(otherAxis(axis));
    // Lines before points, as the view has always been set.
    for (const bool pointSeries : {false, true}) {
        for (std::size_t quantity = 0; quantity < m_quantities.size(); ++quantity) {
            const Twins &pair = twins(axis, quantity);
            const bool quantityShown = shown(m_quantities[quantity]);
            if (pointSeries)
                pair.points->setActive(quantityShown && points);
            else
                pair.line->setActive(quantityShown && lines);
        }
    }
    // The marker follows the points setting alone, so with lines only a marked point stays hidden,
    // while hiding a quantity does not hide the marker.
    m_marker->setActive(points);
}

// The marker is not among the twins, so a click on it finds no place and chartClicked stops there.
std::optional<ResultsChart::Place> ResultsChart::placeOf(const ChartSeries &series) const
{
    for (const TemperatureAxis axis : {TemperatureAxis::Linear, TemperatureAxis::Inverse}) {
        for (std::size_t quantity = 0; quantity < m_quantities.size(); ++quantity) {
            const Twins &pair = twins(axis, quantity);
            if (&series == pair.line || &series == pair.points)
                return Place {axis, m_quantities[quantity]};
        }
    }
    return std::nullopt;
}

// Replaces any earlier mark. The x must already be in the units of the axis in view, as markPoint
// makes it with axisX.
void ResultsChart::mark(const QPointF &point)
{
    m_marker->setPoints({point});
}

void ResultsChart::clearMark()
{
    // Empties the marker but leaves it active or not, so the next mark() shows without another
    // showView.
    m_marker->clear();
}

// On the 1000/T axis a range's ends swap sides.
void ResultsChart::shade(const std::vector<TemperatureRange> &ranges, TemperatureAxis axis)
{
    std::vector<Chart::XRange> shaded;
    shaded.reserve(ranges.size());
    for (const auto &[lowest, highest] : ranges) {
        const double a = axisX(axis, lowest);
        const double b = axisX(axis, highest);
        // A range from 100 K to 200 K gives a = 10 and b = 5 on the 1000/T axis and is handed over
        // as 5 to 10, lower end first as on the linear axis.
        shaded.push_back({std::min(a, b), std::max(a, b)});
    }
    // Replaces the ranges shaded before; an empty list passes on none.
    m_chart.setShadedRanges(std::move(shaded));
}

} // namespace quorvane
