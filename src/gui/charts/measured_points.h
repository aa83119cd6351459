// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "core/impurity_fit.h"
#include "core/measurement.h"
#include "gui/charts/view_codes.h"

#include <QString>

#include <array>
#include <memory>
#include <optional>
#include <vector>

namespace quorvane {

class Chart;
class ChartSeries;

// An imported Hall measurement on the carrier chart: the measured n as squares and p as
// triangles in the carriers' colours, listed in the legend, on the temperature axis in view;
// the points outside the fit's range hollow.
class MeasuredPoints
{
public:
    explicit MeasuredPoints(Chart &chart);

    // The points of `measurement`, or none (null).
    void setMeasurement(std::shared_ptr<const Measurement> measurement);
    const std::shared_ptr<const Measurement> &measurement() const { return m_measurement; }
    // The temperatures a fit takes: the points outside it are drawn hollow.
    void setFitRange(const FitRange &range);

    // Shows the points of the carriers asked for on `axis` while `shown`, none on the other.
    void show(TemperatureAxis axis, bool electrons, bool holes, bool shown);

    // One measured point: its temperature (K), its density (cm^-3) and what it is.
    struct Point
    {
        double temperature = 0;
        double density = 0;
        bool electrons = true;
    };
    // The point `index` of `series` (counted in rising x), when the series is one of these.
    std::optional<Point> pointOf(const ChartSeries &series, int index) const;
    // The measured temperatures (rising) and densities of one carrier (empty without its
    // column).
    struct Column
    {
        std::vector<double> temperatures;
        std::vector<double> densities;
    };
    const Column &column(bool electrons) const { return m_columns[electrons ? 0 : 1]; }

private:
    // One carrier's points inside the fit's range or outside it: their series per axis (by
    // TemperatureAxis) and their points in rising temperature.
    struct Part
    {
        std::array<ChartSeries *, 2> series {};
        Column points;
    };
    void drawParts();

    // Per carrier (n, p), inside the range and outside it.
    std::array<std::array<Part, 2>, 2> m_parts;
    std::shared_ptr<const Measurement> m_measurement;
    // Per carrier (n, p), sorted once when the measurement comes.
    std::array<Column, 2> m_columns;
    FitRange m_range;
};

// "Measured  T: 77[K]        n: 1.2E16[cm^-3]": the pointer's read-out of a measured point.
QString measuredPointReadOut(const MeasuredPoints::Point &point);

} // namespace quorvane
