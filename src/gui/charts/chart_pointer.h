// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "gui/charts/view_codes.h"

#include <QGroupBox>
#include <QPointF>

#include <cstdint>
#include <vector>

class QPushButton;

namespace quorvane {

class ChartSeries;
class ResultTableModel;
class ResultsChart;

// The pointer: its box of four step buttons, and the marking of one result point with its
// read-out. The marker sits at the row's numbers, the very point of the data series; the
// read-out shows the row's texts as the data table shows them.
class ChartPointer : public QGroupBox
{
    Q_OBJECT

public:
    // The charts it marks on, in the order of their pages.
    explicit ChartPointer(std::vector<ResultsChart *> charts, QWidget *parent = nullptr);

    // The results it reads, set once at start; the results side owns them.
    void setResultModel(const ResultTableModel *model);
    // The temperature axis and the chart page the steps go along: those in view.
    void follow(TemperatureAxis axis, ChartPage page);

    // A click on point `valueIndex` of `series` on the chart of `page`: the series names the
    // axis and the quantity; a click on the marker only resets the index.
    void pointAt(ChartPage page, const ChartSeries &series, int valueIndex);
    // Marks `point` on the chart of `page` for something other than a result row, with its
    // read-out; the steps start again from the first point.
    void markOther(ChartPage page, const QPointF &point, const QString &text);
    // Takes every mark away; the index and quantity stay for the step buttons.
    void clearMarks();

    // What it marked last: the row index in the current axis order, and the quantity.
    int index() const { return m_index; }
    PointerQuantity quantity() const { return m_quantity; }

signals:
    // The read-out for the status line.
    void readOut(const QString &text);

private:
    enum class Step { Lowest, Down, Up, Highest };
    void step(Step step);
    void markPoint(TemperatureAxis axis, ChartPage page, PointerQuantity quantity, int index);

    std::vector<ResultsChart *> m_charts;
    const ResultTableModel *m_resultModel = nullptr;
    TemperatureAxis m_axis = TemperatureAxis::Inverse;
    ChartPage m_page = ChartPage::Carrier;
    std::int32_t m_index = 0;
    PointerQuantity m_quantity = PointerQuantity::None;
};

} // namespace quorvane
