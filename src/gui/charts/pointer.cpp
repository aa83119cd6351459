// The pointer: marking one result point and reading it out in the status bar. The marker sits
// at the row's numbers, the very point of the data series; the read-out shows the row's texts
// as the data table shows them.
#include "core/number_parse.h"
#include "gui/charts/chart_panel.h"
#include "gui/charts/view_codes.h"
#include "gui/results/result_table_model.h"
#include "gui/toolkit/text_conversion.h"

#include <algorithm>
#include <stdexcept>
#include <string>

using namespace quorvane;
using namespace quorvane::view;

namespace {

// The data-table column a mark on `page` reads, or -1 when the carrier chart was not the
// last one clicked (the quantity is then not n or p).
int valueColumn(int page, int quantity)
{
    switch (page) {
    case carrierPage:
        if (quantity == electronQuantity)
            return electronColumn;
        if (quantity == holeQuantity)
            return holeColumn;
        return -1;
    case fermiPage:
        return fermiColumn;
    case bandgapPage:
        return bandgapColumn;
    }
    return -1;
}

// Eight blanks between the temperature and the quantity, as the table's users know it.
QString readOut(int column, const QString &temperatureText, const QString &valueText)
{
    QString name;
    QString unit;
    switch (column) {
    case electronColumn:
        name = QStringLiteral("n");
        unit = QStringLiteral("[cm^-3]");
        break;
    case holeColumn:
        name = QStringLiteral("p");
        unit = QStringLiteral("[cm^-3]");
        break;
    case fermiColumn:
        name = QStringLiteral("Ef");
        unit = QStringLiteral("[eV]");
        break;
    default:
        name = QStringLiteral("Eg");
        unit = QStringLiteral("[eV]");
        break;
    }
    return QStringLiteral("T: ") + temperatureText + QStringLiteral("[K]        ") + name
        + QStringLiteral(": ") + valueText + unit;
}

// The number table row `row` shows in `column`. A stale index from a longer sweep can point
// past the table or before its first row (out_of_range); the header or an empty row has no
// number, and converting its text fails as a typed text would.
double resultNumber(const ResultTableModel &table, int column, int row)
{
    const QString text = table.cellText(column, row);
    if (row < 1 || row > table.resultCount())
        return parseNumber(toStd(text), systemDecimalSeparator());
    const ResultRow &result = table.row(row - 1);
    switch (column) {
    case temperatureColumn:
        return result.T;
    case electronColumn:
        return result.n;
    case holeColumn:
        return result.p;
    case fermiColumn:
        return result.Ef;
    }
    return result.Eg;
}

} // namespace

// The clicked series names the axis mode and the quantity; a click on the marker only
// resets the index.
void ChartPanel::carrierChartClicked(ChartSeries &series, int valueIndex)
{
    m_pointerIndex = 0;
    if (&series == m_inverseElectronLine || &series == m_inverseElectronPoints)
        markPoint(inverseAxis, carrierPage, electronQuantity, valueIndex);
    else if (&series == m_inverseHoleLine || &series == m_inverseHolePoints)
        markPoint(inverseAxis, carrierPage, holeQuantity, valueIndex);
    else if (&series == m_linearElectronLine || &series == m_linearElectronPoints)
        markPoint(linearAxis, carrierPage, electronQuantity, valueIndex);
    else if (&series == m_linearHoleLine || &series == m_linearHolePoints)
        markPoint(linearAxis, carrierPage, holeQuantity, valueIndex);
}

void ChartPanel::fermiChartClicked(ChartSeries &series, int valueIndex)
{
    m_pointerIndex = 0;
    if (&series == m_linearFermiLine || &series == m_linearFermiPoints)
        markPoint(linearAxis, fermiPage, fermiQuantity, valueIndex);
    else if (&series == m_inverseFermiLine || &series == m_inverseFermiPoints)
        markPoint(inverseAxis, fermiPage, fermiQuantity, valueIndex);
}

void ChartPanel::bandgapChartClicked(ChartSeries &series, int valueIndex)
{
    m_pointerIndex = 0;
    if (&series == m_linearBandgapLine || &series == m_linearBandgapPoints)
        markPoint(linearAxis, bandgapPage, bandgapQuantity, valueIndex);
    else if (&series == m_inverseBandgapLine || &series == m_inverseBandgapPoints)
        markPoint(inverseAxis, bandgapPage, bandgapQuantity, valueIndex);
}

// The step buttons bound the index by the current results only; a missing row is
// markPoint's error. ">>" and ">" go towards the highest temperature in both modes.
void ChartPanel::pointerToLast()
{
    int axisMode = 0;
    int chartPage = 0;
    getViewState(axisMode, chartPage);
    if (!m_resultModel)
        return;
    const int last = m_resultModel->nextResultRow() - 2;
    m_pointerIndex = axisMode == linearAxis ? last : 0;
    markPoint(axisMode, chartPage, m_pointerQuantity, m_pointerIndex);
}

// ">"
void ChartPanel::pointerNext()
{
    int axisMode = 0;
    int chartPage = 0;
    getViewState(axisMode, chartPage);
    if (!m_resultModel)
        return;
    const int last = m_resultModel->nextResultRow() - 2;
    if (axisMode == linearAxis)
        m_pointerIndex = m_pointerIndex < last ? m_pointerIndex + 1 : last;
    else
        m_pointerIndex = std::max(m_pointerIndex - 1, 0);
    markPoint(axisMode, chartPage, m_pointerQuantity, m_pointerIndex);
}

// "<"
void ChartPanel::pointerPrevious()
{
    int axisMode = 0;
    int chartPage = 0;
    getViewState(axisMode, chartPage);
    if (!m_resultModel)
        return;
    const int last = m_resultModel->nextResultRow() - 2;
    if (axisMode == linearAxis)
        m_pointerIndex = std::max(m_pointerIndex - 1, 0);
    else
        m_pointerIndex = m_pointerIndex < last ? m_pointerIndex + 1 : last;
    markPoint(axisMode, chartPage, m_pointerQuantity, m_pointerIndex);
}

// "<<"
void ChartPanel::pointerToFirst()
{
    int axisMode = 0;
    int chartPage = 0;
    getViewState(axisMode, chartPage);
    if (!m_resultModel)
        return;
    const int last = m_resultModel->nextResultRow() - 2;
    m_pointerIndex = axisMode == linearAxis ? 0 : last;
    markPoint(axisMode, chartPage, m_pointerQuantity, m_pointerIndex);
}

// On a failure (no number in the row, no such row) the markers stay cleared and the
// read-out keeps its text; the exception reaches the application's error display.
void ChartPanel::markPoint(int axisMode, int page, int quantity, int index)
{
    m_pointerIndex = index;
    m_pointerQuantity = quantity;
    if (!m_resultModel)
        return;
    for (ChartSeries *marker : {m_carrierMarker, m_fermiMarker, m_bandgapMarker})
        marker->Clear();

    const int column = valueColumn(page, quantity);
    if (column < 0)
        return;

    // In the 1000/T order the highest temperature, the last row, comes first.
    const int row = axisMode == linearAxis ? index + 1 : m_resultModel->nextResultRow() - 1 - index;
    const double temperature = resultNumber(*m_resultModel, temperatureColumn, row);
    const double x = axisMode == linearAxis ? temperature : 1000.0 / temperature;
    const double y = resultNumber(*m_resultModel, column, row);
    const QString temperatureText = m_resultModel->cellText(temperatureColumn, row);
    const QString valueText = m_resultModel->cellText(column, row);

    ChartSeries *marker = page == carrierPage ? m_carrierMarker
        : page == fermiPage                   ? m_fermiMarker
                                              : m_bandgapMarker;
    marker->AddXY(x, y, QString(), marker->Colour());
    emit pointerReadOut(readOut(column, temperatureText, valueText));
}
