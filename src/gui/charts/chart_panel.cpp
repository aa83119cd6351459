// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/charts/chart_panel.h"

#include "gui/charts/activation_energy.h"
#include "gui/charts/chart_pointer.h"
#include "gui/charts/chart_table.h"
#include "gui/charts/measured_points.h"
#include "gui/charts/reference_curves.h"
#include "gui/charts/result_series_source.h"
#include "gui/charts/temperature_axis.h"

#include "gui/results/result_table_model.h"
#include "gui/toolkit/charting/repaint_pacer.h"
#include "gui/toolkit/guarded_call.h"

#include <QHBoxLayout>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

using namespace quorvane;

namespace {

// The quantities of every row of `table`, each once, in the order they first appear.
std::vector<ResultColumn> plottedColumnsOf(const std::vector<ChartDescription> &table)
{
    std::vector<ResultColumn> columns;
    for (const ChartDescription &description : table) {
        for (const ResultColumn column : description.quantities) {
            if (std::find(columns.begin(), columns.end(), column) == columns.end())
                columns.push_back(column);
        }
    }
    return columns;
}

TemperatureAxis otherAxis(TemperatureAxis axis)
{
    return axis == TemperatureAxis::Linear ? TemperatureAxis::Inverse : TemperatureAxis::Linear;
}

QString temperatureAxisTitle(TemperatureAxis axis)
{
    return axis == TemperatureAxis::Linear ? QStringLiteral("Temperature[K]")
                                           : QStringLiteral("Temperature[1000/K]");
}

} // namespace

ChartPanel::ChartPanel(QWidget *parent)
    : QWidget(parent)
    , m_plottedColumns(plottedColumnsOf(temperatureChartTable()))
{
    auto *page = new QHBoxLayout(this);
    page->setContentsMargins(0, 0, 4, 4);
    page->setSpacing(3);

    m_chartPages = new QTabWidget(this);
    m_chartPages->setAccessibleName(QStringLiteral("Figures"));
    m_chartPages->setUsesScrollButtons(false);
    buildChartPages();
    m_repaintPacer = new RepaintPacer(charts(), this);
    page->addWidget(m_chartPages, 1);

    m_pointer = new ChartPointer(resultsCharts(), this);
    // The view controls and the pointer, in one column right of the charts; they start level
    // with the charts, below the chart tabs.
    m_viewControls = new ChartViewControls(m_pointer, this);
    m_viewControls->setContentsMargins(0, m_chartPages->tabBar()->sizeHint().height(), 0, 0);
    page->addWidget(m_viewControls);

    bindEvents();
    m_viewControls->restoreBandsAndLevels();
}

ChartPanel::~ChartPanel() = default;

// Each chart fills its page (designed at 521 x 385 and 521 x 377 inside the 529 x 401 pages).
void ChartPanel::buildChartPages()
{
    for (const ChartDescription &description : temperatureChartTable()) {
        auto *page = new QWidget;
        auto *chart = new Chart(page);
        auto *fill = new QVBoxLayout(page);
        fill->setContentsMargins(0, 0, 0, 0);
        fill->addWidget(chart);
        m_chartPages->addTab(page, pageCaption(description));
        applyChartDescription(*chart, description);
        m_pages.push_back({page, chart, std::make_unique<ResultsChart>(*chart, description)});
    }
    buildComparisons();
}

std::vector<Chart *> ChartPanel::charts() const
{
    std::vector<Chart *> all;
    for (const Page &page : m_pages)
        all.push_back(page.chart);
    return all;
}

std::vector<ResultsChart *> ChartPanel::resultsCharts() const
{
    std::vector<ResultsChart *> all;
    for (const Page &page : m_pages)
        all.push_back(page.results.get());
    return all;
}

int ChartPanel::pointerIndex() const
{
    return m_pointer->index();
}

PointerQuantity ChartPanel::pointerQuantity() const
{
    return m_pointer->quantity();
}

void ChartPanel::bindEvents()
{
    connect(m_viewControls, &ChartViewControls::viewChanged, this, &ChartPanel::viewChanged);
    connect(m_chartPages, &QTabWidget::currentChanged, this,
            [this] { guardedCall([this] { chartPageChanged(); }); });
    connect(m_pointer, &ChartPointer::readOut, this, &ChartPanel::pointerReadOut);
    for (std::size_t index = 0; index < m_pages.size(); ++index) {
        Chart *chart = m_pages[index].chart;
        const auto page = ChartPage(index);
        connect(chart, &Chart::seriesClicked, this,
                [this, chart, page](int seriesIndex, int valueIndex) {
                    guardedCall([&] {
                        const ChartSeries &series = chart->seriesAt(seriesIndex);
                        if (page != ChartPage::Carrier || !markMeasuredPoint(series, valueIndex))
                            m_pointer->pointAt(page, series, valueIndex);
                    });
                });
        connect(chart, &Chart::menuRequested, this, &ChartPanel::chartMenuRequested);
    }
    connect(&carrierChart(), &Chart::rangeSelected, this, [this](double fromX, double toX) {
        guardedCall([&] { temperatureRangeSelected(fromX, toX); });
    });
}

void ChartPanel::setResultModel(const ResultTableModel *model)
{
    m_resultModel = model;
    m_pointer->setResultModel(model);
    m_summaries.clear();
    for (std::size_t quantity = 0; quantity < m_plottedColumns.size(); ++quantity)
        m_summaries.push_back(std::make_shared<ValueSummary>());
    for (const TemperatureAxis axis : {TemperatureAxis::Linear, TemperatureAxis::Inverse}) {
        const bool inverse = axis == TemperatureAxis::Inverse;
        auto &sources = m_sources[std::size_t(axis)];
        sources.clear();
        for (std::size_t quantity = 0; quantity < m_plottedColumns.size(); ++quantity) {
            sources.push_back(std::make_shared<ResultSeriesSource>(
                model->rowStore(), m_plottedColumns[quantity], inverse, m_summaries[quantity]));
        }
    }
    showSourcesOnAxis(m_resultsAxis);
    // The summaries keep up with the rows as they come, a little work per row instead of a pass
    // over every row when a chart is first shown, and start again when the model is emptied.
    connect(model, &QAbstractItemModel::modelReset, this, [this] {
        for (auto &summary : m_summaries)
            summary->reset();
    });
    // New rows are drawn a while later, never once per row.
    const auto rowsChanged = [this] {
        catchUpSummaries();
        m_repaintPacer->repaintSoon();
    };
    connect(model, &QAbstractItemModel::rowsInserted, this, rowsChanged);
    connect(model, &QAbstractItemModel::dataChanged, this, rowsChanged);
}

// The series of `axis` show the results; the other axis's show none.
void ChartPanel::showSourcesOnAxis(TemperatureAxis axis)
{
    const auto &sources = m_sources[std::size_t(axis)];
    const auto sourceOf = [this, &sources](ResultColumn column) {
        const auto place = std::find(m_plottedColumns.begin(), m_plottedColumns.end(), column);
        return sources[std::size_t(place - m_plottedColumns.begin())];
    };
    for (ResultsChart *chart : resultsCharts())
        chart->showResultsOn(axis, sourceOf);
}

void ChartPanel::catchUpSummaries()
{
    const auto &sources = m_sources[std::size_t(m_resultsAxis)];
    for (std::size_t quantity = 0; quantity < sources.size(); ++quantity)
        m_summaries[quantity]->catchUp(*sources[quantity]);
}

void ChartPanel::setShadedTemperatures(std::vector<TemperatureRange> ranges)
{
    m_shadedTemperatures = std::move(ranges);
    shadeOnAxis();
}

void ChartPanel::shadeOnAxis()
{
    for (ResultsChart *chart : resultsCharts())
        chart->shade(m_shadedTemperatures, m_resultsAxis);
}

void ChartPanel::startNewResults()
{
    // The shading marks these results; it goes with them.
    setShadedTemperatures({});
    m_pointer->clearMarks();
    m_activationEnergy->clear();
    // The results are emptied, and a new sweep's are fitted afresh.
    for (Chart *chart : charts()) {
        chart->resetZoom();
        chart->redrawSoon();
    }
}

void ChartPanel::repaintCharts()
{
    m_repaintPacer->repaintNow();
}

void ChartPanel::applyStartView()
{
    m_chartPages->setCurrentIndex(int(ChartPage::Carrier));
    for (const TemperatureAxis axis : {TemperatureAxis::Inverse, TemperatureAxis::Linear}) {
        for (const ResultColumn carrier : {ResultColumn::Electrons, ResultColumn::Holes})
            resultsChart(ChartPage::Carrier).line(axis, carrier).setActive(true);
    }
    m_viewControls->applyStartView();
}

void ChartPanel::showBothCarriers()
{
    m_viewControls->showBothCarriers();
}

void ChartPanel::resetAxes()
{
    m_viewControls->resetAxes();
}

ChartPage ChartPanel::chartPageInView() const
{
    const int shown = m_chartPages->currentIndex();
    return shown < 0 ? ChartPage::Carrier : ChartPage(shown);
}

void ChartPanel::viewChanged(const ChartView &view, ViewControl changed)
{
    m_view = view;
    m_pointer->follow(view.axis, chartPageInView());
    switch (changed) {
    case ViewControl::Scale:
        useScale(view.semilog);
        return;
    case ViewControl::TemperatureAxis:
        useTemperatureAxis(view.axis);
        return;
    case ViewControl::BandsAndLevels:
        drawBandDiagram();
        return;
    case ViewControl::Carriers:
    case ViewControl::LinesAndPoints:
    case ViewControl::Measured:
        applyViewRule();
        return;
    }
}

// The view rule. Charts not in view keep their activity until their page is shown (the
// page change runs the rule again), except that the other axis is always off. A view change
// only flips activity flags, except a change of temperature axis, which moves the results
// over to that axis's series.
void ChartPanel::applyViewRule()
{
    for (ResultsChart *chart : resultsCharts())
        chart->hideAxis(otherAxis(m_view.axis));
    const bool electrons = m_view.electrons;
    const bool holes = m_view.holes;
    const auto shown = [electrons, holes](ResultColumn column) {
        return column == ResultColumn::Electrons ? electrons
            : column == ResultColumn::Holes      ? holes
                                                 : true;
    };
    resultsChart(chartPageInView()).showView(m_view.axis, m_view.lines, m_view.points, shown);
    showComparisons(m_view.axis, electrons, holes);
}

// Scale "Linear" or "Semilog": only the concentration axis changes; the view stays as it is.
void ChartPanel::useScale(bool semilog)
{
    carrierChart().setLeftAxisLogarithmic(semilog);
    carrierChart().redraw();
}

// A marker's index counts in one axis's order, so the marks and their read-out go when the
// axis changes; the pointer's index and quantity stay for the step buttons. Only the series
// of the axis in view show the results, so that the pointer's indexes count in one order.
void ChartPanel::useTemperatureAxis(TemperatureAxis axis)
{
    for (Chart *chart : charts())
        chart->setBottomAxisTitle(temperatureAxisTitle(axis));
    m_pointer->clearMarks();
    emit pointerReadOut(QString());
    // A slope is measured on the 1000/T axis only.
    m_activationEnergy->clear();
    if (axis != m_resultsAxis) {
        m_resultsAxis = axis;
        showSourcesOnAxis(axis);
    }
    shadeOnAxis();
    drawBandDiagram();
    applyViewRule();
}

void ChartPanel::setImpurityLines(std::vector<BandDiagramLevel> donors,
                                  std::vector<BandDiagramLevel> acceptors)
{
    m_donorLines = std::move(donors);
    m_acceptorLines = std::move(acceptors);
    drawBandDiagram();
}

// The lines follow the band-gap points of the temperature axis in view.
void ChartPanel::drawBandDiagram()
{
    if (!m_view.bandsAndLevels) {
        fermiChart().setGuides({});
        return;
    }
    const ChartSeries &bandgap
        = resultsChart(ChartPage::Bandgap).line(m_resultsAxis, ResultColumn::Bandgap);
    fermiChart().setGuides(bandDiagramGuides(&bandgap, m_donorLines, m_acceptorLines));
}

// Electron, hole and the scale only concern the carrier chart; elsewhere they are disabled
// but keep their states, which count again once the carrier page is back.
void ChartPanel::chartPageChanged()
{
    m_viewControls->setCarrierControlsEnabled(chartPageInView() == ChartPage::Carrier);
    m_pointer->follow(m_view.axis, chartPageInView());
    applyViewRule();
}
