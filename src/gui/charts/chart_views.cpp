// Chart views: which series are shown, the axis titles and scale, per page. A view change
// only flips activity flags; every data series already holds all points of the last sweep,
// so switching is instant whatever the number of rows.
#include "gui/main_window.h"
#include "gui/charts/view_codes.h"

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

ModeSeries seriesOfMode(const TForm1 &form, int axisMode)
{
    if (axisMode == linearAxis) {
        return {form.Series5, form.Series6, form.Series12, form.Series13,
                form.Series2, form.Series9, form.Series3,  form.Series17};
    }
    return {form.Series4, form.Series1,  form.Series10, form.Series11,
            form.Series7, form.Series15, form.Series8,  form.Series18};
}

} // namespace

// Axis mode is Linear only while its button is checked: during start-up neither is, and
// that counts as Inverse.
void TForm1::GetViewState(int &axisMode, int &chartPage)
{
    axisMode = RadioButton3->isChecked() ? linearAxis : inverseAxis;
    QWidget *page = PageControl2->currentWidget();
    chartPage = page == TabSheet6 ? fermiPage : page == TabSheet5 ? bandgapPage : carrierPage;
}

// The view rule. Charts not in view keep their activity until their page is shown (the
// page change runs the rule again), except that the other axis mode is always off.
void TForm1::CheckBox5Click()
{
    // Checking "Line" runs this rule once more; the outer pass then repeats the same result.
    if (!CheckBox4->isChecked())
        CheckBox5->setChecked(true);

    int axisMode = 0;
    int chartPage = 0;
    GetViewState(axisMode, chartPage);

    const int otherMode = axisMode == linearAxis ? inverseAxis : linearAxis;
    for (ChartSeries *series : seriesOfMode(*this, otherMode).all())
        series->SetActive(false);

    const ModeSeries current = seriesOfMode(*this, axisMode);
    const bool line = CheckBox5->isChecked();
    const bool point = CheckBox4->isChecked();
    switch (chartPage) {
    case carrierPage: {
        const bool electron = CheckBox1->isChecked();
        const bool hole = CheckBox2->isChecked();
        current.electronLine->SetActive(electron && line);
        current.holeLine->SetActive(hole && line);
        current.electronPoints->SetActive(electron && point);
        current.holePoints->SetActive(hole && point);
        Series14->SetActive(point);
        break;
    }
    case fermiPage:
        current.fermiLine->SetActive(line);
        current.fermiPoints->SetActive(point);
        Series16->SetActive(point);
        break;
    case bandgapPage:
        current.bandgapLine->SetActive(line);
        current.bandgapPoints->SetActive(point);
        Series19->SetActive(point);
        break;
    }
}

// "electron": at least one carrier stays checked.
void TForm1::CheckBox1Click()
{
    if (!CheckBox2->isChecked())
        CheckBox1->setChecked(true);
    CheckBox5Click();
}

// "hole": at least one carrier stays checked.
void TForm1::CheckBox2Click()
{
    if (!CheckBox1->isChecked())
        CheckBox2->setChecked(true);
    CheckBox5Click();
}

// "Point": the pointer box follows it, and at least one of Line and Point stays checked.
void TForm1::CheckBox4Click()
{
    if (!CheckBox4->isChecked()) {
        GroupBox7->hide();
        if (!CheckBox5->isChecked())
            CheckBox4->setChecked(true);
    }
    if (CheckBox4->isChecked())
        GroupBox7->show();
    CheckBox5Click();
}

// Scale "Linear": only the concentration axis changes; the view stays as it is.
void TForm1::RadioButton1Click()
{
    Chart1->SetLeftAxisLogarithmic(false);
    Chart1->Repaint();
}

// Scale "Semilog".
void TForm1::RadioButton2Click()
{
    Chart1->SetLeftAxisLogarithmic(true);
    Chart1->Repaint();
}

namespace {

// A marker's index counts in one axis mode's order, so the marks and their read-out go
// when the mode changes; PointerIndex and PointerQuantity stay for the step buttons.
void retitleTemperatureAxes(TForm1 &form, const QString &title)
{
    for (Chart *chart : {form.Chart1, form.Chart2, form.Chart3})
        chart->SetBottomAxisTitle(title);
    for (ChartSeries *marker : {form.Series14, form.Series16, form.Series19})
        marker->Clear();
    form.StatusBar1->Panels(0)->setText(QString());
}

} // namespace

// Temperature "Linear".
void TForm1::RadioButton3Click()
{
    retitleTemperatureAxes(*this, QStringLiteral("Temperature[K]"));
    CheckBox5Click();
}

// Temperature "Inverse".
void TForm1::RadioButton4Click()
{
    retitleTemperatureAxes(*this, QStringLiteral("Temperature[1000/K]"));
    CheckBox5Click();
}

// Electron, hole and the scale only concern the carrier chart; elsewhere they are disabled
// but keep their states, which count again once the carrier page is back.
void TForm1::PageControl2Change()
{
    int axisMode = 0;
    int chartPage = 0;
    GetViewState(axisMode, chartPage);
    const bool carrierControls = chartPage == carrierPage;
    for (QWidget *control : std::initializer_list<QWidget *> {CheckBox1, CheckBox2, GroupBox9,
                                                              RadioButton1, RadioButton2})
        control->setEnabled(carrierControls);
    Label40->setVisible(carrierControls);
    Label41->setVisible(carrierControls);
    CheckBox5Click();
}
