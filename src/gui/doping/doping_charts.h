// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/boltzmann_validity.h"
#include "core/result_table.h"
#include "gui/charts/chart_table.h"
#include "gui/toolkit/charting/chart.h"

#include <QObject>
#include <QString>

#include <vector>

namespace quorvane {

class DopingResultModel;
class RepaintPacer;

// The doping page's two charts, against the swept density on log axes: the free electron and
// hole densities, and the Fermi level with the band edges Ec and Ev and, when asked for, the
// levels. Each
// series reads the results model, so the charts hold no copy of the rows.
class DopingCharts : public QObject
{
    Q_OBJECT

public:
    DopingCharts(const DopingResultModel &model, QWidget *chartParent, QObject *parent = nullptr);

    // The charts of the doping chart table, one for each of its rows.
    Chart &chart(DopingChartPage page) const { return *m_charts[std::size_t(page)]; }
    Chart &carrierChart() const { return chart(DopingChartPage::Carrier); }
    Chart &fermiChart() const { return chart(DopingChartPage::Fermi); }

    // A new sweep of the model's request begins: the old curves and shading go.
    void startNewResults();
    // The model gained rows: the charts in view redraw at their own pace.
    void rowsAdded();
    // The sweep ended or stopped: the chart in view redraws at once, the other when shown.
    void rowsComplete();
    // The rows outside Boltzmann validity, by their places in the sweep.
    void setShadedRows(const std::vector<RowRange> &rows);
    // The impurity levels on the Fermi level chart, or none.
    void setLevelsShown(bool shown);

signals:
    // "Nd: 1E16[cm^-3]        n: 9.960367183E+15[cm^-3]": a point the user clicked.
    void pointerReadOut(const QString &text);

private:
    void drawLevels();
    void readOut(ResultColumn column, int index);

    const DopingResultModel &m_model;
    std::vector<Chart *> m_charts;
    ChartSeries *m_electrons;
    ChartSeries *m_holes;
    ChartSeries *m_fermiLevel;
    ChartSeries *m_bandgap;
    RepaintPacer *m_repaintPacer;
    bool m_levelsShown = true;
};

} // namespace quorvane
