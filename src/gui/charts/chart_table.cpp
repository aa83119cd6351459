// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/charts/chart_table.h"

#include "gui/toolkit/charting/chart.h"
#include "gui/toolkit/remembered_settings.h"

#include <QApplication>

#include <algorithm>
#include <stdexcept>

namespace quorvane {

namespace {

// Holds the fixed descriptions of the charts and of the quantities they plot, and turns them into
// chart settings, series and ids. A caller walks one of the two chart tables, applies each row to
// a new chart, then adds series for the row's quantities; colours, symbols and id words come from
// a single quantity table, so a quantity looks the same on every chart. The tables are built on
// first use and then stay unchanged, so references into them remain valid while the program runs.
// Apart from them, the only state is the remembered "Bands and levels" choice, kept separately for
// each place that offers it.
const QString CarrierUnit = QStringLiteral("[cm^-3]");
const QString EnergyUnit = QStringLiteral("[eV]");

// The symbol and unit also reach the pointer's read-out, as in "Ef: " before a value and "[eV]"
// after it. Fermi and band gap can both be black because no chart table puts them on one chart.
const std::array<PlottedQuantity, 4> &quantities()
{
    static const std::array<PlottedQuantity, 4> table {{
        {ResultColumn::Electrons, QColor(Qt::blue), QStringLiteral("n"), QStringLiteral("Electron"),
         CarrierUnit},
        {ResultColumn::Holes, QColor(Qt::red), QStringLiteral("p"), QStringLiteral("Hole"),
         CarrierUnit},
        {ResultColumn::Fermi, QColor(Qt::black), QStringLiteral("Ef"), QStringLiteral("Fermi"),
         EnergyUnit},
        {ResultColumn::Bandgap, QColor(Qt::black), QStringLiteral("Eg"), QStringLiteral("Bandgap"),
         EnergyUnit},
    }};
    return table;
}

// Where the state of "Bands and levels" is kept between sessions, and its first state.
struct RememberedCheck
{
    QString key;
    bool first;
};
RememberedCheck bandsAndLevelsCheck(BandsAndLevelsPlace place)
{
    // Each place has its own key, so a change in one leaves the other alone. A renamed key no
    // longer finds the state stored under the old one.
    if (place == BandsAndLevelsPlace::Figures)
        return {QStringLiteral("Figures/BandsAndLevels"), false};
    return {QStringLiteral("Doping/BandsAndLevels"), true};
}

QString lowerFirst(QString word)
{
    // An empty word has no first character to write to. The word is taken by value, so the
    // caller's text, which may lie in the shared quantity table, keeps its capital.
    if (!word.isEmpty())
        word[0] = word[0].toLower();
    return word;
}

} // namespace

const PlottedQuantity &plottedQuantity(ResultColumn column)
{
    for (const PlottedQuantity &quantity : quantities()) {
        if (quantity.column == column)
            return quantity;
    }
    // Reached for a column without a row in the quantity table, such as Temperature, which is an
    // axis here and not a plotted quantity.
    throw std::logic_error("No chart plots that column");
}

// The order of the rows is the order of the pages: ChartPanel converts a row's index straight to a
// ChartPage and back, so a row moved here without the enum would send clicks and view changes to
// the wrong chart.
const std::vector<ChartDescription> &temperatureChartTable()
{
    using Axis = TemperatureAxis;
    // Only the first title: ChartPanel replaces it whenever the temperature axis changes.
    const QString temperature = QStringLiteral("Temperature[K]");
    static const std::vector<ChartDescription> table {
        {
            .idWord = QStringLiteral("carrier"),
            .caption = QStringLiteral("Free carrier concentration"),
            .leftTitle = QStringLiteral("Concentration[cm^-3]"),
            .bottomTitle = temperature,
            .footText = QStringLiteral("Fig.    Temparature dependence of Carrier Concentration"),
            .quantities = {ResultColumn::Electrons, ResultColumn::Holes},
            .axisOrder = {Axis::Inverse, Axis::Linear},
            .leftExponentLabels = true,
            .backgroundRole = QPalette::HighlightedText,
        },
        {
            .idWord = QStringLiteral("fermi"),
            .caption = QStringLiteral("Fermi energy level"),
            .leftTitle = QStringLiteral("Fermi Level[eV]"),
            .bottomTitle = temperature,
            .footText = QStringLiteral("Fig.    Temperature dependence of Fermi level"),
            .quantities = {ResultColumn::Fermi},
        },
        {
            .idWord = QStringLiteral("bandgap"),
            .caption = QStringLiteral("Energy bandgap"),
            .leftTitle = QStringLiteral("Energy bandgap[eV]"),
            .bottomTitle = temperature,
            .footText = QStringLiteral("Fig.    Temperature dependence of Energy bandgap"),
            .quantities = {ResultColumn::Bandgap},
        },
    };
    return table;
}

// The rows give a short page caption because the full caption also serves as the chart's
// accessible name.
const std::vector<ChartDescription> &dopingChartTable()
{
    const QString density = QStringLiteral("Density of the swept level[cm^-3]");
    static const std::vector<ChartDescription> table {
        {
            .idWord = QStringLiteral("dopingCarrier"),
            .caption = QStringLiteral("Doping carrier chart"),
            .pageCaption = QStringLiteral("n, p"),
            .leftTitle = QStringLiteral("Carrier density[cm^-3]"),
            .bottomTitle = density,
            .quantities = {ResultColumn::Electrons, ResultColumn::Holes},
            .leftLogarithmic = true,
            .leftExponentLabels = true,
            .bottomLogarithmic = true,
            .legendNamesQuantities = true,
        },
        {
            .idWord = QStringLiteral("dopingFermi"),
            .caption = QStringLiteral("Doping Fermi level chart"),
            .pageCaption = QStringLiteral("Ef"),
            .leftTitle = QStringLiteral("Energy[eV]"),
            .bottomTitle = density,
            .quantities = {ResultColumn::Fermi},
            .bottomLogarithmic = true,
        },
    };
    return table;
}

// Options are only switched on, never off, and an empty foot text is skipped, so a chart that
// already had another description would keep parts of it.
void applyChartDescription(Chart &chart, const ChartDescription &description)
{
    chart.setAccessibleName(description.caption);
    chart.setLeftAxisTitle(description.leftTitle);
    chart.setBottomAxisTitle(description.bottomTitle);
    if (!description.footText.isEmpty())
        chart.setFootText(description.footText);
    if (description.leftLogarithmic)
        chart.setLeftAxisLogarithmic(true);
    if (description.leftExponentLabels)
        chart.setLeftAxisExponentLabels(true);
    if (description.bottomLogarithmic)
        chart.setBottomAxisLogarithmic(true);
    // The table stores a palette role, not a colour, so the colour is looked up when the
    // description is applied. Rows without a role get white.
    chart.setBackgroundColour(description.backgroundRole
                                  ? QApplication::palette().color(*description.backgroundRole)
                                  : QColor(Qt::white));
}

// The result refers into `description`, which must outlive it.
const QString &pageCaption(const ChartDescription &description)
{
    return description.pageCaption.isEmpty() ? description.caption : description.pageCaption;
}

ChartSeries &addQuantitySeries(Chart &chart, const ChartDescription &description,
                               ResultColumn column, std::optional<TemperatureAxis> axis,
                               bool points)
{
    // Looked up before the series is added, so a column that is not plotted throws and leaves the
    // chart as it was.
    const PlottedQuantity &quantity = plottedQuantity(column);
    ChartSeries &series
        = chart.addSeries(points ? ChartSeries::Kind::Point : ChartSeries::Kind::Line,
                          quantity.colour, Chart::Layer::Front, seriesId(axis, column, points));
    // One entry per quantity: its line stands for its points.
    if (description.legendNamesQuantities && !points)
        series.setLegendName(quantity.symbol);
    return series;
}

// Inverse, Electrons and points give "inverseElectronPoints"; no axis, Holes and a line give
// "holeLine", with the quantity's word lowered because it then comes first.
QString seriesId(std::optional<TemperatureAxis> axis, ResultColumn column, bool points)
{
    const QString kind = points ? QStringLiteral("Points") : QStringLiteral("Line");
    const QString &word = plottedQuantity(column).idWord;
    if (!axis)
        return lowerFirst(word) + kind;
    const QString axisWord
        = *axis == TemperatureAxis::Linear ? QStringLiteral("linear") : QStringLiteral("inverse");
    return axisWord + word + kind;
}

QString markerId(const ChartDescription &description)
{
    return description.idWord + QStringLiteral("Marker");
}

bool bandsAndLevelsRemembered(BandsAndLevelsPlace place)
{
    const RememberedCheck check = bandsAndLevelsCheck(place);
    return rememberedValue(check.key, check.first).toBool();
}

void rememberBandsAndLevels(BandsAndLevelsPlace place, bool shown)
{
    remember(bandsAndLevelsCheck(place).key, shown);
}

} // namespace quorvane
