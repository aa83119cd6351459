// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/charts/activation_energy.h"

#include "core/arrhenius.h"
#include "gui/charts/measured_points.h"
#include "gui/toolkit/charting/chart.h"
#include "gui/toolkit/text_conversion.h"

#include <QPen>

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

using namespace quorvane;

namespace {

// Measures activation energies by fitting the computed and measured densities over a temperature
// range, and draws each fit on the chart. The constructor adds one hidden line per carrier and
// source; measure() hides them all through clear(), then fills and shows those whose fit succeeds.
// The lines are sampled by linePoints1000PerT(), and the same pass collects the text that
// measure() returns.
const QColor slopeColour(0, 130, 0);

// Enough points that the line is drawn straight on a log axis and smooth on a linear one.
constexpr int linePoints = 64;

// The fitted line over [lowestK, highestK] on the 1000/T axis.
std::vector<QPointF> linePoints1000PerT(const ArrheniusFit &fit, double lowestK, double highestK)
{
    std::vector<QPointF> points;
    // The axis runs against temperature, so the highest one gives the left end: 100 to 300 K
    // becomes 3.33 to 10. Both temperatures must be above zero.
    const double from = 1000 / highestK;
    const double to = 1000 / lowestK;
    for (int step = 0; step < linePoints; ++step) {
        // Dividing by one less than the count puts the last point exactly on `to`.
        const double x = from + (to - from) * step / (linePoints - 1);
        const double density = arrheniusDensityAt(fit, 1000 / x);
        // A log axis has no place for zero, and an overflowed density none on either axis, so such
        // points are left out.
        if (density > 0 && std::isfinite(density))
            points.emplace_back(x, density);
    }
    return points;
}

} // namespace

// The series are added once and reused by each measurement, so `chart` must keep them for as long
// as this object is used.
ActivationEnergy::ActivationEnergy(Chart &chart)
{
    for (auto &carrier : m_lines) {
        for (ChartSeries *&line : carrier) {
            line = &chart.addSeries(ChartSeries::Kind::Line, slopeColour);
            line->setLinePen(QPen(slopeColour, 2, Qt::DashDotLine));
            line->setPickable(false);
            line->setActive(false);
        }
    }
}

QString ActivationEnergy::measure(const Curves &curves, double lowestK, double highestK)
{
    // Without this, a carrier now hidden or a curve that no longer fits would keep its line from
    // the last range.
    clear();
    // A selection from 2 to 5 on the 1000/T axis arrives as 500 and 200 K, so the ends are put in
    // order before the row filter below compares against them.
    if (lowestK > highestK)
        std::swap(lowestK, highestK);
    QStringList parts;
    const auto fitAndDraw = [&](const QString &name, const MeasuredPoints::Column &points,
                                ChartSeries &line) {
        const std::optional<ArrheniusFit> fit
            = fitArrhenius(points.temperatures, points.densities, lowestK, highestK);
        // The curve is still named in the sentence; its line stays hidden as clear() left it.
        if (!fit) {
            parts.append(name + QStringLiteral(": too few points"));
            return;
        }
        parts.append(name + QStringLiteral(" ") + generalNumberText(fit->activationEnergyMeV, 4)
                     + QStringLiteral(" meV"));
        line.setPoints(linePoints1000PerT(*fit, lowestK, highestK));
        line.setActive(true);
    };
    for (const bool electrons : {true, false}) {
        if (!(electrons ? curves.electrons : curves.holes))
            continue;
        const QString name = electrons ? QStringLiteral("n") : QStringLiteral("p");
        const auto &lines = m_lines[electrons ? 0 : 1];
        MeasuredPoints::Column computed;
        for (const ResultRow &row : curves.rows) {
            if (row.T >= lowestK && row.T <= highestK) {
                computed.temperatures.push_back(row.T);
                computed.densities.push_back(electrons ? row.n : row.p);
            }
        }
        fitAndDraw(name, computed, *lines[0]);
        if (curves.measured && !curves.measured->column(electrons).densities.empty())
            fitAndDraw(QStringLiteral("measured ") + name, curves.measured->column(electrons),
                       *lines[1]);
    }
    return QStringLiteral("Activation energy, ") + generalNumberText(lowestK, 4)
        + QStringLiteral("-") + generalNumberText(highestK, 4) + QStringLiteral(" K: ")
        + parts.join(QStringLiteral(", "));
}

// Empties and hides the lines but leaves the series in the chart for the next measure().
void ActivationEnergy::clear()
{
    for (auto &carrier : m_lines) {
        for (ChartSeries *line : carrier) {
            line->setActive(false);
            line->setPoints({});
        }
    }
}
