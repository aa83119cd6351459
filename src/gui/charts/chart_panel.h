// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/boltzmann_validity.h"
#include "core/carrier_solver.h"
#include "core/result_table.h"
#include "gui/charts/band_diagram.h"
#include "gui/charts/chart_view_controls.h"
#include "gui/charts/results_chart.h"
#include "gui/charts/view_codes.h"
#include "gui/toolkit/charting/chart.h"

#include <QWidget>

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class QTabWidget;

namespace quorvane {

class ActivationEnergy;
class ChartPointer;
class ChartViewControls;
class ComparisonStore;
class MeasuredPoints;
class ReferenceCurves;
class RepaintPacer;
class ResultTableModel;
class SeriesSource;
class ValueSummary;

// The figures page: a page for each chart of the temperature chart table, the view controls
// right of them and the pointer's box among them. Its series read the results model's rows
// where they lie; the pointer marks the row the user points at; the repaint pacer draws new
// rows now and then, on the chart in view.
class ChartPanel : public QWidget
{
    Q_OBJECT

public:
    explicit ChartPanel(QWidget *parent = nullptr);
    ~ChartPanel() override;

    // The results the series show and the pointer reads, set once at start; the results side
    // owns them.
    void setResultModel(const ResultTableModel *model);

    // The charts, in the order of their pages: carrier concentration, Fermi level, band gap.
    Chart &chart(ChartPage page) const { return *m_pages[std::size_t(page)].chart; }
    Chart &carrierChart() const { return chart(ChartPage::Carrier); }
    Chart &fermiChart() const { return chart(ChartPage::Fermi); }
    Chart &bandgapChart() const { return chart(ChartPage::Bandgap); }
    std::vector<Chart *> charts() const;

    // Takes the markers and the shading away and ends any zoom, for the results to come: a new
    // sweep's, or none after All Clear.
    void startNewResults();
    // Repaints the chart in view now and each other chart when its page is shown: a chart out
    // of view need not pay for a repaint yet.
    void repaintCharts();

    // The levels the band diagram draws, for the run about to fill the charts.
    void setImpurityLines(std::vector<BandDiagramLevel> donors,
                          std::vector<BandDiagramLevel> acceptors);
    // The temperature ranges (K, lowest first) to shade on every chart, on either temperature
    // axis; empty to shade none.
    void setShadedTemperatures(std::vector<TemperatureRange> ranges);

    // The view the window starts with; each control set runs its handler.
    void applyStartView();
    // "electron" and "hole" checked, each change running its handler.
    void showBothCarriers();
    // Scale "Semilog" and Temperature "Inverse", each change running its handler.
    void resetAxes();

    // What the pointer marked last: the row index in the current axis order, and the quantity.
    int pointerIndex() const;
    PointerQuantity pointerQuantity() const;

    // What the charts compare the results with, drawn from `store` as it changes: the measured
    // points on the carrier chart ("Measured" ticked for each new measurement) and the
    // references (chart_comparison.cpp). Set once at start; the window owns the store.
    void setComparisons(const ComparisonStore *store);

signals:
    // The pointer's read-out for the status line; empty when the marks go.
    void pointerReadOut(const QString &text);
    // The activation energy over the range the user selected, for the status line.
    void activationEnergyReadOut(const QString &text);
    // A right-button click beside the curves of a chart, at `globalPosition`.
    void chartMenuRequested(const QPoint &globalPosition);

private:
    void buildChartPages();
    void bindEvents();

    // Control changed the view.
    void viewChanged(const ChartView &view, ViewControl changed);
    void chartPageChanged();
    void applyViewRule();
    void useScale(bool semilog);
    void useTemperatureAxis(TemperatureAxis axis);
    // Data changed the charts.
    void showSourcesOnAxis(TemperatureAxis axis);
    void catchUpSummaries();
    void shadeOnAxis();
    ChartPage chartPageInView() const;
    std::vector<ResultsChart *> resultsCharts() const;
    ResultsChart &resultsChart(ChartPage page) const { return *m_pages[std::size_t(page)].results; }

    void drawBandDiagram();

    // Comparisons (chart_comparison.cpp).
    void buildComparisons();
    void measurementChanged();
    void referencesChanged();
    void showComparisons(TemperatureAxis axis, bool electrons, bool holes);
    bool markMeasuredPoint(const ChartSeries &series, int valueIndex);
    void temperatureRangeSelected(double fromX, double toX);

    const ResultTableModel *m_resultModel = nullptr;
    const ComparisonStore *m_comparisons = nullptr;

    // A chart of the table, on its page.
    struct Page
    {
        QWidget *page = nullptr;
        Chart *chart = nullptr;
        std::unique_ptr<ResultsChart> results;
    };
    QTabWidget *m_chartPages = nullptr;
    std::vector<Page> m_pages;
    ChartPointer *m_pointer = nullptr;
    ChartViewControls *m_viewControls = nullptr;
    RepaintPacer *m_repaintPacer = nullptr;
    // The view as the controls last reported it.
    ChartView m_view;
    // The temperature axis whose series show the results: the one in view.
    TemperatureAxis m_resultsAxis = TemperatureAxis::Inverse;
    // The quantities the charts plot, each once, in the order of the sources below.
    std::vector<ResultColumn> m_plottedColumns;
    // Per temperature axis, the results model's quantities as the series read them, and the
    // summaries of their values, which both axes share.
    std::array<std::vector<std::shared_ptr<const SeriesSource>>, 2> m_sources;
    std::vector<std::shared_ptr<ValueSummary>> m_summaries;
    std::vector<BandDiagramLevel> m_donorLines;
    std::vector<BandDiagramLevel> m_acceptorLines;
    std::vector<TemperatureRange> m_shadedTemperatures;
    std::unique_ptr<MeasuredPoints> m_measured;
    std::unique_ptr<ReferenceCurves> m_references;
    std::unique_ptr<ActivationEnergy> m_activationEnergy;
};

} // namespace quorvane
