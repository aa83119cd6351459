// Chart views: which series are shown, the axis titles and scale, per page. A view change
// only flips activity flags; every data series already holds all points of the last sweep,
// so switching is instant whatever the number of rows.
#include "gui/charts/view_codes.h"
#include "gui/main_window.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QTabWidget>

#include <array>
#include <initializer_list>

using namespace quorvane;
using namespace quorvane::view;

namespace {

// The eight data series of one temperature-axis mode.
struct ModeSeries
{
    ChartSeries *electronLine;
    ChartSeries *holeLine;
    ChartSeries *electronPoints;
    ChartSeries *holePoints;
    ChartSeries *fermiLine;
    ChartSeries *fermiPoints;
    ChartSeries *bandgapLine;
    ChartSeries *bandgapPoints;

    std::array<ChartSeries *, 8> all() const
    {
        return {electronLine, holeLine,    electronPoints, holePoints,
                fermiLine,    fermiPoints, bandgapLine,    bandgapPoints};
    }
};

ModeSeries seriesOfMode(const MainWindow &form, int axisMode)
{
    if (axisMode == linearAxis) {
        return {form.linearElectronLine, form.linearHoleLine,     form.linearElectronPoints,
                form.linearHolePoints,   form.linearFermiLine,    form.linearFermiPoints,
                form.linearBandgapLine,  form.linearBandgapPoints};
    }
    return {form.inverseElectronLine, form.inverseHoleLine,     form.inverseElectronPoints,
            form.inverseHolePoints,   form.inverseFermiLine,    form.inverseFermiPoints,
            form.inverseBandgapLine,  form.inverseBandgapPoints};
}

} // namespace

// Axis mode is Linear only while its button is checked: during start-up neither is, and
// that counts as Inverse.
void MainWindow::getViewState(int &axisMode, int &chartPage)
{
    axisMode = linearTemperatureRadio->isChecked() ? linearAxis : inverseAxis;
    QWidget *page = chartPages->currentWidget();
    chartPage = page == fermiChartPage ? fermiPage
        : page == bandgapChartPage     ? bandgapPage
                                       : carrierPage;
}

// The view rule. Charts not in view keep their activity until their page is shown (the
// page change runs the rule again), except that the other axis mode is always off.
void MainWindow::applyViewRule()
{
    // Checking "Line" runs this rule once more; the outer pass then repeats the same result.
    if (!pointCheck->isChecked())
        lineCheck->setChecked(true);

    int axisMode = 0;
    int chartPage = 0;
    getViewState(axisMode, chartPage);

    const int otherMode = axisMode == linearAxis ? inverseAxis : linearAxis;
    for (ChartSeries *series : seriesOfMode(*this, otherMode).all())
        series->SetActive(false);

    const ModeSeries current = seriesOfMode(*this, axisMode);
    const bool line = lineCheck->isChecked();
    const bool point = pointCheck->isChecked();
    switch (chartPage) {
    case carrierPage: {
        const bool electron = electronCheck->isChecked();
        const bool hole = holeCheck->isChecked();
        current.electronLine->SetActive(electron && line);
        current.holeLine->SetActive(hole && line);
        current.electronPoints->SetActive(electron && point);
        current.holePoints->SetActive(hole && point);
        carrierMarker->SetActive(point);
        break;
    }
    case fermiPage:
        current.fermiLine->SetActive(line);
        current.fermiPoints->SetActive(point);
        fermiMarker->SetActive(point);
        break;
    case bandgapPage:
        current.bandgapLine->SetActive(line);
        current.bandgapPoints->SetActive(point);
        bandgapMarker->SetActive(point);
        break;
    }
}

// "electron": at least one carrier stays checked.
void MainWindow::electronToggled()
{
    if (!holeCheck->isChecked())
        electronCheck->setChecked(true);
    applyViewRule();
}

// "hole": at least one carrier stays checked.
void MainWindow::holeToggled()
{
    if (!electronCheck->isChecked())
        holeCheck->setChecked(true);
    applyViewRule();
}

// "Point": the pointer box follows it, and at least one of Line and Point stays checked.
void MainWindow::pointToggled()
{
    if (!pointCheck->isChecked()) {
        pointerGroup->hide();
        if (!lineCheck->isChecked())
            pointCheck->setChecked(true);
    }
    if (pointCheck->isChecked())
        pointerGroup->show();
    applyViewRule();
}

// Scale "Linear": only the concentration axis changes; the view stays as it is.
void MainWindow::useLinearScale()
{
    carrierChart->SetLeftAxisLogarithmic(false);
    carrierChart->Repaint();
}

// Scale "Semilog".
void MainWindow::useSemilogScale()
{
    carrierChart->SetLeftAxisLogarithmic(true);
    carrierChart->Repaint();
}

namespace {

// A marker's index counts in one axis mode's order, so the marks and their read-out go
// when the mode changes; pointerIndex and pointerQuantity stay for the step buttons.
void retitleTemperatureAxes(MainWindow &form, const QString &title)
{
    for (Chart *chart : {form.carrierChart, form.fermiChart, form.bandgapChart})
        chart->SetBottomAxisTitle(title);
    for (ChartSeries *marker : {form.carrierMarker, form.fermiMarker, form.bandgapMarker})
        marker->Clear();
    form.setStatusMessage(QString());
}

} // namespace

// Temperature "Linear".
void MainWindow::useLinearTemperatureAxis()
{
    retitleTemperatureAxes(*this, QStringLiteral("Temperature[K]"));
    applyViewRule();
}

// Temperature "Inverse".
void MainWindow::useInverseTemperatureAxis()
{
    retitleTemperatureAxes(*this, QStringLiteral("Temperature[1000/K]"));
    applyViewRule();
}

// Electron, hole and the scale only concern the carrier chart; elsewhere they are disabled
// but keep their states, which count again once the carrier page is back.
void MainWindow::chartPageChanged()
{
    int axisMode = 0;
    int chartPage = 0;
    getViewState(axisMode, chartPage);
    const bool carrierControls = chartPage == carrierPage;
    for (QWidget *control : std::initializer_list<QWidget *> {electronCheck, holeCheck, scaleGroup,
                                                              linearScaleRadio, semilogScaleRadio})
        control->setEnabled(carrierControls);
    electronColourMark->setVisible(carrierControls);
    holeColourMark->setVisible(carrierControls);
    applyViewRule();
}
