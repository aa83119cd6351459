// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/boltzmann_validity.h"
#include "core/result_table.h"
#include "gui/charts/view_codes.h"
#include "gui/toolkit/charting/chart.h"

#include <QColor>
#include <QPointF>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace quorvane {

class SeriesSource;
struct ChartDescription;

// One chart of the figures page with everything drawn on it: for each quantity it plots, a
// line and a points series on each temperature axis, and the pointer's marker. The results
// show on the series of one axis at a time.
class ResultsChart
{
public:
    // Series are made for the row's quantities axis by axis in its axis order, lines first,
    // then points, then the marker: the order they are drawn in.
    ResultsChart(Chart &chart, const ChartDescription &description);

    // The pointer's marker, and the mark beside Point.
    static QColor markerColour() { return QColor(0, 255, 0); }

    Chart &chart() const { return m_chart; }
    // The quantities it plots, in its row's order.
    const std::vector<ResultColumn> &quantities() const { return m_quantities; }
    ChartSeries &line(TemperatureAxis axis, ResultColumn column) const;

    // The series of `axis` read `sourceOf(column)`; those of the other axis read nothing.
    void
    showResultsOn(TemperatureAxis axis,
                  const std::function<std::shared_ptr<const SeriesSource>(ResultColumn)> &sourceOf);
    // The series of `axis` drawn as asked: lines and points of the quantities `shown` accepts,
    // and the marker with the points; the other axis's never.
    void showView(TemperatureAxis axis, bool lines, bool points,
                  const std::function<bool(ResultColumn)> &shown);
    // Only the other axis's series off: a chart out of view keeps its view until shown.
    void hideAxis(TemperatureAxis axis);
    // The axis and quantity of one of this chart's results series; nothing for the marker.
    struct Place
    {
        TemperatureAxis axis;
        ResultColumn column;
    };
    std::optional<Place> placeOf(const ChartSeries &series) const;

    void mark(const QPointF &point);
    void clearMark();
    // The temperature ranges shaded, on `axis`.
    void shade(const std::vector<TemperatureRange> &ranges, TemperatureAxis axis);

private:
    struct Twins
    {
        ChartSeries *line = nullptr;
        ChartSeries *points = nullptr;
    };
    const Twins &twins(TemperatureAxis axis, std::size_t quantity) const
    {
        return m_twins[std::size_t(axis)][quantity];
    }

    Chart &m_chart;
    std::vector<ResultColumn> m_quantities;
    // Per axis (by TemperatureAxis), per quantity.
    std::array<std::vector<Twins>, 2> m_twins;
    ChartSeries *m_marker;
};

} // namespace quorvane
