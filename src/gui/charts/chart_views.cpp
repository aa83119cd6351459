// SPDX-License-Identifier: GPL-3.0-or-later
// Chart views: which series are shown, the axis titles and scale, per page. A view change
// only flips activity flags, except a change of temperature axis, which moves the results
// over to that axis's series.
#include "gui/charts/activation_energy.h"
#include "gui/charts/chart_panel.h"
#include "gui/charts/view_codes.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QTabWidget>

#include <array>
#include <initializer_list>
#include <utility>

using namespace quorvane;

// The axis is Linear only while its button is checked: during start-up neither is, and that
// counts as Inverse.
TemperatureAxis ChartPanel::temperatureAxisInView() const
{
    return m_linearTemperatureRadio->isChecked() ? TemperatureAxis::Linear
                                                 : TemperatureAxis::Inverse;
}

ChartPage ChartPanel::chartPageInView() const
{
    QWidget *page = m_chartPages->currentWidget();
    return page == m_fermiChartPage  ? ChartPage::Fermi
        : page == m_bandgapChartPage ? ChartPage::Bandgap
                                     : ChartPage::Carrier;
}

// The view rule. Charts not in view keep their activity until their page is shown (the
// page change runs the rule again), except that the other axis mode is always off.
void ChartPanel::applyViewRule()
{
    // Checking "Line" runs this rule once more; the outer pass then repeats the same result.
    if (!m_pointCheck->isChecked())
        m_lineCheck->setChecked(true);

    const TemperatureAxis axis = temperatureAxisInView();
    const TemperatureAxis otherAxis
        = axis == TemperatureAxis::Linear ? TemperatureAxis::Inverse : TemperatureAxis::Linear;
    for (ResultsChart *chart : resultsCharts())
        chart->hideAxis(otherAxis);

    const bool line = m_lineCheck->isChecked();
    const bool point = m_pointCheck->isChecked();
    const bool electron = m_electronCheck->isChecked();
    const bool hole = m_holeCheck->isChecked();
    const auto shown = [electron, hole](ResultColumn column) {
        return column == ResultColumn::Electrons ? electron
            : column == ResultColumn::Holes      ? hole
                                                 : true;
    };
    const ChartPage page = chartPageInView();
    resultsCharts()[std::size_t(page)]->showView(axis, line, point, shown);
    showComparisons(axis, electron, hole);
}

// "electron": at least one carrier stays checked.
void ChartPanel::electronToggled()
{
    if (!m_holeCheck->isChecked())
        m_electronCheck->setChecked(true);
    applyViewRule();
}

// "hole": at least one carrier stays checked.
void ChartPanel::holeToggled()
{
    if (!m_electronCheck->isChecked())
        m_holeCheck->setChecked(true);
    applyViewRule();
}

// "Point": the pointer box follows it, and at least one of Line and Point stays checked.
void ChartPanel::pointToggled()
{
    if (!m_pointCheck->isChecked()) {
        m_pointerGroup->hide();
        if (!m_lineCheck->isChecked())
            m_pointCheck->setChecked(true);
    }
    if (m_pointCheck->isChecked())
        m_pointerGroup->show();
    applyViewRule();
}

// Scale "Linear": only the concentration axis changes; the view stays as it is.
void ChartPanel::useLinearScale()
{
    m_carrierChart->setLeftAxisLogarithmic(false);
    m_carrierChart->redraw();
}

// Scale "Semilog".
void ChartPanel::useSemilogScale()
{
    m_carrierChart->setLeftAxisLogarithmic(true);
    m_carrierChart->redraw();
}

// A marker's index counts in one axis mode's order, so the marks and their read-out go
// when the mode changes; the pointer's index and quantity stay for the step buttons.
void ChartPanel::retitleTemperatureAxes(const QString &title)
{
    for (Chart *chart : charts())
        chart->setBottomAxisTitle(title);
    for (ResultsChart *chart : resultsCharts())
        chart->clearMark();
    emit pointerReadOut(QString());
    // A slope is measured on the 1000/T axis only.
    m_activationEnergy->clear();
}

// Temperature "Linear".
void ChartPanel::useLinearTemperatureAxis()
{
    retitleTemperatureAxes(QStringLiteral("Temperature[K]"));
    showResultsOnAxis(TemperatureAxis::Linear);
    shadeOnAxis();
    drawBandDiagram();
    applyViewRule();
}

// Temperature "Inverse".
void ChartPanel::useInverseTemperatureAxis()
{
    retitleTemperatureAxes(QStringLiteral("Temperature[1000/K]"));
    showResultsOnAxis(TemperatureAxis::Inverse);
    shadeOnAxis();
    drawBandDiagram();
    applyViewRule();
}

// Electron, hole and the scale only concern the carrier chart; elsewhere they are disabled
// but keep their states, which count again once the carrier page is back.
void ChartPanel::chartPageChanged()
{
    const bool carrierControls = chartPageInView() == ChartPage::Carrier;
    for (QWidget *control : std::initializer_list<QWidget *> {
             m_electronCheck, m_holeCheck, m_scaleGroup, m_linearScaleRadio, m_semilogScaleRadio})
        control->setEnabled(carrierControls);
    m_electronColourMark->setVisible(carrierControls);
    m_holeColourMark->setVisible(carrierControls);
    applyViewRule();

    const int shown = m_chartPages->currentIndex();
    if (shown >= 0 && std::exchange(m_repaintWhenShown[std::size_t(shown)], false))
        charts()[std::size_t(shown)]->redrawSoon();
}
