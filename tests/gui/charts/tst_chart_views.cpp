// SPDX-License-Identifier: GPL-3.0-or-later
// The view controls of the figures page: which series each combination of controls and
// page shows, the re-checks that keep one carrier and one of Line/Point, the scale and the
// temperature-axis buttons, and the page change.

#include "gui/charts/form_probe.h"
#include "gui/toolkit/charting/chart_plot.h"

#include <qcustomplot.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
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
// Four rows of a sweep; their numbers do not matter here.
const std::vector<ResultRow> someRows = {{100, 1e15, 1e-30, 1.1, 1.16},
                                         {200, 2e15, 1e-7, 1.0, 1.15},
                                         {300, 3e15, 1e3, 0.9, 1.12},
                                         {400, 4e15, 1e9, 0.8, 1.1}};
// The same eight roles as in linearSeries under the other prefix. The three marker series are in
// neither list because they serve both modes, so activeOfMode does not report them.
const QStringList inverseSeries = {
    "inverseElectronLine", "inverseHoleLine",    "inverseElectronPoints", "inverseHolePoints",
    "inverseFermiLine",    "inverseFermiPoints", "inverseBandgapLine",    "inverseBandgapPoints"};

// Sets the controls as a user would, keeping the invariants on the way: first everything
// on, then off what should be off.
void setView(MainWindow &form, bool electron, bool hole, bool line, bool point, bool linear)
{
    // Going through "everything on" keeps the re-checks from stepping in. From the start-up state
    // (Line on, Point off), unchecking Line first would bounce back. With all four on, a target of
    // hole and Point only is reached by unchecking electron while hole is on, then Line while
    // Point is on. A target with both carriers off, or both Line and Point off, can't be reached
    // this way.
    setChecked(checkBox(form, "electron"), true);
    setChecked(checkBox(form, "hole"), true);
    setChecked(checkBox(form, "Line"), true);
    setChecked(checkBox(form, "Point"), true);
    setChecked(radioButton(form, linear ? "Temperature Linear" : "Temperature Inverse"), true);
    setChecked(checkBox(form, "electron"), electron);
    setChecked(checkBox(form, "hole"), hole);
    setChecked(checkBox(form, "Line"), line);
    setChecked(checkBox(form, "Point"), point);
}

// Pages count from 1 here: 1 is the carrier chart, 2 the Fermi chart, any other number the bandgap
// chart. showChartPage counts from 0, so viewRule passes it page - 1.
Chart *chartOfPage(MainWindow &form, int page)
{
    return page == 1 ? &form.chartPanel().carrierChart()
        : page == 2  ? &form.chartPanel().fermiChart()
                     : &form.chartPanel().bandgapChart();
}

// Searches the named series of the whole form, not of one chart, so an empty result means the mode
// is off on all the pages at once. The names come in the order of namedSeries, unsorted; comparing
// with a non-empty list would need sorted() first.
QStringList activeOfMode(const MainWindow &form, const QStringList &modeSeries)
{
    QStringList active;
    for (const auto &[name, series] : namedSeries(form)) {
        if (modeSeries.contains(name) && series->isActive())
            active.append(name);
    }
    return active;
}

// Turns the uncheckedBox column of invariantRechecks_data into a box. Line has no case of its own:
// the 5 used there reaches it through the default, as any unlisted number would.
QCheckBox *boxByNumber(MainWindow &form, int number)
{
    switch (number) {
    case 1:
        return checkBox(form, "electron");
    case 2:
        return checkBox(form, "hole");
    case 4:
        return checkBox(form, "Point");
    default:
        return checkBox(form, "Line");
    }
}

} // namespace

// Qt Test calls init and cleanup around each data row as well as each plain test, so every row
// starts from the state that startUp pins down and may change controls without putting them back.
class tst_ChartViews : public QObject
{
    Q_OBJECT

private slots:
    void init() { form = std::make_unique<MainWindow>(); }
    // Destroys the window right after the row, so two windows don't exist side by side when init
    // builds the next one.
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
    void chartOutOfViewIsRepaintedWhenShown();
    void pageChange_data();
    void pageChange();

private:
    // Null between cleanup and the next init; the tests may use it only in their own bodies.
    std::unique_ptr<MainWindow> form;
};

// Pins the state the other tests count from: carrier page in view, Inverse axis, Semilog scale,
// both carriers and Line on, Point off. If a default changes, the tests that rely on it, such as
// scale and temperatureAxis, need a new first step.
void tst_ChartViews::startUp()
{
    // Both sides are sorted lists of names, so the order in which the series were created doesn't
    // matter, while one active series too many fails as surely as one missing.
    QCOMPARE(activeSeries(*form, &form->chartPanel().carrierChart()),
             sorted({"inverseElectronLine", "inverseHoleLine"}));
    // fermiChart and bandgapChart have only lost their Linear series: their page was never shown.
    QCOMPARE(activeSeries(*form, &form->chartPanel().fermiChart()),
             sorted({"inverseFermiLine", "inverseFermiPoints", "fermiMarker"}));
    QCOMPARE(activeSeries(*form, &form->chartPanel().bandgapChart()),
             sorted({"inverseBandgapLine", "inverseBandgapPoints", "bandgapMarker"}));
    // Unlike the series, the axis title is already right on the pages that were not shown yet.
    for (Chart *chart : {&form->chartPanel().carrierChart(), &form->chartPanel().fermiChart(),
                         &form->chartPanel().bandgapChart()})
        QCOMPARE(chart->bottomAxisTitle(), QStringLiteral("Temperature[1000/K]"));
    QVERIFY(form->chartPanel().carrierChart().leftAxisLogarithmic());
    QVERIFY(!form->chartPanel().fermiChart().leftAxisLogarithmic());
    QVERIFY(!form->chartPanel().bandgapChart().leftAxisLogarithmic());
    QCOMPARE(readOut(*form), QString());
    QVERIFY(checkBox(*form, "electron")->isChecked());
    QVERIFY(checkBox(*form, "hole")->isChecked());
    QVERIFY(checkBox(*form, "Line")->isChecked());
    QVERIFY(!checkBox(*form, "Point")->isChecked());
    QVERIFY(radioButton(*form, "Scale Semilog")->isChecked());
    QVERIFY(radioButton(*form, "Temperature Inverse")->isChecked());
    // The box is up at the start although Point is off; only once the controls are used does it
    // follow Point, as viewRule and invariantRechecks expect. isHidden() is asked because the form
    // isn't shown in this test, and isVisible() would be false for all its children.
    QVERIFY(!pointerBox(*form)->isHidden());
    QCOMPARE(form->chartPanel().pointerIndex(), 0);
    QCOMPARE(form->chartPanel().pointerQuantity(), PointerQuantity::None);
}

// The electron and hole columns matter for page 1 only; on pages 2 and 3 the expected series
// depend on Line, Point and the mode. Wherever Point is on, the marker of that chart is expected
// too: hole and Point in Inverse mode give inverseHolePoints plus carrierMarker.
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
    // With hole off the bandgap line is still expected: the carrier boxes don't filter this chart.
    QTest::newRow("inverse electron line, bandgap page")
        << true << false << true << false << false << 3 << QStringList {"inverseBandgapLine"};
}

// The controls are set with the carrier page in view and the page is changed afterwards, so the
// rows for pages 2 and 3 also check that a chart catches up when it is shown.
void tst_ChartViews::viewRule()
{
    QFETCH(bool, electron);
    QFETCH(bool, hole);
    QFETCH(bool, line);
    QFETCH(bool, point);
    QFETCH(bool, linear);
    QFETCH(int, page);
    QFETCH(QStringList, shown);

    // Electron and hole can only be clicked on the carrier page.
    setView(*form, electron, hole, line, point, linear);
    showChartPage(*form, page - 1);

    QCOMPARE(activeSeries(*form, chartOfPage(*form, page)), sorted(shown));
    // The other mode is off in every chart, in view or not.
    QCOMPARE(activeOfMode(*form, linear ? inverseSeries : linearSeries), QStringList());
    // Makes sure the row tested the combination it names: a box put back by a re-check would have
    // changed it unnoticed.
    QCOMPARE(checkBox(*form, "electron")->isChecked(), electron);
    QCOMPARE(checkBox(*form, "hole")->isChecked(), hole);
    QCOMPARE(checkBox(*form, "Line")->isChecked(), line);
    QCOMPARE(checkBox(*form, "Point")->isChecked(), point);
    QCOMPARE(!pointerBox(*form)->isHidden(), point);
}

// Follows three charts with different pasts: the bandgap chart is in view, the carrier chart was
// in view at the start, and the Fermi chart has not been shown yet. Only the one in view takes
// each change at once.
void tst_ChartViews::chartsOutOfViewKeepActivityUntilShown()
{
    showChartPage(*form, 2);
    // Point has to go on before Line goes off. The other way round Line would be the last of the
    // two and would be checked again.
    setChecked(checkBox(*form, "Point"), true);
    setChecked(checkBox(*form, "Line"), false);
    QCOMPARE(activeSeries(*form, &form->chartPanel().bandgapChart()),
             sorted({"inverseBandgapPoints", "bandgapMarker"}));
    // Still the start-up set, with line and points both active. Had it followed the boxes, the
    // line would be gone.
    QCOMPARE(activeSeries(*form, &form->chartPanel().fermiChart()),
             sorted({"inverseFermiLine", "inverseFermiPoints", "fermiMarker"}));
    // carrierChart still shows its lines although Line is off now.
    QCOMPARE(activeSeries(*form, &form->chartPanel().carrierChart()),
             sorted({"inverseElectronLine", "inverseHoleLine"}));

    // The switch acts in two parts: series of the mode left behind go off in every chart, series
    // of the new mode come on only in the chart in view.
    setChecked(radioButton(*form, "Temperature Linear"), true);
    QCOMPARE(activeSeries(*form, &form->chartPanel().bandgapChart()),
             sorted({"linearBandgapPoints", "bandgapMarker"}));
    // Out of view: the Inverse series go, the Linear ones wait for the page to be shown.
    QCOMPARE(activeSeries(*form, &form->chartPanel().carrierChart()), QStringList());
    // The marker belongs to no mode, so it outlasts the switch here. The carrier chart above is
    // quite empty because Point was still off when it was last in view, and its marker was not
    // active.
    QCOMPARE(activeSeries(*form, &form->chartPanel().fermiChart()), sorted({"fermiMarker"}));

    // Now the carrier chart takes three changes in one go: Point on, Line off and the Linear mode.
    showChartPage(*form, 0);
    QCOMPARE(activeSeries(*form, &form->chartPanel().carrierChart()),
             sorted({"linearElectronPoints", "linearHolePoints", "carrierMarker"}));
    showChartPage(*form, 1);
    QCOMPARE(activeSeries(*form, &form->chartPanel().fermiChart()),
             sorted({"linearFermiPoints", "fermiMarker"}));
    // Leaving a page doesn't alter its chart: the bandgap series are as they were while in view.
    QCOMPARE(activeSeries(*form, &form->chartPanel().bandgapChart()),
             sorted({"linearBandgapPoints", "bandgapMarker"}));
}

// uncheckedBox is a number for boxByNumber, and boxStaysChecked tells whether the box is expected
// to be put back. The first four rows uncheck the last of a pair and must be refused.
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
    // This row and the next are the counterpart: the other box of the pair is on, so the uncheck
    // has to hold and the chart has to lose those series.
    QTest::newRow("uncheck electron while hole checked")
        << true << true << true << false << 1 << false << QStringList {"inverseHoleLine"};
    QTest::newRow("uncheck point while line checked")
        << true << true << true << true << 4 << false
        << QStringList {"inverseElectronLine", "inverseHoleLine"};
}

// The new window shows the carrier page and setView keeps it in Inverse mode, so the carrier chart
// follows at once and shownAfter needs only inverse names.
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
    setChecked(box, false);

    QCOMPARE(box->isChecked(), boxStaysChecked);
    QCOMPARE(activeSeries(*form, &form->chartPanel().carrierChart()), sorted(shownAfter));
    // The two rules themselves, checked for every row whether the uncheck was refused or not.
    QVERIFY(checkBox(*form, "electron")->isChecked() || checkBox(*form, "hole")->isChecked());
    QVERIFY(checkBox(*form, "Point")->isChecked() || checkBox(*form, "Line")->isChecked());
    QCOMPARE(!pointerBox(*form)->isHidden(), checkBox(*form, "Point")->isChecked());
}

void tst_ChartViews::scale_data()
{
    QTest::addColumn<bool>("semilog");

    QTest::newRow("Linear") << false;
    QTest::newRow("Semilog after Linear") << true;
}

// The scale belongs to the carrier chart alone, and changing it must leave the active series and
// the temperature axis of all the charts as they were.
void tst_ChartViews::scale()
{
    QFETCH(bool, semilog);

    // The window starts in Semilog. Without this step the Semilog row would select a button that
    // is already checked, nothing would change, and the test would pass without testing anything.
    if (semilog)
        setChecked(radioButton(*form, "Scale Linear"), true);
    // A pass of the view rule in Inverse mode would switch this Linear-mode series off.
    series(*form, "linearElectronLine").setActive(true);
    // Taken after the series above was switched on and before the click, so that a difference can
    // come only from the scale button.
    const QStringList chart2Before = activeSeries(*form, &form->chartPanel().fermiChart());
    const QStringList chart3Before = activeSeries(*form, &form->chartPanel().bandgapChart());

    setChecked(radioButton(*form, semilog ? "Scale Semilog" : "Scale Linear"), true);

    QCOMPARE(form->chartPanel().carrierChart().leftAxisLogarithmic(), semilog);
    // Still on, so the scale click did not run the view rule.
    QVERIFY(series(*form, "linearElectronLine").isActive());
    QVERIFY(!form->chartPanel().fermiChart().leftAxisLogarithmic());
    QVERIFY(!form->chartPanel().bandgapChart().leftAxisLogarithmic());
    QCOMPARE(activeSeries(*form, &form->chartPanel().fermiChart()), chart2Before);
    QCOMPARE(activeSeries(*form, &form->chartPanel().bandgapChart()), chart3Before);
    for (Chart *chart : {&form->chartPanel().carrierChart(), &form->chartPanel().fermiChart(),
                         &form->chartPanel().bandgapChart()})
        QCOMPARE(chart->bottomAxisTitle(), QStringLiteral("Temperature[1000/K]"));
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

// A new axis makes the marked positions wrong, so markers and read-out must be cleared, but what
// was marked (index 3, hole) is remembered.
void tst_ChartViews::temperatureAxis()
{
    QFETCH(bool, linear);
    QFETCH(QString, title);
    QFETCH(QStringList, shown);

    // Inverse is the start-up mode, so its row first goes to Linear to make the later click a real
    // change.
    if (!linear)
        setChecked(radioButton(*form, "Temperature Linear"), true);
    // A mark of p at index 3, and a marker in every chart.
    runSweep(*form, someRows);
    // The point must be clicked on a line of the mode in force before the switch, hence the
    // seemingly swapped names: the Linear row clicks the inverse line. Index 3 is the last of the
    // four points.
    clickPoint(*form, linear ? "inverseHoleLine" : "linearHoleLine", 3);
    QCOMPARE(form->chartPanel().pointerIndex(), 3);
    QCOMPARE(form->chartPanel().pointerQuantity(), PointerQuantity::Hole);
    QVERIFY(!readOut(*form).isEmpty());
    // Planted by hand so that a count of 0 afterwards shows that the switch emptied each marker;
    // the coordinates don't matter.
    for (ChartSeries *marker : {&series(*form, "carrierMarker"), &series(*form, "fermiMarker"),
                                &series(*form, "bandgapMarker")})
        marker->setPoints({{300, 1.5}});

    setChecked(radioButton(*form, linear ? "Temperature Linear" : "Temperature Inverse"), true);

    for (Chart *chart : {&form->chartPanel().carrierChart(), &form->chartPanel().fermiChart(),
                         &form->chartPanel().bandgapChart()})
        QCOMPARE(chart->bottomAxisTitle(), title);
    for (ChartSeries *marker : {&series(*form, "carrierMarker"), &series(*form, "fermiMarker"),
                                &series(*form, "bandgapMarker")})
        QCOMPARE(marker->count(), 0);
    QCOMPARE(readOut(*form), QString());
    // Index and quantity survive although nothing is displayed for them any more.
    QCOMPARE(form->chartPanel().pointerIndex(), 3);
    QCOMPARE(form->chartPanel().pointerQuantity(), PointerQuantity::Hole);
    QCOMPARE(activeSeries(*form, &form->chartPanel().carrierChart()), sorted(shown));
    // The scale chosen for the densities is independent of the temperature axis.
    QVERIFY(form->chartPanel().carrierChart().leftAxisLogarithmic());
}

// pages are indices from 0, shown in order: the first before Point is checked, the rest after it.
// chart1Shown follows from that: electron is off and Line on, which leaves inverseHoleLine, and
// the points and marker join only in the row that returns to page 0.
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

    setChecked(checkBox(*form, "electron"), false);
    setChecked(radioButton(*form, "Scale Linear"), true);
    // Has to come before Point is checked; otherwise the carrier chart would still be in view and
    // take the points at once.
    showChartPage(*form, pages.first());
    // Changed away from the carrier page: carrierChart follows only once it is shown again.
    setChecked(checkBox(*form, "Point"), true);
    // For the rows with one page mid(1) is empty and the loop does nothing.
    for (int page : pages.mid(1))
        showChartPage(*form, page);

    // The scale buttons' parent is checked too, so the group as a whole has to be off, not just
    // the buttons in it.
    for (QWidget *control : std::initializer_list<QWidget *> {
             checkBox(*form, "electron"), checkBox(*form, "hole"),
             radioButton(*form, "Scale Linear")->parentWidget(), radioButton(*form, "Scale Linear"),
             radioButton(*form, "Scale Semilog")})
        QCOMPARE(control->isEnabled(), carrierControlsEnabled);
    // The colour labels are hidden rather than disabled. The loop variable named control is out of
    // scope again here, so this is the helper template.
    QCOMPARE(control<QLabel>(&*form, "electron line colour")->isHidden(), !carrierControlsEnabled);
    QCOMPARE(control<QLabel>(&*form, "hole line colour")->isHidden(), !carrierControlsEnabled);
    // These act on all three charts and so stay usable whichever page is in view.
    for (QWidget *control : std::initializer_list<QWidget *> {
             radioButton(*form, "Temperature Linear")->parentWidget(),
             radioButton(*form, "Temperature Linear"), radioButton(*form, "Temperature Inverse"),
             checkBox(*form, "Point"), checkBox(*form, "Line"), pointerBox(*form)})
        QVERIFY(control->isEnabled());
    // Disabled controls keep their states and count again on the carrier page.
    QVERIFY(!checkBox(*form, "electron")->isChecked());
    QVERIFY(radioButton(*form, "Scale Linear")->isChecked());
    // Linear was chosen before the page changes and must still be in force after them.
    QVERIFY(!form->chartPanel().carrierChart().leftAxisLogarithmic());
    QCOMPARE(activeSeries(*form, &form->chartPanel().carrierChart()), sorted(chart1Shown));
}

// After a sweep only the chart in view is repainted; another chart catches up when its page
// is shown, also when it was shown before and so gets no first-show resize to do it.
void tst_ChartViews::chartOutOfViewIsRepaintedWhenShown()
{
    // Repainting needs a window that is really on screen, so this test shows the form, unlike the
    // others here.
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    // Visiting the Fermi page and leaving it uses up its first-show resize. Without that visit the
    // resize could repaint the chart at the end and hide a missing catch-up.
    control<QTabWidget>(form.get(), QStringLiteral("Pages"))->setCurrentIndex(1);
    showChartPage(*form, 1);
    showChartPage(*form, 0);
    // The repaints the page changes asked for are done.
    QTest::qWait(100);

    // 1000/T of the rows runs from 2.5 to 10.
    const auto fitsTheRows = [](const Chart &chart) {
        // The rows span 100 to 400 K, so 1000/400 = 2.5 and 1000/100 = 10. Equality counts as
        // fitting because the axis may end exactly at the outermost points.
        const QCPRange range = plotOf(chart)->xAxis->range();
        return range.lower <= 2.5 && range.upper >= 10;
    };
    // As a run does: the charts are emptied, repainted empty, then the sweep's rows come.
    form->chartPanel().startNewResults();
    // Lets the empty repaint happen first, so that it can't merge with the one for the rows.
    QTest::qWait(50);
    showResults(*form, someRows);
    form->chartPanel().repaintCharts();
    // Repaints come later through the event loop, so the test polls for the range instead of
    // reading it once.
    QTRY_VERIFY(fitsTheRows(form->chartPanel().carrierChart()));
    // Gives a repaint that is still queued the chance to run. Otherwise the next check could pass
    // merely because it came too early.
    QCoreApplication::processEvents();
    QVERIFY(!fitsTheRows(form->chartPanel().fermiChart()));

    showChartPage(*form, 1);
    // Nothing but the page change has happened since the check above, so the new range must come
    // from showing the page.
    QTRY_VERIFY(fitsTheRows(form->chartPanel().fermiChart()));
}

// The Q_OBJECT class is defined in this .cpp and not in a header, so its moc output has to be
// included at the end.
QTEST_MAIN(tst_ChartViews)
#include "tst_chart_views.moc"
