// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/boltzmann_validity.h"
#include "core/carrier_solver.h"
#include "core/result_table.h"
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

class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace quorvane {

class ActivationEnergy;
class ComparisonStore;
class MeasuredPoints;
class ReferenceCurves;
class RepaintPacer;
class ResultTableModel;
class SeriesSource;
class ValueSummary;

// The figures page: the three charts with their nineteen series, the view controls right of
// them (carriers, scale, temperature axis, Line and Point) and the pointer box. Its series
// read the results model's rows where they lie, and the pointer marks the row the user points
// at.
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
    Chart &carrierChart() const { return *m_carrierChart; }
    Chart &fermiChart() const { return *m_fermiChart; }
    Chart &bandgapChart() const { return *m_bandgapChart; }
    std::array<Chart *, 3> charts() const { return {m_carrierChart, m_fermiChart, m_bandgapChart}; }

    // Takes the markers and the shading away and ends any zoom, for the results to come: a new
    // sweep's, or none after All Clear.
    void startNewResults();
    // Repaints the chart in view now and each other chart when its page is shown: a chart out
    // of view need not pay for a repaint yet.
    void repaintCharts();

    // One impurity level of the run the charts show: its element as typed and its ionization
    // energy (meV, from its band edge).
    struct ImpurityLine
    {
        QString element;
        double ionizationEnergyMeV = 0;
    };
    // The levels the band diagram draws, for the run about to fill the charts.
    void setImpurityLines(std::vector<ImpurityLine> donors, std::vector<ImpurityLine> acceptors);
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
    int pointerIndex() const { return m_pointerIndex; }
    PointerQuantity pointerQuantity() const { return m_pointerQuantity; }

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
    void buildCharts();
    void bindEvents();

    // View handlers (chart_views.cpp).
    std::array<ResultsChart *, 3> resultsCharts() const
    {
        return {m_carriers.get(), m_fermiLevel.get(), m_bandgap.get()};
    }
    void showSourcesOnAxis(TemperatureAxis axisMode);
    void catchUpSummaries();
    // Repaints the charts in view a while after rows were added, never once per row.
    void repaintSoon();
    TemperatureAxis temperatureAxisInView() const;
    ChartPage chartPageInView() const;
    void electronToggled();
    void holeToggled();
    void pointToggled();
    void applyViewRule();
    void useLinearScale();
    void useSemilogScale();
    void retitleTemperatureAxes(const QString &title);
    void showResultsOnAxis(TemperatureAxis axisMode);
    void useLinearTemperatureAxis();
    void useInverseTemperatureAxis();
    void chartPageChanged();
    void shadeOnAxis();

    // The band diagram (band_diagram.cpp).
    void bandsAndLevelsToggled();
    void drawBandDiagram();

    // Pointer handlers (pointer.cpp).
    void chartClicked(ChartPage page, const ChartSeries &series, int valueIndex);
    void pointerToLast();
    void pointerNext();
    void pointerPrevious();
    void pointerToFirst();
    void markPoint(TemperatureAxis axis, ChartPage page, PointerQuantity quantity, int index);
    // Comparisons (chart_comparison.cpp).
    void buildComparisons();
    void measurementChanged();
    void referencesChanged();
    void showComparisons(TemperatureAxis axis, bool electrons, bool holes);
    bool markMeasuredPoint(const ChartSeries &series, int valueIndex);
    void temperatureRangeSelected(double fromX, double toX);

    const ResultTableModel *m_resultModel = nullptr;
    const ComparisonStore *m_comparisons = nullptr;

    QTabWidget *m_chartPages = nullptr;
    QWidget *m_carrierChartPage = nullptr;
    QWidget *m_fermiChartPage = nullptr;
    QWidget *m_bandgapChartPage = nullptr;
    Chart *m_carrierChart = nullptr;
    Chart *m_fermiChart = nullptr;
    Chart *m_bandgapChart = nullptr;

    std::unique_ptr<ResultsChart> m_carriers;
    std::unique_ptr<ResultsChart> m_fermiLevel;
    std::unique_ptr<ResultsChart> m_bandgap;

    QFrame *m_carrierScalePanel = nullptr;
    QCheckBox *m_electronCheck = nullptr;
    QLabel *m_electronColourMark = nullptr;
    QCheckBox *m_holeCheck = nullptr;
    QLabel *m_holeColourMark = nullptr;
    QGroupBox *m_scaleGroup = nullptr;
    QRadioButton *m_linearScaleRadio = nullptr;
    QRadioButton *m_semilogScaleRadio = nullptr;
    QGroupBox *m_temperatureAxisGroup = nullptr;
    QRadioButton *m_linearTemperatureRadio = nullptr;
    QRadioButton *m_inverseTemperatureRadio = nullptr;
    QCheckBox *m_lineCheck = nullptr;
    QCheckBox *m_pointCheck = nullptr;
    QLabel *m_pointColourMark = nullptr;
    QCheckBox *m_bandsAndLevelsCheck = nullptr;
    QCheckBox *m_measuredCheck = nullptr;
    QGroupBox *m_pointerGroup = nullptr;
    QPushButton *m_pointerFirstButton = nullptr;
    QPushButton *m_pointerPreviousButton = nullptr;
    QPushButton *m_pointerNextButton = nullptr;
    QPushButton *m_pointerLastButton = nullptr;
    std::int32_t m_pointerIndex = 0;
    PointerQuantity m_pointerQuantity = PointerQuantity::None;
    // The charts whose repaint waits for their page to be shown, in page order.
    std::array<bool, 3> m_repaintWhenShown {};
    RepaintPacer *m_repaintPacer = nullptr;
    // The temperature axis whose series show the results: the one in view.
    TemperatureAxis m_resultsAxis = TemperatureAxis::Inverse;
    // The quantities the charts plot, in the order of the sources below.
    static constexpr std::array<ResultColumn, 4> plottedColumns {
        ResultColumn::Electrons, ResultColumn::Holes, ResultColumn::Fermi, ResultColumn::Bandgap};
    // Per temperature axis, the results model's quantities as the series read them, and the
    // summaries of their values, which both axes share.
    std::array<std::array<std::shared_ptr<const SeriesSource>, 4>, 2> m_sources;
    std::array<std::shared_ptr<ValueSummary>, 4> m_summaries;
    std::vector<ImpurityLine> m_donorLines;
    std::vector<ImpurityLine> m_acceptorLines;
    std::vector<TemperatureRange> m_shadedTemperatures;
    std::unique_ptr<MeasuredPoints> m_measured;
    std::unique_ptr<ReferenceCurves> m_references;
    std::unique_ptr<ActivationEnergy> m_activationEnergy;
};

} // namespace quorvane
