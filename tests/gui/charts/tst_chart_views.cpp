// The view controls of the figures page: which series each combination of controls and
// page shows, the re-checks that keep one carrier and one of Line/Point, the scale and the
// temperature-axis buttons, and the page change.

#include "gui/charts/form_probe.h"
#include "gui/window_shell.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>

#include <memory>

using namespace quorvane;
using namespace quorvane::test;

namespace {

// Series of the Linear (x = T) and the Inverse (x = 1000/T) mode.
const QStringList linearSeries
    = {"linearElectronLine", "linearHoleLine",    "linearElectronPoints", "linearHolePoints",
       "linearFermiLine",    "linearFermiPoints", "linearBandgapLine",    "linearBandgapPoints"};
const QStringList inverseSeries = {
    "inverseElectronLine", "inverseHoleLine",    "inverseElectronPoints", "inverseHolePoints",
    "inverseFermiLine",    "inverseFermiPoints", "inverseBandgapLine",    "inverseBandgapPoints"};

// Sets the controls as a user would, keeping the invariants on the way: first everything
// on, then off what should be off.
void setView(MainWindow &form, bool electron, bool hole, bool line, bool point, bool linear)
{
    form.electronCheck->setChecked(true);
    form.holeCheck->setChecked(true);
    form.lineCheck->setChecked(true);
    form.pointCheck->setChecked(true);
    (linear ? form.linearTemperatureRadio : form.inverseTemperatureRadio)->setChecked(true);
    form.electronCheck->setChecked(electron);
    form.holeCheck->setChecked(hole);
    form.lineCheck->setChecked(line);
    form.pointCheck->setChecked(point);
}

Chart *chartOfPage(MainWindow &form, int page)
{
    return page == 1 ? form.carrierChart : page == 2 ? form.fermiChart : form.bandgapChart;
}

QStringList activeOfMode(const MainWindow &form, const QStringList &modeSeries)
{
    QStringList active;
    for (const auto &[name, series] : namedSeries(form)) {
        if (modeSeries.contains(name) && series->Active())
            active.append(name);
    }
    return active;
}

QCheckBox *boxByNumber(MainWindow &form, int number)
{
    switch (number) {
    case 1:
        return form.electronCheck;
    case 2:
        return form.holeCheck;
    case 4:
        return form.pointCheck;
    default:
        return form.lineCheck;
    }
}

QString handlerOfBox(int number)
{
    switch (number) {
    case 1:
        return QStringLiteral("electronToggled");
    case 2:
        return QStringLiteral("holeToggled");
    case 4:
        return QStringLiteral("pointToggled");
    default:
        return QStringLiteral("applyViewRule");
    }
}

} // namespace

class tst_ChartViews : public QObject
{
    Q_OBJECT

private slots:
    void init() { form = std::make_unique<MainWindow>(); }
    void cleanup() { form.reset(); }

    void startUp();
    void viewRule_data();
    void viewRule();
    void chartsOutOfViewKeepActivityUntilShown();
    void invariantRechecks_data();
    void invariantRechecks();
    void scale_data();
    void scale();
    void temperatureAxis_data();
    void temperatureAxis();
    void pageChange_data();
    void pageChange();

private:
    std::unique_ptr<MainWindow> form;
};

void tst_ChartViews::startUp()
{
    QCOMPARE(activeSeries(*form, form->carrierChart),
             sorted({"inverseElectronLine", "inverseHoleLine"}));
    // fermiChart and bandgapChart have only lost their Linear series: their page was never shown.
    QCOMPARE(activeSeries(*form, form->fermiChart),
             sorted({"inverseFermiLine", "inverseFermiPoints", "fermiMarker"}));
    QCOMPARE(activeSeries(*form, form->bandgapChart),
             sorted({"inverseBandgapLine", "inverseBandgapPoints", "bandgapMarker"}));
    for (Chart *chart : {form->carrierChart, form->fermiChart, form->bandgapChart})
        QCOMPARE(chart->BottomAxisTitle(), QStringLiteral("Temperature[1000/K]"));
    QVERIFY(form->carrierChart->LeftAxisLogarithmic());
    QVERIFY(!form->fermiChart->LeftAxisLogarithmic());
    QVERIFY(!form->bandgapChart->LeftAxisLogarithmic());
    QCOMPARE(statusMessage(form.get())->text(), QString());
    QVERIFY(form->electronCheck->isChecked());
    QVERIFY(form->holeCheck->isChecked());
    QVERIFY(form->lineCheck->isChecked());
    QVERIFY(!form->pointCheck->isChecked());
    QVERIFY(form->semilogScaleRadio->isChecked());
    QVERIFY(form->inverseTemperatureRadio->isChecked());
    QVERIFY(!form->pointerGroup->isHidden());
    QCOMPARE(form->pointerIndex, 0);
    QCOMPARE(form->pointerQuantity, 0);
}

void tst_ChartViews::viewRule_data()
{
    QTest::addColumn<bool>("electron");
    QTest::addColumn<bool>("hole");
    QTest::addColumn<bool>("line");
    QTest::addColumn<bool>("point");
    QTest::addColumn<bool>("linear");
    QTest::addColumn<int>("page");
    QTest::addColumn<QStringList>("shown");

    QTest::newRow("inverse electron hole line, carrier page")
        << true << true << true << false << false << 1
        << QStringList {"inverseElectronLine", "inverseHoleLine"};
    QTest::newRow("linear electron hole line, carrier page")
        << true << true << true << false << true << 1
        << QStringList {"linearElectronLine", "linearHoleLine"};
    QTest::newRow("linear electron line point, carrier page")
        << true << false << true << true << true << 1
        << QStringList {"linearElectronLine", "linearElectronPoints", "carrierMarker"};
    QTest::newRow("inverse hole point, carrier page")
        << false << true << false << true << false << 1
        << QStringList {"inverseHolePoints", "carrierMarker"};
    QTest::newRow("inverse electron hole line point, carrier page")
        << true << true << true << true << false << 1
        << QStringList {"inverseElectronLine", "inverseHoleLine", "inverseElectronPoints",
                        "inverseHolePoints", "carrierMarker"};
    QTest::newRow("linear line, fermi page")
        << true << true << true << false << true << 2 << QStringList {"linearFermiLine"};
    QTest::newRow("inverse line point, fermi page")
        << true << true << true << true << false << 2
        << QStringList {"inverseFermiLine", "inverseFermiPoints", "fermiMarker"};
    QTest::newRow("linear point, bandgap page")
        << true << true << false << true << true << 3
        << QStringList {"linearBandgapPoints", "bandgapMarker"};
    QTest::newRow("inverse point, bandgap page")
        << true << true << false << true << false << 3
        << QStringList {"inverseBandgapPoints", "bandgapMarker"};
    QTest::newRow("inverse electron line, bandgap page")
        << true << false << true << false << false << 3 << QStringList {"inverseBandgapLine"};
}

void tst_ChartViews::viewRule()
{
    QFETCH(bool, electron);
    QFETCH(bool, hole);
    QFETCH(bool, line);
    QFETCH(bool, point);
    QFETCH(bool, linear);
    QFETCH(int, page);
    QFETCH(QStringList, shown);

    form->chartPages->setCurrentIndex(page - 1);
    setView(*form, electron, hole, line, point, linear);

    QCOMPARE(activeSeries(*form, chartOfPage(*form, page)), sorted(shown));
    // The other mode is off in every chart, in view or not.
    QCOMPARE(activeOfMode(*form, linear ? inverseSeries : linearSeries), QStringList());
    QCOMPARE(form->electronCheck->isChecked(), electron);
    QCOMPARE(form->holeCheck->isChecked(), hole);
    QCOMPARE(form->lineCheck->isChecked(), line);
    QCOMPARE(form->pointCheck->isChecked(), point);
    QCOMPARE(!form->pointerGroup->isHidden(), point);
}

void tst_ChartViews::chartsOutOfViewKeepActivityUntilShown()
{
    form->chartPages->setCurrentWidget(form->bandgapChartPage);
    form->pointCheck->setChecked(true);
    form->lineCheck->setChecked(false);
    QCOMPARE(activeSeries(*form, form->bandgapChart),
             sorted({"inverseBandgapPoints", "bandgapMarker"}));
    QCOMPARE(activeSeries(*form, form->fermiChart),
             sorted({"inverseFermiLine", "inverseFermiPoints", "fermiMarker"}));
    // carrierChart still shows its lines although Line is off now.
    QCOMPARE(activeSeries(*form, form->carrierChart),
             sorted({"inverseElectronLine", "inverseHoleLine"}));

    form->linearTemperatureRadio->setChecked(true);
    QCOMPARE(activeSeries(*form, form->bandgapChart),
             sorted({"linearBandgapPoints", "bandgapMarker"}));
    // Out of view: the Inverse series go, the Linear ones wait for the page to be shown.
    QCOMPARE(activeSeries(*form, form->carrierChart), QStringList());
    QCOMPARE(activeSeries(*form, form->fermiChart), sorted({"fermiMarker"}));

    form->chartPages->setCurrentWidget(form->carrierChartPage);
    QCOMPARE(activeSeries(*form, form->carrierChart),
             sorted({"linearElectronPoints", "linearHolePoints", "carrierMarker"}));
    form->chartPages->setCurrentWidget(form->fermiChartPage);
    QCOMPARE(activeSeries(*form, form->fermiChart), sorted({"linearFermiPoints", "fermiMarker"}));
    QCOMPARE(activeSeries(*form, form->bandgapChart),
             sorted({"linearBandgapPoints", "bandgapMarker"}));
}

void tst_ChartViews::invariantRechecks_data()
{
    QTest::addColumn<bool>("electron");
    QTest::addColumn<bool>("hole");
    QTest::addColumn<bool>("line");
    QTest::addColumn<bool>("point");
    QTest::addColumn<int>("uncheckedBox");
    QTest::addColumn<bool>("boxStaysChecked");
    QTest::addColumn<QStringList>("shownAfter");

    QTest::newRow("uncheck electron while hole unchecked")
        << true << false << true << false << 1 << true << QStringList {"inverseElectronLine"};
    QTest::newRow("uncheck hole while electron unchecked")
        << false << true << true << false << 2 << true << QStringList {"inverseHoleLine"};
    QTest::newRow("uncheck line while point unchecked")
        << true << true << true << false << 5 << true
        << QStringList {"inverseElectronLine", "inverseHoleLine"};
    QTest::newRow("uncheck point while line unchecked")
        << true << false << false << true << 4 << true
        << QStringList {"inverseElectronPoints", "carrierMarker"};
    QTest::newRow("uncheck electron while hole checked")
        << true << true << true << false << 1 << false << QStringList {"inverseHoleLine"};
    QTest::newRow("uncheck point while line checked")
        << true << true << true << true << 4 << false
        << QStringList {"inverseElectronLine", "inverseHoleLine"};
}

void tst_ChartViews::invariantRechecks()
{
    QFETCH(bool, electron);
    QFETCH(bool, hole);
    QFETCH(bool, line);
    QFETCH(bool, point);
    QFETCH(int, uncheckedBox);
    QFETCH(bool, boxStaysChecked);
    QFETCH(QStringList, shownAfter);

    setView(*form, electron, hole, line, point, false);
    QCheckBox *box = boxByNumber(*form, uncheckedBox);
    QSignalSpy handlers(form.get(), &MainWindow::handlerCalled);
    box->setChecked(false);

    QCOMPARE(box->isChecked(), boxStaysChecked);
    // A re-check is a second click: the box's handler runs once more.
    const QString handlerName = handlerOfBox(uncheckedBox);
    int runs = 0;
    for (const QList<QVariant> &call : handlers)
        runs += call.at(0).toString() == handlerName ? 1 : 0;
    QCOMPARE(runs, boxStaysChecked ? 2 : 1);
    QCOMPARE(activeSeries(*form, form->carrierChart), sorted(shownAfter));
    QVERIFY(form->electronCheck->isChecked() || form->holeCheck->isChecked());
    QVERIFY(form->pointCheck->isChecked() || form->lineCheck->isChecked());
    QCOMPARE(!form->pointerGroup->isHidden(), form->pointCheck->isChecked());
}

void tst_ChartViews::scale_data()
{
    QTest::addColumn<bool>("semilog");

    QTest::newRow("Linear") << false;
    QTest::newRow("Semilog after Linear") << true;
}

void tst_ChartViews::scale()
{
    QFETCH(bool, semilog);

    if (semilog)
        form->linearScaleRadio->setChecked(true);
    // A pass of the view rule in Inverse mode would switch this Linear-mode series off.
    form->linearElectronLine->SetActive(true);
    const QStringList chart2Before = activeSeries(*form, form->fermiChart);
    const QStringList chart3Before = activeSeries(*form, form->bandgapChart);

    (semilog ? form->semilogScaleRadio : form->linearScaleRadio)->setChecked(true);

    QCOMPARE(form->carrierChart->LeftAxisLogarithmic(), semilog);
    QVERIFY(form->linearElectronLine->Active());
    QVERIFY(!form->fermiChart->LeftAxisLogarithmic());
    QVERIFY(!form->bandgapChart->LeftAxisLogarithmic());
    QCOMPARE(activeSeries(*form, form->fermiChart), chart2Before);
    QCOMPARE(activeSeries(*form, form->bandgapChart), chart3Before);
    for (Chart *chart : {form->carrierChart, form->fermiChart, form->bandgapChart})
        QCOMPARE(chart->BottomAxisTitle(), QStringLiteral("Temperature[1000/K]"));
}

void tst_ChartViews::temperatureAxis_data()
{
    QTest::addColumn<bool>("linear");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QStringList>("shown");

    QTest::newRow("Linear") << true << QStringLiteral("Temperature[K]")
                            << QStringList {"linearElectronLine", "linearHoleLine"};
    QTest::newRow("Inverse after Linear") << false << QStringLiteral("Temperature[1000/K]")
                                          << QStringList {"inverseElectronLine", "inverseHoleLine"};
}

void tst_ChartViews::temperatureAxis()
{
    QFETCH(bool, linear);
    QFETCH(QString, title);
    QFETCH(QStringList, shown);

    if (!linear)
        form->linearTemperatureRadio->setChecked(true);
    for (ChartSeries *marker : {form->carrierMarker, form->fermiMarker, form->bandgapMarker})
        marker->AddXY(300, 1.5);
    statusMessage(form.get())->setText(QStringLiteral("T: 300[K]        Ef: 0.918743634[eV]"));
    form->pointerIndex = 3;
    form->pointerQuantity = 2;

    (linear ? form->linearTemperatureRadio : form->inverseTemperatureRadio)->setChecked(true);

    for (Chart *chart : {form->carrierChart, form->fermiChart, form->bandgapChart})
        QCOMPARE(chart->BottomAxisTitle(), title);
    for (ChartSeries *marker : {form->carrierMarker, form->fermiMarker, form->bandgapMarker})
        QCOMPARE(marker->Count(), 0);
    QCOMPARE(statusMessage(form.get())->text(), QString());
    QCOMPARE(form->pointerIndex, 3);
    QCOMPARE(form->pointerQuantity, 2);
    QCOMPARE(activeSeries(*form, form->carrierChart), sorted(shown));
    QVERIFY(form->carrierChart->LeftAxisLogarithmic());
}

void tst_ChartViews::pageChange_data()
{
    QTest::addColumn<QList<int>>("pages");
    QTest::addColumn<bool>("carrierControlsEnabled");
    QTest::addColumn<QStringList>("chart1Shown");

    QTest::newRow("fermi page") << QList<int> {1} << false << QStringList {"inverseHoleLine"};
    QTest::newRow("bandgap page") << QList<int> {2} << false << QStringList {"inverseHoleLine"};
    QTest::newRow("fermi then bandgap page")
        << QList<int> {1, 2} << false << QStringList {"inverseHoleLine"};
    QTest::newRow("fermi page and back to carrier page")
        << QList<int> {1, 0} << true
        << QStringList {"inverseHoleLine", "inverseHolePoints", "carrierMarker"};
}

void tst_ChartViews::pageChange()
{
    QFETCH(QList<int>, pages);
    QFETCH(bool, carrierControlsEnabled);
    QFETCH(QStringList, chart1Shown);

    form->electronCheck->setChecked(false);
    form->linearScaleRadio->setChecked(true);
    form->chartPages->setCurrentIndex(pages.first());
    // Changed away from the carrier page: carrierChart follows only once it is shown again.
    form->pointCheck->setChecked(true);
    for (int page : pages.mid(1))
        form->chartPages->setCurrentIndex(page);

    for (QWidget *control :
         std::initializer_list<QWidget *> {form->electronCheck, form->holeCheck, form->scaleGroup,
                                           form->linearScaleRadio, form->semilogScaleRadio})
        QCOMPARE(control->isEnabled(), carrierControlsEnabled);
    QCOMPARE(form->electronColourMark->isHidden(), !carrierControlsEnabled);
    QCOMPARE(form->holeColourMark->isHidden(), !carrierControlsEnabled);
    for (QWidget *control : std::initializer_list<QWidget *> {
             form->temperatureAxisGroup, form->linearTemperatureRadio,
             form->inverseTemperatureRadio, form->pointCheck, form->lineCheck, form->pointerGroup})
        QVERIFY(control->isEnabled());
    // Disabled controls keep their states and count again on the carrier page.
    QVERIFY(!form->electronCheck->isChecked());
    QVERIFY(form->linearScaleRadio->isChecked());
    QVERIFY(!form->carrierChart->LeftAxisLogarithmic());
    QCOMPARE(activeSeries(*form, form->carrierChart), sorted(chart1Shown));
}

QTEST_MAIN(tst_ChartViews)
#include "tst_chart_views.moc"
