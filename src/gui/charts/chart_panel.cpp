// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/charts/chart_panel.h"

#include "gui/charts/activation_energy.h"
#include "gui/charts/chart_table.h"
#include "gui/charts/measured_points.h"
#include "gui/charts/reference_curves.h"
#include "gui/charts/result_series_source.h"
#include "gui/charts/temperature_axis.h"

#include "gui/results/result_table_model.h"
#include "gui/toolkit/charting/repaint_pacer.h"
#include "gui/toolkit/guarded_call.h"
#include "gui/toolkit/widget_helpers.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <utility>

using namespace quorvane;

namespace {

// Each chart fills its page (designed at 521 x 385 and 521 x 377 inside the 529 x 401 pages).
QWidget *addChartPage(QTabWidget *pages, ChartPage chartPage, Chart *&chart)
{
    const ChartDescription &description = temperatureChartTable()[std::size_t(chartPage)];
    auto *page = new QWidget;
    chart = new Chart(page);
    auto *fill = new QVBoxLayout(page);
    fill->setContentsMargins(0, 0, 0, 0);
    fill->addWidget(chart);
    chart->setAccessibleName(description.caption);
    pages->addTab(page, description.caption);
    return page;
}

QLabel *makeMark(const QString &text, const QColor &colour, const QString &name, QWidget *parent)
{
    auto *mark = new QLabel(text, parent);
    mark->setTextFormat(Qt::PlainText);
    QFont font = mark->font();
    font.setBold(true);
    mark->setFont(font);
    QPalette palette = mark->palette();
    palette.setColor(QPalette::WindowText, colour);
    mark->setPalette(palette);
    mark->setAccessibleName(name);
    return mark;
}

// A check box with the colour mark of what it shows at its right.
QHBoxLayout *markedCheck(QCheckBox *check, QLabel *mark)
{
    auto *row = new QHBoxLayout;
    row->setSpacing(4);
    row->addWidget(check);
    row->addStretch();
    row->addWidget(mark);
    return row;
}

QGroupBox *makeRadioPair(const QString &title, const QString &first, const QString &second,
                         QRadioButton *&firstButton, QRadioButton *&secondButton, QWidget *parent)
{
    auto *box = new QGroupBox(title, parent);
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(8, 2, 4, 4);
    column->setSpacing(4);
    firstButton = new QRadioButton(first, box);
    firstButton->setAccessibleName(title + QLatin1Char(' ') + first);
    secondButton = new QRadioButton(second, box);
    secondButton->setAccessibleName(title + QLatin1Char(' ') + second);
    column->addWidget(firstButton);
    column->addWidget(secondButton);
    return box;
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

ChartPanel::ChartPanel(QWidget *parent)
    : QWidget(parent)
{
    auto *page = new QHBoxLayout(this);
    page->setContentsMargins(0, 0, 4, 4);
    page->setSpacing(3);

    m_chartPages = new QTabWidget(this);
    m_chartPages->setAccessibleName(QStringLiteral("Figures"));
    m_chartPages->setUsesScrollButtons(false);
    m_carrierChartPage = addChartPage(m_chartPages, ChartPage::Carrier, m_carrierChart);
    m_fermiChartPage = addChartPage(m_chartPages, ChartPage::Fermi, m_fermiChart);
    m_bandgapChartPage = addChartPage(m_chartPages, ChartPage::Bandgap, m_bandgapChart);
    buildCharts();
    m_repaintPacer = new RepaintPacer({m_carrierChart, m_fermiChart, m_bandgapChart}, this);
    page->addWidget(m_chartPages, 1);

    // The view controls and the pointer, in one column right of the charts.
    auto *controls = new QVBoxLayout;
    controls->setSpacing(4);
    // They start level with the charts, below the chart tabs.
    controls->addSpacing(m_chartPages->tabBar()->sizeHint().height());
    page->addLayout(controls);

    m_carrierScalePanel = new QFrame(this);
    m_carrierScalePanel->setFrameShape(QFrame::StyledPanel);
    m_carrierScalePanel->setAccessibleName(QStringLiteral("Carriers and scales"));
    auto *carriers = new QVBoxLayout(m_carrierScalePanel);
    carriers->setContentsMargins(4, 6, 4, 4);
    carriers->setSpacing(4);
    m_electronCheck = new QCheckBox(QStringLiteral("electron"), m_carrierScalePanel);
    m_electronCheck->setAccessibleName(QStringLiteral("electron"));
    m_holeCheck = new QCheckBox(QStringLiteral("hole"), m_carrierScalePanel);
    m_holeCheck->setAccessibleName(QStringLiteral("hole"));
    m_electronColourMark
        = makeMark(QStringLiteral("―"), plottedQuantity(ResultColumn::Electrons).colour,
                   QStringLiteral("electron line colour"), m_carrierScalePanel);
    m_holeColourMark = makeMark(QStringLiteral("―"), plottedQuantity(ResultColumn::Holes).colour,
                                QStringLiteral("hole line colour"), m_carrierScalePanel);
    carriers->addLayout(markedCheck(m_electronCheck, m_electronColourMark));
    carriers->addLayout(markedCheck(m_holeCheck, m_holeColourMark));
    m_scaleGroup = makeRadioPair(QStringLiteral("Scale"), QStringLiteral("Linear"),
                                 QStringLiteral("Semilog"), m_linearScaleRadio, m_semilogScaleRadio,
                                 m_carrierScalePanel);
    m_temperatureAxisGroup = makeRadioPair(QStringLiteral("Temperature"), QStringLiteral("Linear"),
                                           QStringLiteral("Inverse"), m_linearTemperatureRadio,
                                           m_inverseTemperatureRadio, m_carrierScalePanel);
    carriers->addWidget(m_scaleGroup);
    carriers->addWidget(m_temperatureAxisGroup);
    controls->addWidget(m_carrierScalePanel);

    m_lineCheck = new QCheckBox(QStringLiteral("Line"), this);
    setControlHint(m_lineCheck, QStringLiteral("Show line or not"));
    m_lineCheck->setAccessibleName(QStringLiteral("Line"));
    m_pointCheck = new QCheckBox(QStringLiteral("Point"), this);
    setControlHint(m_pointCheck, QStringLiteral("Show point or not"));
    m_pointCheck->setAccessibleName(QStringLiteral("Point"));
    m_pointColourMark = makeMark(QStringLiteral("●"), ResultsChart::markerColour(),
                                 QStringLiteral("point colour"), this);
    auto *display = new QVBoxLayout;
    display->setContentsMargins(12, 0, 4, 0);
    display->setSpacing(4);
    display->addWidget(m_lineCheck);
    display->addLayout(markedCheck(m_pointCheck, m_pointColourMark));
    controls->addLayout(display);

    m_pointerGroup = new QGroupBox(QStringLiteral("Pointer"), this);
    setControlHint(m_pointerGroup, QStringLiteral("Please left-click the point of a figure."));
    m_pointerGroup->setAccessibleName(QStringLiteral("Pointer"));
    m_pointerFirstButton = makeStepButton(QStringLiteral("<<"),
                                          QStringLiteral("Temperature minima"), m_pointerGroup);
    m_pointerPreviousButton = makeStepButton(
        QStringLiteral("<"), QStringLiteral("Temperature decrease one step"), m_pointerGroup);
    m_pointerNextButton = makeStepButton(
        QStringLiteral(">"), QStringLiteral("Temperature increase one step"), m_pointerGroup);
    m_pointerLastButton
        = makeStepButton(QStringLiteral(">>"), QStringLiteral("Temperature max"), m_pointerGroup);
    // Four square buttons of one size: the designed 25 pixels, or what the widest caption needs.
    int side = 25;
    for (QPushButton *button : {m_pointerFirstButton, m_pointerPreviousButton, m_pointerNextButton,
                                m_pointerLastButton}) {
        setDesignedSize(button, QSize(25, 25));
        side = std::max({side, button->width(), button->height()});
    }
    auto *steps = new QHBoxLayout(m_pointerGroup);
    steps->setContentsMargins(4, 2, 4, 4);
    steps->setSpacing(0);
    for (QPushButton *button : {m_pointerFirstButton, m_pointerPreviousButton, m_pointerNextButton,
                                m_pointerLastButton}) {
        button->setFixedSize(side, side);
        steps->addWidget(button);
    }
    controls->addWidget(m_pointerGroup);

    // Below the designed controls, so that none of them moves.
    m_bandsAndLevelsCheck = new QCheckBox(QStringLiteral("Bands and levels"), this);
    setControlHint(m_bandsAndLevelsCheck, QStringLiteral("Show bands and levels or not"));
    m_bandsAndLevelsCheck->setAccessibleName(QStringLiteral("Bands and levels"));
    m_measuredCheck = new QCheckBox(QStringLiteral("Measured"), this);
    setControlHint(m_measuredCheck, QStringLiteral("Show the measured points or not"));
    m_measuredCheck->setAccessibleName(QStringLiteral("Measured"));
    m_measuredCheck->setEnabled(false);
    auto *extras = new QVBoxLayout;
    extras->setContentsMargins(12, 0, 4, 0);
    extras->addWidget(m_bandsAndLevelsCheck);
    extras->addWidget(m_measuredCheck);
    controls->addLayout(extras);
    controls->addStretch();

    bindEvents();
    // As the user left it in the last session; unticked the first time.
    m_bandsAndLevelsCheck->setChecked(bandsAndLevelsRemembered(BandsAndLevelsPlace::Figures));
}

ChartPanel::~ChartPanel() = default;

void ChartPanel::setResultModel(const ResultTableModel *model)
{
    m_resultModel = model;
    for (auto &summary : m_summaries)
        summary = std::make_shared<ValueSummary>();
    for (const TemperatureAxis axis : {TemperatureAxis::Linear, TemperatureAxis::Inverse}) {
        const bool inverse = axis == TemperatureAxis::Inverse;
        auto &sources = m_sources[std::size_t(axis)];
        for (std::size_t quantity = 0; quantity < sources.size(); ++quantity) {
            sources[quantity] = std::make_shared<ResultSeriesSource>(
                model->rowStore(), plottedColumns[quantity], inverse, m_summaries[quantity]);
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
    connect(model, &QAbstractItemModel::rowsInserted, this, [this] {
        catchUpSummaries();
        repaintSoon();
    });
    connect(model, &QAbstractItemModel::dataChanged, this, [this] {
        catchUpSummaries();
        repaintSoon();
    });
}

// The series of `axisMode` show the results; the other axis's show none.
void ChartPanel::showSourcesOnAxis(TemperatureAxis axisMode)
{
    const auto &sources = m_sources[std::size_t(axisMode)];
    const auto sourceOf = [&sources](ResultColumn column) {
        const auto place = std::find(plottedColumns.begin(), plottedColumns.end(), column);
        return sources[std::size_t(place - plottedColumns.begin())];
    };
    for (ResultsChart *chart : resultsCharts())
        chart->showResultsOn(axisMode, sourceOf);
}

void ChartPanel::buildCharts()
{
    const auto &table = temperatureChartTable();
    const auto build = [&table](Chart &chart, ChartPage page) {
        const ChartDescription &description = table[std::size_t(page)];
        applyChartDescription(chart, description);
        return std::make_unique<ResultsChart>(chart, description);
    };
    m_carriers = build(*m_carrierChart, ChartPage::Carrier);
    m_fermiLevel = build(*m_fermiChart, ChartPage::Fermi);
    m_bandgap = build(*m_bandgapChart, ChartPage::Bandgap);
    buildComparisons();
}

// Check boxes and radio buttons follow toggled, so a state set from code runs the handler
// as a click would, and only on a change; a radio handler runs only when its button
// becomes checked.
void ChartPanel::bindEvents()
{
    using Handler = void (ChartPanel::*)();
    auto call = [this](Handler handler) {
        return [this, handler] {
            guardedCall([&] { (this->*handler)(); });
        };
    };
    auto onCheck = [this, call](QCheckBox *box, Handler handler) {
        connect(box, &QCheckBox::toggled, this, call(handler));
    };
    auto onRadio = [this, call](QRadioButton *button, Handler handler) {
        auto run = call(handler);
        connect(button, &QRadioButton::toggled, this, [run](bool checked) {
            if (checked)
                run();
        });
    };
    auto onClick = [this, call](QPushButton *button, Handler handler) {
        connect(button, &QPushButton::clicked, this, call(handler));
    };

    connect(m_chartPages, &QTabWidget::currentChanged, this, call(&ChartPanel::chartPageChanged));
    onCheck(m_electronCheck, &ChartPanel::electronToggled);
    onCheck(m_holeCheck, &ChartPanel::holeToggled);
    onCheck(m_pointCheck, &ChartPanel::pointToggled);
    onCheck(m_lineCheck, &ChartPanel::applyViewRule);
    onCheck(m_bandsAndLevelsCheck, &ChartPanel::bandsAndLevelsToggled);
    onCheck(m_measuredCheck, &ChartPanel::applyViewRule);
    onRadio(m_linearScaleRadio, &ChartPanel::useLinearScale);
    onRadio(m_semilogScaleRadio, &ChartPanel::useSemilogScale);
    onRadio(m_linearTemperatureRadio, &ChartPanel::useLinearTemperatureAxis);
    onRadio(m_inverseTemperatureRadio, &ChartPanel::useInverseTemperatureAxis);
    const std::pair<Chart *, ChartPage> pages[] = {{m_carrierChart, ChartPage::Carrier},
                                                   {m_fermiChart, ChartPage::Fermi},
                                                   {m_bandgapChart, ChartPage::Bandgap}};
    for (const auto &[chart, page] : pages) {
        connect(chart, &Chart::seriesClicked, this,
                [this, chart, page](int seriesIndex, int valueIndex) {
                    guardedCall(
                        [&] { chartClicked(page, chart->seriesAt(seriesIndex), valueIndex); });
                });
        connect(chart, &Chart::menuRequested, this, &ChartPanel::chartMenuRequested);
    }
    connect(m_carrierChart, &Chart::rangeSelected, this, [this](double fromX, double toX) {
        guardedCall([&] { temperatureRangeSelected(fromX, toX); });
    });
    onClick(m_pointerLastButton, &ChartPanel::pointerToLast);
    onClick(m_pointerNextButton, &ChartPanel::pointerNext);
    onClick(m_pointerPreviousButton, &ChartPanel::pointerPrevious);
    onClick(m_pointerFirstButton, &ChartPanel::pointerToFirst);
}

void ChartPanel::catchUpSummaries()
{
    const auto &sources = m_sources[std::size_t(m_resultsAxis)];
    for (std::size_t quantity = 0; quantity < sources.size(); ++quantity) {
        if (sources[quantity])
            m_summaries[quantity]->catchUp(*sources[quantity]);
    }
}

// Only the series of the temperature axis in view show the results; the other axis's show
// none, so that the pointer's indexes count in one order.
void ChartPanel::showResultsOnAxis(TemperatureAxis axisMode)
{
    if (axisMode == m_resultsAxis)
        return;
    m_resultsAxis = axisMode;
    showSourcesOnAxis(axisMode);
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
    for (ResultsChart *chart : resultsCharts())
        chart->clearMark();
    m_activationEnergy->clear();
    // The results are emptied, and a new sweep's are fitted afresh.
    for (Chart *chart : charts()) {
        chart->resetZoom();
        chart->redrawSoon();
    }
}

void ChartPanel::repaintSoon()
{
    m_repaintPacer->repaintSoon();
}

void ChartPanel::repaintCharts()
{
    const auto all = charts();
    for (std::size_t page = 0; page < all.size(); ++page) {
        const bool inView = m_chartPages->currentIndex() == int(page);
        m_repaintWhenShown[page] = !inView;
        if (inView)
            all[page]->redrawSoon();
    }
}

void ChartPanel::applyStartView()
{
    m_chartPages->setCurrentWidget(m_carrierChartPage);
    for (const TemperatureAxis axis : {TemperatureAxis::Inverse, TemperatureAxis::Linear}) {
        for (const ResultColumn carrier : {ResultColumn::Electrons, ResultColumn::Holes})
            m_carriers->line(axis, carrier).setActive(true);
    }
    m_electronCheck->setChecked(true);
    m_holeCheck->setChecked(true);
    m_pointCheck->setChecked(false);
    m_lineCheck->setChecked(true);
    m_semilogScaleRadio->setChecked(true);
    m_inverseTemperatureRadio->setChecked(true);
    m_pointerGroup->show();
}

void ChartPanel::showBothCarriers()
{
    m_electronCheck->setChecked(true);
    m_holeCheck->setChecked(true);
}

void ChartPanel::resetAxes()
{
    m_semilogScaleRadio->setChecked(true);
    m_inverseTemperatureRadio->setChecked(true);
}
