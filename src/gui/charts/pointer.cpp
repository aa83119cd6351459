// SPDX-License-Identifier: GPL-3.0-or-later
// The pointer: marking one result point and reading it out in the status bar. The marker sits
// at the row's numbers, the very point of the data series; the read-out shows the row's texts
// as the data table shows them.
#include "core/number_parse.h"
#include "gui/charts/chart_panel.h"
#include "gui/charts/temperature_axis.h"
#include "gui/charts/view_codes.h"
#include "gui/results/result_table_model.h"
#include "gui/toolkit/text_conversion.h"

#include <algorithm>
#include <optional>
#include <stdexcept>
#include <string>

using namespace quorvane;

namespace {

// The data-table column a mark on `page` reads, or none when the carrier chart was not the
// last one clicked (the quantity is then not n or p).
std::optional<ResultColumn> valueColumn(ChartPage page, PointerQuantity quantity)
{
    switch (page) {
    case ChartPage::Carrier:
        if (quantity == PointerQuantity::Electron)
            return ResultColumn::Electrons;
        if (quantity == PointerQuantity::Hole)
            return ResultColumn::Holes;
        return std::nullopt;
    case ChartPage::Fermi:
        return ResultColumn::Fermi;
    case ChartPage::Bandgap:
        return ResultColumn::Bandgap;
    }
    return std::nullopt;
}

// Eight blanks between the temperature and the quantity, as the table's users know it.
QString readOut(ResultColumn column, const QString &temperatureText, const QString &valueText)
{
    QString name = QStringLiteral("Eg");
    QString unit = QStringLiteral("[eV]");
    switch (column) {
    case ResultColumn::Electrons:
        name = QStringLiteral("n");
        unit = QStringLiteral("[cm^-3]");
        break;
    case ResultColumn::Holes:
        name = QStringLiteral("p");
        unit = QStringLiteral("[cm^-3]");
        break;
    case ResultColumn::Fermi:
        name = QStringLiteral("Ef");
        break;
    case ResultColumn::Temperature:
    case ResultColumn::Bandgap:
    case ResultColumn::Count:
        break;
    }
    return QStringLiteral("T: ") + temperatureText + QStringLiteral("[K]        ") + name
        + QStringLiteral(": ") + valueText + unit;
}

// The number table row `row` shows in `column`. A stale index from a longer sweep can point
// past the table or before its first row (out_of_range); the header or an empty row has no
// number, and converting its text fails as a typed text would.
double resultNumber(const ResultTableModel &table, ResultColumn column, int row)
{
    const QString text = table.cellText(column, row);
    if (row < 1 || row > table.resultCount())
        return parseNumber(toStd(text), systemDecimalSeparator());
    return resultValue(table.row(row - 1), column);
}

} // namespace

// The clicked series names the axis mode and the quantity; a click on the marker only
// resets the index.
void ChartPanel::chartClicked(ChartPage page, const ChartSeries &series, int valueIndex)
{
    m_pointerIndex = 0;
    if (page == ChartPage::Carrier && markMeasuredPoint(series, valueIndex))
        return;
    const std::optional<ResultsChart::Place> place
        = resultsCharts()[std::size_t(page)]->placeOf(series);
    if (!place)
        return;
    const PointerQuantity quantity = place->column == ResultColumn::Electrons
        ? PointerQuantity::Electron
        : place->column == ResultColumn::Holes ? PointerQuantity::Hole
        : place->column == ResultColumn::Fermi ? PointerQuantity::Fermi
                                               : PointerQuantity::Bandgap;
    markPoint(place->axis, page, quantity, valueIndex);
}

// The step buttons bound the index by the current results only; a missing row is
// markPoint's error. ">>" and ">" go towards the highest temperature in both modes.
void ChartPanel::pointerToLast()
{
    if (!m_resultModel)
        return;
    const TemperatureAxis axis = temperatureAxisInView();
    const int last = m_resultModel->nextResultRow() - 2;
    markPoint(axis, chartPageInView(), m_pointerQuantity, pointOfHighestTemperature(axis, last));
}

// ">"
void ChartPanel::pointerNext()
{
    if (!m_resultModel)
        return;
    const TemperatureAxis axis = temperatureAxisInView();
    const int last = m_resultModel->nextResultRow() - 2;
    markPoint(axis, chartPageInView(), m_pointerQuantity,
              stepTowards(axis, m_pointerIndex, true, last));
}

// "<"
void ChartPanel::pointerPrevious()
{
    if (!m_resultModel)
        return;
    const TemperatureAxis axis = temperatureAxisInView();
    const int last = m_resultModel->nextResultRow() - 2;
    markPoint(axis, chartPageInView(), m_pointerQuantity,
              stepTowards(axis, m_pointerIndex, false, last));
}

// "<<"
void ChartPanel::pointerToFirst()
{
    if (!m_resultModel)
        return;
    const TemperatureAxis axis = temperatureAxisInView();
    const int last = m_resultModel->nextResultRow() - 2;
    markPoint(axis, chartPageInView(), m_pointerQuantity, pointOfLowestTemperature(axis, last));
}

// On a failure (no number in the row, no such row) the markers stay cleared and the
// read-out keeps its text; the exception reaches the application's error display.
void ChartPanel::markPoint(TemperatureAxis axis, ChartPage page, PointerQuantity quantity,
                           int index)
{
    m_pointerIndex = index;
    m_pointerQuantity = quantity;
    if (!m_resultModel)
        return;
    for (ResultsChart *chart : resultsCharts())
        chart->clearMark();

    const std::optional<ResultColumn> column = valueColumn(page, quantity);
    if (!column)
        return;

    // Table rows count from 1, below the header.
    const int row = 1 + sweepRowOfPoint(axis, index, m_resultModel->nextResultRow() - 1);
    const double temperature = resultNumber(*m_resultModel, ResultColumn::Temperature, row);
    const double y = resultNumber(*m_resultModel, *column, row);
    const QString temperatureText = m_resultModel->cellText(ResultColumn::Temperature, row);
    const QString valueText = m_resultModel->cellText(*column, row);

    resultsCharts()[std::size_t(page)]->mark(QPointF(axisX(axis, temperature), y));
    emit pointerReadOut(readOut(*column, temperatureText, valueText));
}
