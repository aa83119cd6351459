// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/charts/chart_pointer.h"

#include "core/number_parse.h"
#include "gui/charts/chart_table.h"
#include "gui/charts/results_chart.h"
#include "gui/charts/temperature_axis.h"
#include "gui/results/result_table_model.h"
#include "gui/toolkit/guarded_call.h"
#include "gui/toolkit/text_conversion.h"
#include "gui/toolkit/widget_helpers.h"

#include <QHBoxLayout>
#include <QPushButton>

#include <algorithm>
#include <optional>
#include <string>

using namespace quorvane;

namespace {

// The quantity the pointer marks of `column`, and back; the other columns are not marked.
constexpr std::pair<PointerQuantity, ResultColumn> markedQuantities[] = {
    {PointerQuantity::Electron, ResultColumn::Electrons},
    {PointerQuantity::Hole, ResultColumn::Holes},
    {PointerQuantity::Fermi, ResultColumn::Fermi},
    {PointerQuantity::Bandgap, ResultColumn::Bandgap},
};

std::optional<ResultColumn> columnOf(PointerQuantity quantity)
{
    for (const auto &[marked, column] : markedQuantities) {
        if (marked == quantity)
            return column;
    }
    return std::nullopt;
}

// The data-table column a mark on `chart` reads: the one quantity it plots, or the quantity
// last clicked where it plots several; none when another chart was clicked last (the
// quantity is then not one of this chart's).
std::optional<ResultColumn> valueColumn(const ResultsChart &chart, PointerQuantity quantity)
{
    const std::vector<ResultColumn> &quantities = chart.quantities();
    if (quantities.size() == 1)
        return quantities.front();
    const std::optional<ResultColumn> clicked = columnOf(quantity);
    if (clicked && std::find(quantities.begin(), quantities.end(), *clicked) != quantities.end())
        return clicked;
    return std::nullopt;
}

PointerQuantity pointerQuantityOf(ResultColumn column)
{
    for (const auto &[marked, markedColumn] : markedQuantities) {
        if (markedColumn == column)
            return marked;
    }
    return PointerQuantity::None;
}

// Eight blanks between the temperature and the quantity, as the table's users know it.
QString readOutText(ResultColumn column, const QString &temperatureText, const QString &valueText)
{
    const PlottedQuantity &quantity = plottedQuantity(column);
    return QStringLiteral("T: ") + temperatureText + QStringLiteral("[K]        ") + quantity.symbol
        + QStringLiteral(": ") + valueText + quantity.unit;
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

QPushButton *makeStepButton(const QString &caption, const QString &hint, QWidget *parent)
{
    auto *button = new QPushButton(caption, parent);
    button->setAutoDefault(false);
    setControlHint(button, hint);
    button->setAccessibleName(hint);
    return button;
}

} // namespace

ChartPointer::ChartPointer(std::vector<ResultsChart *> charts, QWidget *parent)
    : QGroupBox(QStringLiteral("Pointer"), parent)
    , m_charts(std::move(charts))
{
    setControlHint(this, QStringLiteral("Please left-click the point of a figure."));
    setAccessibleName(QStringLiteral("Pointer"));
    const std::pair<Step, QPushButton *> buttons[] = {
        {Step::Lowest,
         makeStepButton(QStringLiteral("<<"), QStringLiteral("Temperature minima"), this)},
        {Step::Down,
         makeStepButton(QStringLiteral("<"), QStringLiteral("Temperature decrease one step"),
                        this)},
        {Step::Up,
         makeStepButton(QStringLiteral(">"), QStringLiteral("Temperature increase one step"),
                        this)},
        {Step::Highest,
         makeStepButton(QStringLiteral(">>"), QStringLiteral("Temperature max"), this)},
    };
    // Four square buttons of one size: the designed 25 pixels, or what the widest caption needs.
    int side = 25;
    for (const auto &[step, button] : buttons) {
        setDesignedSize(button, QSize(25, 25));
        side = std::max({side, button->width(), button->height()});
    }
    auto *steps = new QHBoxLayout(this);
    steps->setContentsMargins(4, 2, 4, 4);
    steps->setSpacing(0);
    for (const auto &[step, button] : buttons) {
        button->setFixedSize(side, side);
        steps->addWidget(button);
        connect(button, &QPushButton::clicked, this,
                [this, step] { guardedCall([this, step] { this->step(step); }); });
    }
}

void ChartPointer::setResultModel(const ResultTableModel *model)
{
    m_resultModel = model;
}

void ChartPointer::follow(TemperatureAxis axis, ChartPage page)
{
    m_axis = axis;
    m_page = page;
}

void ChartPointer::pointAt(ChartPage page, const ChartSeries &series, int valueIndex)
{
    m_index = 0;
    const std::optional<ResultsChart::Place> place = m_charts[std::size_t(page)]->placeOf(series);
    if (!place)
        return;
    markPoint(place->axis, page, pointerQuantityOf(place->column), valueIndex);
}

void ChartPointer::markOther(ChartPage page, const QPointF &point, const QString &text)
{
    m_index = 0;
    clearMarks();
    m_charts[std::size_t(page)]->mark(point);
    emit readOut(text);
}

void ChartPointer::clearMarks()
{
    for (ResultsChart *chart : m_charts)
        chart->clearMark();
}

// The step buttons bound the index by the current results only; a missing row is
// markPoint's error. ">>" and ">" go towards the highest temperature on both axes.
void ChartPointer::step(Step step)
{
    if (!m_resultModel)
        return;
    const int last = m_resultModel->nextResultRow() - 2;
    int index = 0;
    switch (step) {
    case Step::Lowest:
        index = pointOfLowestTemperature(m_axis, last);
        break;
    case Step::Down:
        index = stepTowards(m_axis, m_index, false, last);
        break;
    case Step::Up:
        index = stepTowards(m_axis, m_index, true, last);
        break;
    case Step::Highest:
        index = pointOfHighestTemperature(m_axis, last);
        break;
    }
    markPoint(m_axis, m_page, m_quantity, index);
}

// On a failure (no number in the row, no such row) the markers stay cleared and the
// read-out keeps its text; the exception reaches the application's error display.
void ChartPointer::markPoint(TemperatureAxis axis, ChartPage page, PointerQuantity quantity,
                             int index)
{
    m_index = index;
    m_quantity = quantity;
    if (!m_resultModel)
        return;
    clearMarks();

    const std::optional<ResultColumn> column = valueColumn(*m_charts[std::size_t(page)], quantity);
    if (!column)
        return;

    // Table rows count from 1, below the header.
    const int row = 1 + sweepRowOfPoint(axis, index, m_resultModel->nextResultRow() - 1);
    const double temperature = resultNumber(*m_resultModel, ResultColumn::Temperature, row);
    const double y = resultNumber(*m_resultModel, *column, row);
    const QString temperatureText = m_resultModel->cellText(ResultColumn::Temperature, row);
    const QString valueText = m_resultModel->cellText(*column, row);

    m_charts[std::size_t(page)]->mark(QPointF(axisX(axis, temperature), y));
    emit readOut(readOutText(*column, temperatureText, valueText));
}
