// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Every chart of the window as a row of one table: its titles, the quantities it plots, the
// order of its temperature axes, its scales and its colours. The temperature charts and the
// doping charts are both built from it, so electrons and holes have one colour everywhere and
// every chart follows the same legend rules. A new chart is one row here plus its quantity.

#include "core/result_table.h"
#include "gui/charts/view_codes.h"

#include <QColor>
#include <QPalette>
#include <QPen>
#include <QString>

#include <array>
#include <optional>
#include <vector>

namespace quorvane {

class Chart;
class ChartSeries;

// A quantity of the results that charts plot.
struct PlottedQuantity
{
    ResultColumn column;
    QColor colour;
    // Its name in a legend and in the pointer's read-out ("n").
    QString symbol;
    // The word its series' ids are made of ("Electron": "inverseElectronLine").
    QString idWord;
    // Its unit in the read-out ("[cm^-3]").
    QString unit;
};
// The quantity of `column`; every plotted column has one.
const PlottedQuantity &plottedQuantity(ResultColumn column);

struct ChartDescription
{
    // The word its series' ids are made of ("carrier": "carrierMarker").
    QString idWord;
    // Its accessible name, and its page's caption unless that is given below.
    QString caption;
    QString pageCaption {};
    QString leftTitle;
    QString bottomTitle;
    QString footText {}; // may be empty
    std::vector<ResultColumn> quantities;
    // The order its series are made in, axis by axis: the order they are drawn in. A chart
    // against the swept density has one axis only, the first.
    std::array<TemperatureAxis, 2> axisOrder {TemperatureAxis::Linear, TemperatureAxis::Inverse};
    bool leftLogarithmic = false; // where no view control chooses the scale
    bool leftExponentLabels = false;
    bool bottomLogarithmic = false;
    // Its background from the window's palette; white where none is given.
    std::optional<QPalette::ColorRole> backgroundRole {};
    // Its quantities named in a legend: where no colour mark beside the chart says which line
    // is which.
    bool legendNamesQuantities = false;
};

// The figures page's charts, in the order of their pages (ChartPage).
const std::vector<ChartDescription> &temperatureChartTable();
// The doping page's charts, in the order of their pages.
enum class DopingChartPage { Carrier, Fermi };
const std::vector<ChartDescription> &dopingChartTable();

// Titles, scales and background of `chart` as its row gives them.
void applyChartDescription(Chart &chart, const ChartDescription &description);
// The caption of the page that shows the chart of `description`.
const QString &pageCaption(const ChartDescription &description);
// Adds to `chart` the line or points series of one of its row's quantities, on `axis` (none
// for a chart against the swept density): its colour, its id and its legend entry as the table
// gives them, the same for every chart.
ChartSeries &addQuantitySeries(Chart &chart, const ChartDescription &description,
                               ResultColumn column, std::optional<TemperatureAxis> axis,
                               bool points);
// "inverseElectronLine", "linearFermiPoints"; "electronLine" for a chart of one axis.
QString seriesId(std::optional<TemperatureAxis> axis, ResultColumn column, bool points);
// "carrierMarker".
QString markerId(const ChartDescription &description);

// "Bands and levels" of each page that has one, as the user left it, and its keeping for the
// next start: unticked on the figures page the first time, ticked on the doping page.
enum class BandsAndLevelsPlace { Figures, Doping };
bool bandsAndLevelsRemembered(BandsAndLevelsPlace place);
void rememberBandsAndLevels(BandsAndLevelsPlace place, bool shown);

} // namespace quorvane
