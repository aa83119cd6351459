// The pointer: marking one result point and reading it out in the status bar. Values come
// back from the data table's texts, so the read-out shows exactly what the table shows.
#include "gui/toolkit/text_conversion.h"
#include "gui/main_window.h"
#include "core/number_parse.h"
#include "gui/charts/view_codes.h"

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

// A stale index from a longer sweep can point past the table or before its first row.
QString resultCell(const StringGrid &grid, int column, int row)
{
    if (row < 0 || row >= grid.RowCount())
        throw std::out_of_range("Row " + std::to_string(row) + " is not in the data table");
    return grid.Cells(column, row);
}

double cellNumber(const QString &text)
{
    return parseNumber(toStd(text), systemDecimalSeparator());
}

} // namespace

// The clicked series names the axis mode and the quantity; a click on the marker only
// resets the index.
void TForm1::Chart1ClickSeries(ChartSeries &series, int valueIndex)
{
    PointerIndex = 0;
    if (&series == Series4 || &series == Series10)
        MarkPoint(inverseAxis, carrierPage, electronQuantity, valueIndex);
    else if (&series == Series1 || &series == Series11)
        MarkPoint(inverseAxis, carrierPage, holeQuantity, valueIndex);
    else if (&series == Series5 || &series == Series12)
        MarkPoint(linearAxis, carrierPage, electronQuantity, valueIndex);
    else if (&series == Series6 || &series == Series13)
        MarkPoint(linearAxis, carrierPage, holeQuantity, valueIndex);
}

void TForm1::Chart2ClickSeries(ChartSeries &series, int valueIndex)
{
    PointerIndex = 0;
    if (&series == Series2 || &series == Series9)
        MarkPoint(linearAxis, fermiPage, fermiQuantity, valueIndex);
    else if (&series == Series7 || &series == Series15)
        MarkPoint(inverseAxis, fermiPage, fermiQuantity, valueIndex);
}

void TForm1::Chart3ClickSeries(ChartSeries &series, int valueIndex)
{
    PointerIndex = 0;
    if (&series == Series3 || &series == Series17)
        MarkPoint(linearAxis, bandgapPage, bandgapQuantity, valueIndex);
    else if (&series == Series8 || &series == Series18)
        MarkPoint(inverseAxis, bandgapPage, bandgapQuantity, valueIndex);
}

// The step buttons bound the index by the current results only; a missing row is
// MarkPoint's error. ">>" and ">" go towards the highest temperature in both modes.
void TForm1::Button5Click()
{
    int axisMode = 0;
    int chartPage = 0;
    GetViewState(axisMode, chartPage);
    const int last = NextDataRow - 2;
    PointerIndex = axisMode == linearAxis ? last : 0;
    MarkPoint(axisMode, chartPage, PointerQuantity, PointerIndex);
}

// ">"
void TForm1::Button6Click()
{
    int axisMode = 0;
    int chartPage = 0;
    GetViewState(axisMode, chartPage);
    const int last = NextDataRow - 2;
    if (axisMode == linearAxis)
        PointerIndex = PointerIndex < last ? PointerIndex + 1 : last;
    else
        PointerIndex = std::max(PointerIndex - 1, 0);
    MarkPoint(axisMode, chartPage, PointerQuantity, PointerIndex);
}

// "<"
void TForm1::Button7Click()
{
    int axisMode = 0;
    int chartPage = 0;
    GetViewState(axisMode, chartPage);
    const int last = NextDataRow - 2;
    if (axisMode == linearAxis)
        PointerIndex = std::max(PointerIndex - 1, 0);
    else
        PointerIndex = PointerIndex < last ? PointerIndex + 1 : last;
    MarkPoint(axisMode, chartPage, PointerQuantity, PointerIndex);
}

// "<<"
void TForm1::Button8Click()
{
    int axisMode = 0;
    int chartPage = 0;
    GetViewState(axisMode, chartPage);
    const int last = NextDataRow - 2;
    PointerIndex = axisMode == linearAxis ? 0 : last;
    MarkPoint(axisMode, chartPage, PointerQuantity, PointerIndex);
}

// On a failure (no number in the row, no such row) the markers stay cleared and the
// read-out keeps its text; the exception reaches the application's error display.
void TForm1::MarkPoint(int axisMode, int page, int quantity, int index)
{
    PointerIndex = index;
    PointerQuantity = quantity;
    for (ChartSeries *marker : {Series14, Series16, Series19})
        marker->Clear();

    const int column = valueColumn(page, quantity);
    if (column < 0)
        return;

    // In the 1000/T order the highest temperature, the last row, comes first.
    const int row = axisMode == linearAxis ? index + 1 : NextDataRow - 1 - index;
    const QString temperatureText = resultCell(*StringGrid1, temperatureColumn, row);
    const QString valueText = resultCell(*StringGrid1, column, row);
    const double temperature = cellNumber(temperatureText);
    const double x = axisMode == linearAxis ? temperature : 1000.0 / temperature;
    const double y = cellNumber(valueText);

    ChartSeries *marker = page == carrierPage ? Series14 : page == fermiPage ? Series16 : Series19;
    marker->AddXY(x, y, QString(), marker->Colour());
    StatusBar1->Panels(0)->setText(readOut(column, temperatureText, valueText));
}
