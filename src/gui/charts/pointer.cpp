// SPDX-License-Identifier: GPL-3.0-or-later
// The pointer: marking one result point and reading it out in the status bar. The marker sits
// at the row's numbers, the very point of the data series; the read-out shows the row's texts
// as the data table shows them.
#include "core/number_parse.h"
#include "gui/charts/chart_panel.h"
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
void ChartPanel::carrierChartClicked(ChartSeries &series, int valueIndex)
{
    m_pointerIndex = 0;
    if (&series == m_inverseElectronLine || &series == m_inverseElectronPoints)
        markPoint(TemperatureAxis::Inverse, ChartPage::Carrier, PointerQuantity::Electron,
                  valueIndex);
    else if (&series == m_inverseHoleLine || &series == m_inverseHolePoints)
        markPoint(TemperatureAxis::Inverse, ChartPage::Carrier, PointerQuantity::Hole, valueIndex);
    else if (&series == m_linearElectronLine || &series == m_linearElectronPoints)
        markPoint(TemperatureAxis::Linear, ChartPage::Carrier, PointerQuantity::Electron,
                  valueIndex);
    else if (&series == m_linearHoleLine || &series == m_linearHolePoints)
        markPoint(TemperatureAxis::Linear, ChartPage::Carrier, PointerQuantity::Hole, valueIndex);
}

void ChartPanel::fermiChartClicked(ChartSeries &series, int valueIndex)
{
    m_pointerIndex = 0;
    if (&series == m_linearFermiLine || &series == m_linearFermiPoints)
        markPoint(TemperatureAxis::Linear, ChartPage::Fermi, PointerQuantity::Fermi, valueIndex);
    else if (&series == m_inverseFermiLine || &series == m_inverseFermiPoints)
        markPoint(TemperatureAxis::Inverse, ChartPage::Fermi, PointerQuantity::Fermi, valueIndex);
}

void ChartPanel::bandgapChartClicked(ChartSeries &series, int valueIndex)
{
    m_pointerIndex = 0;
    if (&series == m_linearBandgapLine || &series == m_linearBandgapPoints)
        markPoint(TemperatureAxis::Linear, ChartPage::Bandgap, PointerQuantity::Bandgap,
                  valueIndex);
    else if (&series == m_inverseBandgapLine || &series == m_inverseBandgapPoints)
        markPoint(TemperatureAxis::Inverse, ChartPage::Bandgap, PointerQuantity::Bandgap,
                  valueIndex);
}

// The step buttons bound the index by the current results only; a missing row is
// markPoint's error. ">>" and ">" go towards the highest temperature in both modes.
void ChartPanel::pointerToLast()
{
    const TemperatureAxis axis = temperatureAxisInView();
    const ChartPage chartPage = chartPageInView();
    if (!m_resultModel)
        return;
    const int last = m_resultModel->nextResultRow() - 2;
    m_pointerIndex = axis == TemperatureAxis::Linear ? last : 0;
    markPoint(axis, chartPage, m_pointerQuantity, m_pointerIndex);
}

// ">"
void ChartPanel::pointerNext()
{
    const TemperatureAxis axis = temperatureAxisInView();
    const ChartPage chartPage = chartPageInView();
    if (!m_resultModel)
        return;
    const int last = m_resultModel->nextResultRow() - 2;
    if (axis == TemperatureAxis::Linear)
        m_pointerIndex = m_pointerIndex < last ? m_pointerIndex + 1 : last;
    else
        m_pointerIndex = std::max(m_pointerIndex - 1, 0);
    markPoint(axis, chartPage, m_pointerQuantity, m_pointerIndex);
}

// "<"
void ChartPanel::pointerPrevious()
{
    const TemperatureAxis axis = temperatureAxisInView();
    const ChartPage chartPage = chartPageInView();
    if (!m_resultModel)
        return;
    const int last = m_resultModel->nextResultRow() - 2;
    if (axis == TemperatureAxis::Linear)
        m_pointerIndex = std::max(m_pointerIndex - 1, 0);
    else
        m_pointerIndex = m_pointerIndex < last ? m_pointerIndex + 1 : last;
    markPoint(axis, chartPage, m_pointerQuantity, m_pointerIndex);
}

// "<<"
void ChartPanel::pointerToFirst()
{
    const TemperatureAxis axis = temperatureAxisInView();
    const ChartPage chartPage = chartPageInView();
    if (!m_resultModel)
        return;
    const int last = m_resultModel->nextResultRow() - 2;
    m_pointerIndex = axis == TemperatureAxis::Linear ? 0 : last;
    markPoint(axis, chartPage, m_pointerQuantity, m_pointerIndex);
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
    for (ChartSeries *marker : {m_carrierMarker, m_fermiMarker, m_bandgapMarker})
        marker->clear();

    const std::optional<ResultColumn> column = valueColumn(page, quantity);
    if (!column)
        return;

    // In the 1000/T order the highest temperature, the last row, comes first.
    const int row
        = axis == TemperatureAxis::Linear ? index + 1 : m_resultModel->nextResultRow() - 1 - index;
    const double temperature = resultNumber(*m_resultModel, ResultColumn::Temperature, row);
    const double x = axis == TemperatureAxis::Linear ? temperature : 1000.0 / temperature;
    const double y = resultNumber(*m_resultModel, *column, row);
    const QString temperatureText = m_resultModel->cellText(ResultColumn::Temperature, row);
    const QString valueText = m_resultModel->cellText(*column, row);

    ChartSeries *marker = page == ChartPage::Carrier ? m_carrierMarker
        : page == ChartPage::Fermi                   ? m_fermiMarker
                                                     : m_bandgapMarker;
    marker->setPoints({QPointF(x, y)});
    emit pointerReadOut(readOut(*column, temperatureText, valueText));
}
