// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/charts/measured_points.h"

#include "gui/charts/temperature_axis.h"
#include "gui/toolkit/charting/chart.h"
#include "gui/toolkit/text_conversion.h"

#include <algorithm>
#include <numeric>

using namespace quorvane;

namespace {

// Darker than the computed curves' blue and red, so that a point on its curve still shows.
const QColor measuredElectronColour(60, 110, 255);
const QColor measuredHoleColour(255, 90, 90);

// The rows of `temperatures` in rising temperature.
std::vector<std::size_t> risingOrder(const std::vector<double> &temperatures)
{
    // Row numbers are sorted instead of the temperatures, so that one order can be applied to the
    // temperatures and to a density column alike. Temperatures {300, 77, 150} give {1, 2, 0}. Rows
    // of equal temperature come in no guaranteed order, as std::sort is not stable.
    std::vector<std::size_t> order(temperatures.size());
    std::iota(order.begin(), order.end(), std::size_t(0));
    std::sort(order.begin(), order.end(),
              [&](std::size_t a, std::size_t b) { return temperatures[a] < temperatures[b]; });
    return order;
}

// One carrier's measured points in rising temperature; none without its column.
MeasuredPoints::Column risingColumn(const Measurement *measurement, bool electrons)
{
    MeasuredPoints::Column points;
    if (!measurement)
        return points;
    const std::vector<double> &densities = electrons ? measurement->electrons : measurement->holes;
    // This return also keeps the loop below from indexing an empty column. The loop runs over the
    // temperatures, so a column that is not empty must have a density for each of them.
    if (densities.empty())
        return points;
    for (const std::size_t row : risingOrder(measurement->temperatures)) {
        points.temperatures.push_back(measurement->temperatures[row]);
        points.densities.push_back(densities[row]);
    }
    return points;
}

} // namespace

// Creates all the series up front, one per carrier, side of the fit range and axis, eight in
// total. Later calls just fill, clear or switch them. Bare pointers are kept, so the chart's
// series must stay alive as long as this object is used.
MeasuredPoints::MeasuredPoints(Chart &chart)
{
    for (const bool electrons : {true, false}) {
        for (const bool outside : {false, true}) {
            // Index 0 means electrons, then inside the range. drawParts, show and pointOf count on
            // the same order.
            Part &part = m_parts[electrons ? 0 : 1][outside ? 1 : 0];
            for (const TemperatureAxis axis : {TemperatureAxis::Linear, TemperatureAxis::Inverse}) {
                // "inverseElectronMeasured", "linearHoleUnfitted".
                const QString id = (axis == TemperatureAxis::Linear ? QStringLiteral("linear")
                                                                    : QStringLiteral("inverse"))
                    + (electrons ? QStringLiteral("Electron") : QStringLiteral("Hole"))
                    + (outside ? QStringLiteral("Unfitted") : QStringLiteral("Measured"));
                ChartSeries &series
                    = chart.addSeries(ChartSeries::Kind::Point,
                                      electrons ? measuredElectronColour : measuredHoleColour,
                                      Chart::Layer::Front, id);
                series.setPointShape(electrons ? ChartSeries::PointShape::Square
                                               : ChartSeries::PointShape::Triangle,
                                     outside);
                const QString name
                    = electrons ? QStringLiteral("Measured n") : QStringLiteral("Measured p");
                series.setLegendName(outside ? name + QStringLiteral(", not fitted") : name);
                // Nothing shows until show() picks the axis and the carriers.
                series.setActive(false);
                // The enum value is the array index, so Linear and Inverse must stay 0 and 1 in
                // some order.
                part.series[std::size_t(axis)] = &series;
            }
        }
    }
}

// Null gives two empty columns, and drawParts then clears every series. Whether the series are
// active is left to show(), so a new measurement appears in the view already set.
void MeasuredPoints::setMeasurement(std::shared_ptr<const Measurement> measurement)
{
    m_measurement = std::move(measurement);
    for (const bool electrons : {true, false})
        m_columns[electrons ? 0 : 1] = risingColumn(m_measurement.get(), electrons);
    drawParts();
}

void MeasuredPoints::setFitRange(const FitRange &range)
{
    // An unchanged range returns before the rebuild of all eight series. Nothing goes stale,
    // because setMeasurement redraws on its own with the range kept here.
    if (range == m_range)
        return;
    m_range = range;
    drawParts();
}

// Splits each sorted column into the points inside and outside the fit range, then fills both
// axes' series from each part. It must run after every change of m_columns or m_range. Rows are
// taken in order, so a part stays in rising temperature, which pointOf needs.
void MeasuredPoints::drawParts()
{
    for (std::size_t carrier = 0; carrier < m_columns.size(); ++carrier) {
        const Column &all = m_columns[carrier];
        for (std::size_t outside = 0; outside < 2; ++outside) {
            Part &part = m_parts[carrier][outside];
            part.points = {};
            for (std::size_t row = 0; row < all.densities.size(); ++row) {
                // Each point lands in exactly one part. If the range holds 77 but not 300, the
                // pass with outside 0 keeps 77 (true == true) and drops 300 (false == true), and
                // the pass with outside 1 does the reverse.
                if (m_range.contains(all.temperatures[row]) == (outside == 0)) {
                    part.points.temperatures.push_back(all.temperatures[row]);
                    part.points.densities.push_back(all.densities[row]);
                }
            }
            for (const TemperatureAxis axis : {TemperatureAxis::Linear, TemperatureAxis::Inverse}) {
                ChartSeries &series = *part.series[std::size_t(axis)];
                // Without this a part that has just become empty would go on showing its former
                // points.
                if (part.points.densities.empty()) {
                    series.clear();
                    continue;
                }
                std::vector<QPointF> xy;
                // The points go over in rising temperature on both axes, so on the 1000/T axis
                // their x falls: 100 K and 200 K become 10 and 5.
                for (std::size_t row = 0; row < part.points.densities.size(); ++row)
                    xy.emplace_back(axisX(axis, part.points.temperatures[row]),
                                    part.points.densities[row]);
                series.setPoints(std::move(xy));
            }
        }
    }
}

void MeasuredPoints::show(TemperatureAxis axis, bool electrons, bool holes, bool shown)
{
    for (std::size_t carrier = 0; carrier < m_parts.size(); ++carrier) {
        // The inside and outside parts of a carrier are switched together, so hollow points never
        // stay behind when their carrier is hidden.
        const bool carrierShown = shown && (carrier == 0 ? electrons : holes);
        for (const Part &part : m_parts[carrier]) {
            for (const TemperatureAxis seriesAxis :
                 {TemperatureAxis::Linear, TemperatureAxis::Inverse}) {
                part.series[std::size_t(seriesAxis)]->setActive(carrierShown && seriesAxis == axis);
            }
        }
    }
}

// Finds the series by its address among those made in the constructor, then maps the point's index
// back to a row of that part. A series from elsewhere gives nothing, which lets the caller go on
// and try the results' own series.
std::optional<MeasuredPoints::Point> MeasuredPoints::pointOf(const ChartSeries &series,
                                                             int index) const
{
    for (std::size_t carrier = 0; carrier < m_parts.size(); ++carrier) {
        for (const Part &part : m_parts[carrier]) {
            for (const TemperatureAxis axis : {TemperatureAxis::Linear, TemperatureAxis::Inverse}) {
                if (&series != part.series[std::size_t(axis)])
                    continue;
                // The count is that of the part, not of the whole column, since `index` numbers
                // just the points this series draws.
                const int count = int(part.points.densities.size());
                if (index < 0 || index >= count)
                    return std::nullopt;
                // `index` counts in rising x, while the part is stored in rising temperature. The
                // two agree on the linear axis and run opposite ways on 1000/T, where the first of
                // three points is the hottest, row 2.
                const auto row = std::size_t(sweepRowOfPoint(axis, index, count));
                return Point {part.points.temperatures[row], part.points.densities[row],
                              carrier == 0};
            }
        }
    }
    return std::nullopt;
}

QString quorvane::measuredPointReadOut(const MeasuredPoints::Point &point)
{
    // The labels and the eight blanks follow the results' read-out in pointer.cpp, so both kinds
    // of point read alike.
    return QStringLiteral("Measured  T: ") + generalNumberText(point.temperature, 6)
        + QStringLiteral("[K]        ")
        + (point.electrons ? QStringLiteral("n: ") : QStringLiteral("p: "))
        + generalNumberText(point.density, 6) + QStringLiteral("[cm^-3]");
}
