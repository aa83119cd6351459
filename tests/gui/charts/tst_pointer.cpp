// SPDX-License-Identifier: GPL-3.0-or-later
// The pointer: a click on a series or a step button marks one result row and writes its
// texts into the status bar; a row without a number fails with a clear message.

#include "core/number_parse.h"
#include "gui/charts/form_probe.h"
#include "gui/fake_dialogs.h"
#include "gui/results/result_table.h"
#include "gui/toolkit/charting/chart_plot.h"
#include "gui/window_shell.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>

#include <qcustomplot.h>

#include <memory>
#include <stdexcept>

using namespace quorvane;
using namespace quorvane::test;

namespace {

// Rows 100 K to 1000 K of examples/si_default.txt (Si, Sb 39 meV at 1E16, B 45 meV at 1E10),
// as the data table shows them: T, n, p, Ef, Eg.
const QList<QStringList> siRows = {
    {"100", "7.900747182E+15", "3.128910872E-38", "1.107178930", "1.163573370"},
    {"200", "9.879242661E+15", "1.072404050E-7", "1.020511796", "1.147368421"},
    {"300", "9.968514647E+15", "3.766922657E+3", "0.918743634", "1.124519231"},
    {"400", "9.985921310E+15", "1.047485068E+9", "0.807768081", "1.096949807"},
    {"500", "9.994390720E+15", "2.441093103E+12", "0.690044209", "1.065906690"},
    {"600", "1.047130617E+16", "4.768285808E+14", "0.569468002", "1.032233010"},
    {"700", "2.152599473E+16", "1.153407659E+16", "0.486148173", "0.996519461"},
    {"800", "7.603219644E+16", "6.605370143E+16", "0.449096345", "0.959192201"},
    {"900", "2.400019963E+17", "2.300552347E+17", "0.422156713", "0.920566406"},
    {"1000", "6.321682049E+17", "6.222813669E+17", "0.396932742", "0.880880196"},
};

// What a Run followed by a sweep of the first `rowCount` rows leaves: a table reset to 20
// rows, every series emptied and refilled, nextResultRow one past the last row. Line and
// point twins share their points, so only the lines are filled.
void runSweep(MainWindow &form, int rowCount)
{
    // The texts in siRows are the only source of values: they go in as numbers here, and the table
    // must format them back to the same strings. A digit changed in siRows therefore changes both
    // input and expectation.
    std::vector<ResultRow> rows;
    for (int i = 0; i < rowCount; ++i) {
        const QStringList &texts = siRows.at(i);
        rows.push_back({texts.at(0).toDouble(), texts.at(1).toDouble(), texts.at(2).toDouble(),
                        texts.at(3).toDouble(), texts.at(4).toDouble()});
    }
    // The full qualification is needed: inside this unnamed namespace the plain name finds the
    // overload being defined here, which takes a row count and not a vector.
    quorvane::test::runSweep(form, rows);
    // Row 0 of the table holds the headings, so the n-th result stands at table row n and the last
    // one at rowCount. The condition keeps siRows.at(-1) from being evaluated for a sweep without
    // rows, where only the heading row exists.
    QCOMPARE(tableRow(form, rowCount), rowCount > 0 ? siRows.at(rowCount - 1) : tableRow(form, 0));
}

// A series whose click marks `quantity`.
QString seriesOfQuantity(PointerQuantity quantity)
{
    // The linear line series serves for both axes, because a click is recorded as quantity and
    // index only. The axis in force when a button is pressed decides which row that index means.
    // None is listed to keep the switch complete; stepButtons() makes no click for it.
    switch (quantity) {
    case PointerQuantity::Electron:
        return QStringLiteral("linearElectronLine");
    case PointerQuantity::Hole:
        return QStringLiteral("linearHoleLine");
    case PointerQuantity::Fermi:
        return QStringLiteral("linearFermiLine");
    case PointerQuantity::None:
    case PointerQuantity::Bandgap:
        break;
    }
    return QStringLiteral("linearBandgapLine");
}

// Pages count from 1 here and in the data tables, while showChartPage() counts from 0, hence the
// page - 1 in the tests. Every page other than 1 and 2 yields the bandgap marker.
ChartSeries *markerOfPage(const MainWindow &form, int page)
{
    return page == 1 ? &series(form, "carrierMarker")
        : page == 2  ? &series(form, "fermiMarker")
                     : &series(form, "bandgapMarker");
}

// Summing over all three charts catches a marker left behind on a page that is not shown. A sum of
// 1 together with a count of 1 on the expected page proves that the other two are empty.
int markedPoints(const MainWindow &form)
{
    return series(form, "carrierMarker").count() + series(form, "fermiMarker").count()
        + series(form, "bandgapMarker").count();
}

} // namespace

// Each test drives a complete window through its controls and then reads back four things: the
// status text, the pointer index, the pointer quantity and the marker series. Index and quantity
// outlive the marker, so they are checked separately from it.
class tst_Pointer : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls init() and cleanup() around every data row too, so the index and quantity left
    // by one row cannot become the start state of the next.
    void init() { form = std::make_unique<MainWindow>(); }
    // This runs also after a failed comparison has left the test early, so the window is destroyed
    // before the next one is built.
    void cleanup() { form.reset(); }

    void clickSeries_data();
    void clickSeries();
    void mouseClickOnChart_data();
    void mouseClickOnChart();
    void stepButtons_data();
    void stepButtons();
    void markerClickOnlyResetsIndex();
    void carrierPageAfterFermiClickOnlyClearsMarkers();
    void axisSwitchClearsMarkersKeepsIndex();
    void failures_data();
    void failures();
    void panelWithoutResultsMarksNothing();

private:
    std::unique_ptr<MainWindow> form;
};

// The index counts points in the order of the x axis. On the linear axis index i is siRows entry
// i. The inverse axis plots 1000/T, which rises as T falls, so with ten rows index i is entry 9 -
// i: index 8 is entry 1, 200 K, at x = 1000 / 200 = 5.
void tst_Pointer::clickSeries_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<bool>("linear");
    QTest::addColumn<QString>("series");
    QTest::addColumn<int>("index");
    QTest::addColumn<PointerQuantity>("quantity");
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("y");
    QTest::addColumn<QString>("text");

    QTest::newRow("linear n circle index 2")
        << 1 << true << "linearElectronPoints" << 2 << PointerQuantity::Electron << 300.0
        << 9.968514647E+15 << "T: 300[K]        n: 9.968514647E+15[cm^-3]";
    QTest::newRow("linear p circle index 0")
        << 1 << true << "linearHolePoints" << 0 << PointerQuantity::Hole << 100.0 << 3.128910872E-38
        << "T: 100[K]        p: 3.128910872E-38[cm^-3]";
    QTest::newRow("linear n line index 9")
        << 1 << true << "linearElectronLine" << 9 << PointerQuantity::Electron << 1000.0
        << 6.321682049E+17 << "T: 1000[K]        n: 6.321682049E+17[cm^-3]";
    QTest::newRow("linear p line index 5")
        << 1 << true << "linearHoleLine" << 5 << PointerQuantity::Hole << 600.0 << 4.768285808E+14
        << "T: 600[K]        p: 4.768285808E+14[cm^-3]";
    QTest::newRow("inverse p line index 9 lowest temperature")
        << 1 << false << "inverseHoleLine" << 9 << PointerQuantity::Hole << 10.0 << 3.128910872E-38
        << "T: 100[K]        p: 3.128910872E-38[cm^-3]";
    QTest::newRow("inverse p line index 8")
        << 1 << false << "inverseHoleLine" << 8 << PointerQuantity::Hole << 5.0 << 1.072404050E-7
        << "T: 200[K]        p: 1.072404050E-7[cm^-3]";
    QTest::newRow("inverse n circle index 0 highest temperature")
        << 1 << false << "inverseElectronPoints" << 0 << PointerQuantity::Electron << 1.0
        << 6.321682049E+17 << "T: 1000[K]        n: 6.321682049E+17[cm^-3]";
    QTest::newRow("linear Ef circle index 2")
        << 2 << true << "linearFermiPoints" << 2 << PointerQuantity::Fermi << 300.0 << 0.918743634
        << "T: 300[K]        Ef: 0.918743634[eV]";
    // Index 7 is entry 9 - 7 = 2, 300 K. The x value is written as a quotient because 1000 / 300
    // has no finite decimal form.
    QTest::newRow("inverse Ef line index 7")
        << 2 << false << "inverseFermiLine" << 7 << PointerQuantity::Fermi << 1000.0 / 300
        << 0.918743634 << "T: 300[K]        Ef: 0.918743634[eV]";
    QTest::newRow("linear Eg line index 4")
        << 3 << true << "linearBandgapLine" << 4 << PointerQuantity::Bandgap << 500.0 << 1.065906690
        << "T: 500[K]        Eg: 1.065906690[eV]";
    QTest::newRow("inverse Eg circle index 9")
        << 3 << false << "inverseBandgapPoints" << 9 << PointerQuantity::Bandgap << 10.0
        << 1.163573370 << "T: 100[K]        Eg: 1.163573370[eV]";
}

void tst_Pointer::clickSeries()
{
    QFETCH(int, page);
    QFETCH(bool, linear);
    QFETCH(QString, series);
    QFETCH(int, index);
    QFETCH(PointerQuantity, quantity);
    QFETCH(double, x);
    QFETCH(double, y);
    QFETCH(QString, text);

    runSweep(*form, 10);
    showChartPage(*form, page - 1);
    // The axis is chosen before any click, since switching it clears the markers and the status
    // text.
    setChecked(radioButton(*form, linear ? "Temperature Linear" : "Temperature Inverse"), true);
    // A first click elsewhere makes sure the second one has to move an existing marker. In the
    // data row that itself uses index 7, the same point is clicked twice and must still end up
    // with a single mark.
    clickPoint(*form, series, 7);
    QCOMPARE(form->chartPanel().pointerIndex(), 7);

    clickPoint(*form, series, index);

    QCOMPARE(readOut(*form), text);
    QCOMPARE(form->chartPanel().pointerIndex(), index);
    QCOMPARE(form->chartPanel().pointerQuantity(), quantity);
    // One point in total means the mark of the first click was replaced, not added to.
    QCOMPARE(markedPoints(*form), 1);
    const ChartSeries *marker = markerOfPage(*form, page);
    QCOMPARE(marker->count(), 1);
    QCOMPARE(marker->xAt(0), x);
    QCOMPARE(marker->yAt(0), y);
}

void tst_Pointer::mouseClickOnChart_data()
{
    QTest::addColumn<bool>("onSegment");
    QTest::addColumn<QString>("text");

    QTest::newRow("n circle index 3") << false << "T: 400[K]        n: 9.985921310E+15[cm^-3]";
    QTest::newRow("n line between index 6 and 7")
        << true << "T: 700[K]        n: 2.152599473E+16[cm^-3]";
}

// Unlike the tests that name a series and an index, this one sends a real mouse event to the plot
// widget, so the chart has to find the series and the point from a pixel position.
void tst_Pointer::mouseClickOnChart()
{
    QFETCH(bool, onSegment);
    QFETCH(QString, text);

    runSweep(*form, 10);
    showPage(form.get(), QStringLiteral("Fig,(Temperature dependence)"));
    setChecked(radioButton(*form, "Temperature Linear"), true);
    // Near 700 K and 800 K the n and p values almost meet (7.60E+16 against 6.61E+16 at 800 K), so
    // a visible hole curve could take the click meant for n.
    setChecked(checkBox(*form, "hole"), false);
    // Circles are shown for the click on a point and hidden for the click on a segment, so that
    // the line itself has to be hit.
    setChecked(checkBox(*form, "Point"), !onSegment);
    // Pixel positions depend on the final widget size and axis layout. The window must be exposed
    // and the chart redrawn before coordsToPixels() is asked, or the click would land somewhere
    // else.
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    form->chartPanel().carrierChart().redraw();

    const QCPGraph *graph = (onSegment ? &series(*form, "linearElectronLine")
                                       : &series(*form, "linearElectronPoints"))
                                ->graph();
    QPointF position = graph->coordsToPixels(400, 9.985921310E+15);
    if (onSegment) {
        // The middle is taken between pixels, not between values: the segment is drawn straight on
        // the screen, so this point lies on it whatever the scale of the axis. The expected text
        // is that of the left end, 700 K.
        position = (graph->coordsToPixels(700, 2.152599473E+16)
                    + graph->coordsToPixels(800, 7.603219644E+16))
            / 2;
    }
    QTest::mouseClick(plotOf(form->chartPanel().carrierChart()), Qt::LeftButton, {},
                      position.toPoint());

    QCOMPARE(readOut(*form), text);
    QCOMPARE(form->chartPanel().pointerQuantity(), PointerQuantity::Electron);
    QCOMPARE(series(*form, "carrierMarker").count(), 1);
}

// The buttons go by temperature, not by index: > means hotter and < colder. On the linear axis >
// adds one to the index, on the inverse axis it subtracts one; >> goes to index 9 or 0 and << to 0
// or 9 for ten rows. The quantity column is what was clicked before, and it must be unchanged
// afterwards.
void tst_Pointer::stepButtons_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<bool>("linear");
    QTest::addColumn<int>("page");
    QTest::addColumn<PointerQuantity>("quantity");
    QTest::addColumn<int>("startIndex");
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("index");
    QTest::addColumn<double>("x");
    QTest::addColumn<QString>("text");

    const QString n100 = "T: 100[K]        n: 7.900747182E+15[cm^-3]";
    // With a single row the first and last index coincide, so all four buttons must stay at 0 on
    // both axes.
    for (const char *button : {">>", ">", "<", "<<"}) {
        QTest::addRow("one row linear %s", button)
            << 1 << true << 1 << PointerQuantity::Electron << 0 << button << 0 << 100.0 << n100;
        QTest::addRow("one row inverse %s", button)
            << 1 << false << 1 << PointerQuantity::Electron << 0 << button << 0 << 10.0 << n100;
    }
    const QString n1000 = "T: 1000[K]        n: 6.321682049E+17[cm^-3]";
    // The next four rows step outwards from an end of the sweep: the index stays put and the end
    // row is marked again.
    QTest::newRow("ten rows linear index 9 >")
        << 10 << true << 1 << PointerQuantity::Electron << 9 << ">" << 9 << 1000.0 << n1000;
    QTest::newRow("ten rows inverse index 0 >")
        << 10 << false << 1 << PointerQuantity::Electron << 0 << ">" << 0 << 1.0 << n1000;
    QTest::newRow("ten rows linear index 0 <")
        << 10 << true << 1 << PointerQuantity::Electron << 0 << "<" << 0 << 100.0 << n100;
    QTest::newRow("ten rows inverse index 9 <")
        << 10 << false << 1 << PointerQuantity::Electron << 9 << "<" << 9 << 10.0 << n100;
    QTest::newRow("ten rows linear index 4 <")
        << 10 << true << 1 << PointerQuantity::Hole << 4 << "<" << 3 << 400.0
        << "T: 400[K]        p: 1.047485068E+9[cm^-3]";
    // Index 4 on the inverse axis is 600 K. A step down in temperature raises the index to 5,
    // which is 500 K at x = 1000 / 500 = 2.
    QTest::newRow("ten rows inverse index 4 <")
        << 10 << false << 1 << PointerQuantity::Hole << 4 << "<" << 5 << 2.0
        << "T: 500[K]        p: 2.441093103E+12[cm^-3]";
    QTest::newRow("ten rows linear index 4 >")
        << 10 << true << 1 << PointerQuantity::Electron << 4 << ">" << 5 << 600.0
        << "T: 600[K]        n: 1.047130617E+16[cm^-3]";
    QTest::newRow("ten rows inverse index 4 >")
        << 10 << false << 1 << PointerQuantity::Electron << 4 << ">" << 3 << 1000.0 / 700
        << "T: 700[K]        n: 2.152599473E+16[cm^-3]";
    QTest::newRow("ten rows linear >>")
        << 10 << true << 1 << PointerQuantity::Electron << 2 << ">>" << 9 << 1000.0 << n1000;
    QTest::newRow("ten rows inverse >>")
        << 10 << false << 1 << PointerQuantity::Electron << 2 << ">>" << 0 << 1.0 << n1000;
    QTest::newRow("ten rows linear <<")
        << 10 << true << 1 << PointerQuantity::Electron << 2 << "<<" << 0 << 100.0 << n100;
    QTest::newRow("ten rows inverse <<")
        << 10 << false << 1 << PointerQuantity::Electron << 2 << "<<" << 9 << 10.0 << n100;
    // The Fermi and bandgap pages each show one quantity, so a step there needs no earlier click.
    // The page decides the text and the recorded quantity remains None.
    QTest::newRow("fermi page before any click inverse >>")
        << 10 << false << 2 << PointerQuantity::None << 0 << ">>" << 0 << 1.0
        << "T: 1000[K]        Ef: 0.396932742[eV]";
    // The click leaves index 1 and quantity Fermi. The step on the bandgap page goes on from that
    // index to 2 and reads Eg, yet the quantity stays Fermi.
    QTest::newRow("bandgap page after a fermi click linear >")
        << 10 << true << 3 << PointerQuantity::Fermi << 1 << ">" << 2 << 300.0
        << "T: 300[K]        Eg: 1.124519231[eV]";
}

void tst_Pointer::stepButtons()
{
    QFETCH(int, rows);
    QFETCH(bool, linear);
    QFETCH(int, page);
    QFETCH(PointerQuantity, quantity);
    QFETCH(int, startIndex);
    QFETCH(QString, button);
    QFETCH(int, index);
    QFETCH(double, x);
    QFETCH(QString, text);

    runSweep(*form, rows);
    showChartPage(*form, page - 1);
    setChecked(radioButton(*form, linear ? "Temperature Linear" : "Temperature Inverse"), true);
    // The pointer at startIndex for `quantity`; no quantity is the window as created.
    if (quantity != PointerQuantity::None)
        clickPoint(*form, seriesOfQuantity(quantity), startIndex);
    // For the row without a click this checks the state of a new window: index 0 and no quantity.
    QCOMPARE(form->chartPanel().pointerIndex(), startIndex);
    QCOMPARE(form->chartPanel().pointerQuantity(), quantity);

    stepButton(*form, button)->click();

    QCOMPARE(form->chartPanel().pointerIndex(), index);
    QCOMPARE(form->chartPanel().pointerQuantity(), quantity);
    QCOMPARE(readOut(*form), text);
    // A mark surviving on the page of the earlier click would make this 2.
    QCOMPARE(markedPoints(*form), 1);
    QCOMPARE(markerOfPage(*form, page)->count(), 1);
    QCOMPARE(markerOfPage(*form, page)->xAt(0), x);
}

// The marker is a series of its own with a single point, so a click on it reports index 0. The
// pointer takes over that index but reads no row: mark and text stay at 600 K, which is index 5.
void tst_Pointer::markerClickOnlyResetsIndex()
{
    runSweep(*form, 10);
    setChecked(radioButton(*form, "Temperature Linear"), true);
    setChecked(checkBox(*form, "Point"), true);
    clickPoint(*form, "linearElectronPoints", 5);
    const QString marked = readOut(*form);

    clickPoint(*form, "carrierMarker", 0);

    QCOMPARE(form->chartPanel().pointerIndex(), 0);
    QCOMPARE(form->chartPanel().pointerQuantity(), PointerQuantity::Electron);
    QCOMPARE(readOut(*form), marked);
    QCOMPARE(series(*form, "carrierMarker").count(), 1);
    QCOMPARE(series(*form, "carrierMarker").xAt(0), 600.0);

    // The step starts from the index 0 left by the marker click, not from the marked 600 K, so it
    // arrives at 200 K instead of 700 K.
    stepButton(*form, ">")->click();
    QCOMPARE(form->chartPanel().pointerIndex(), 1);
    QCOMPARE(readOut(*form), QStringLiteral("T: 200[K]        n: 9.879242661E+15[cm^-3]"));
}

// The carrier page shows both n and p and needs the recorded quantity to choose between them.
// After a Fermi click neither fits, so a step moves the index and removes the marks but writes no
// new text.
void tst_Pointer::carrierPageAfterFermiClickOnlyClearsMarkers()
{
    runSweep(*form, 10);
    showChartPage(*form, 1);
    // No axis is chosen in this test; it relies on the window starting with the inverse one. Index
    // 2 is then entry 9 - 2 = 7, 800 K, and the later > lowers the index to 1.
    clickPoint(*form, "inverseFermiLine", 2);
    QCOMPARE(readOut(*form), QStringLiteral("T: 800[K]        Ef: 0.449096345[eV]"));

    showChartPage(*form, 0);
    stepButton(*form, ">")->click();

    QCOMPARE(markedPoints(*form), 0);
    QCOMPARE(readOut(*form), QStringLiteral("T: 800[K]        Ef: 0.449096345[eV]"));
    QCOMPARE(form->chartPanel().pointerIndex(), 1);
    QCOMPARE(form->chartPanel().pointerQuantity(), PointerQuantity::Fermi);
}

void tst_Pointer::axisSwitchClearsMarkersKeepsIndex()
{
    runSweep(*form, 10);
    setChecked(radioButton(*form, "Temperature Linear"), true);
    clickPoint(*form, "linearHolePoints", 3);
    QCOMPARE(readOut(*form), QStringLiteral("T: 400[K]        p: 1.047485068E+9[cm^-3]"));

    // The index keeps its number but changes its meaning: 3 was 400 K on the linear axis and is
    // entry 9 - 3 = 6, 700 K, on the inverse one. The next > therefore continues from 700 K.
    setChecked(radioButton(*form, "Temperature Inverse"), true);
    QCOMPARE(markedPoints(*form), 0);
    QCOMPARE(readOut(*form), QString());
    QCOMPARE(form->chartPanel().pointerIndex(), 3);
    QCOMPARE(form->chartPanel().pointerQuantity(), PointerQuantity::Hole);

    // Index 2 in the 1000/T order is the third-highest temperature.
    stepButton(*form, ">")->click();
    QCOMPARE(form->chartPanel().pointerIndex(), 2);
    QCOMPARE(readOut(*form), QStringLiteral("T: 800[K]        p: 6.605370143E+16[cm^-3]"));
    QCOMPARE(series(*form, "carrierMarker").xAt(0), 1.25);
}

// The expected row numbers follow from two rules. On the linear axis the table row is index + 1;
// on the inverse axis it is nextResultRow - 1 - index. nextResultRow counts as 0 before any sweep
// and as 1 after a sweep without rows.
void tst_Pointer::failures_data()
{
    QTest::addColumn<int>("earlierRows");
    QTest::addColumn<int>("rows");
    QTest::addColumn<bool>("linear");
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("startIndex");
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("message");

    // The inverse >> sets index 0, which gives row 0 - 1 - 0 = -1.
    QTest::newRow("before any sweep, fermi page, inverse >>")
        << 0 << -1 << false << 2 << 0 << ">>" << 0 << "Row -1 is not in the data table";
    // The linear >> sets the index to nextResultRow - 2, here -2, and so asks for row -2 + 1 = -1.
    QTest::newRow("before any sweep, fermi page, linear >>")
        << 0 << -1 << true << 2 << 0 << ">>" << -2 << "Row -1 is not in the data table";
    // After an empty sweep the row is 1 - 1 - 0 = 0. That row exists but holds the headings, so
    // the failure comes from parsing the heading text as a number.
    QTest::newRow("sweep without rows, bandgap page, inverse >>")
        << 0 << 0 << false << 3 << 0 << ">>" << 0
        << "'Temperature[K]' is not a valid floating point value";
    // The index is not reset by a new sweep. It steps from 8 to 7 and reads row 8, which is inside
    // the 20-row table but empty after only three results.
    QTest::newRow("stale index 8 after ten rows, three rows, linear <")
        << 10 << 3 << true << 1 << 8 << "<" << 7 << "'' is not a valid floating point value";
    // Row 29 + 1 = 30 lies beyond the 20 rows, so the lookup fails before any text is parsed.
    QTest::newRow("stale index 30, three rows, linear <")
        << 10 << 3 << true << 1 << 30 << "<" << 29 << "Row 30 is not in the data table";
    // Three rows leave nextResultRow at 4; the step lowers the index to 7 and the row becomes 4 -
    // 1 - 7 = -4.
    QTest::newRow("stale index 8 after ten rows, three rows, inverse >")
        << 10 << 3 << false << 1 << 8 << ">" << 7 << "Row -4 is not in the data table";
}

void tst_Pointer::failures()
{
    QFETCH(int, earlierRows);
    QFETCH(int, rows);
    QFETCH(bool, linear);
    QFETCH(int, page);
    QFETCH(int, startIndex);
    QFETCH(QString, button);
    QFETCH(int, index);
    QFETCH(QString, message);

    // The pointer at startIndex for n, marked (or failing to mark) after the earlier sweep or
    // before any. rows -1: no sweep after it, the window as created.
    FakeDialogs dialogs;
    if (earlierRows > 0)
        runSweep(*form, earlierRows);
    // The start index may have no point or row behind it, such as 30. The click still records
    // index and quantity, as the two comparisons below require, even where marking fails.
    clickPoint(*form, QStringLiteral("linearElectronLine"), startIndex);
    QCOMPARE(form->chartPanel().pointerIndex(), startIndex);
    QCOMPARE(form->chartPanel().pointerQuantity(), PointerQuantity::Electron);
    if (rows >= 0)
        runSweep(*form, rows);
    showChartPage(*form, page - 1);
    setChecked(radioButton(*form, linear ? "Temperature Linear" : "Temperature Inverse"), true);
    // A mark and a text are planted to see what the failing step does to each. This has to come
    // after the axis is set, because an axis switch would wipe both.
    series(*form, "carrierMarker").setPoints({{1, 1}});
    const QString earlierReadOut = QStringLiteral("T: 900[K]        n: 2.400019963E+17[cm^-3]");
    control<QLabel>(form.get(), QStringLiteral("Status message"))->setText(earlierReadOut);
    // Messages from the preparing click are dropped, so the list compared below holds only what
    // the step button caused.
    dialogs.messages.clear();

    stepButton(*form, button)->click();

    // The failure reaches the error display, with the text of the exception.
    QCOMPARE(dialogs.messages, QStringList {errorCaption() + QStringLiteral(": ") + message});
    // A failing step is not rolled back: the marks are already gone and the index has moved, while
    // the status text is still the earlier one.
    QCOMPARE(markedPoints(*form), 0);
    QCOMPARE(readOut(*form), earlierReadOut);
    QCOMPARE(form->chartPanel().pointerIndex(), index);
    QCOMPARE(form->chartPanel().pointerQuantity(), PointerQuantity::Electron);
}

// A panel not yet given the results model has no rows to read: its pointer records what was
// clicked and marks nothing, instead of reading through a null model.
void tst_Pointer::panelWithoutResultsMarksNothing()
{
    ChartPanel panel;
    panel.applyStartView();
    QSignalSpy readOuts(&panel, &ChartPanel::pointerReadOut);
    const int readOutsAtStart = int(readOuts.size());

    // Series 1 of the carrier chart stands for holes, as the quantity checked below shows, and 3
    // is the point index.
    emit panel.carrierChart().seriesClicked(1, 3);
    for (const char *name : {"Temperature max", "Temperature increase one step",
                             "Temperature decrease one step", "Temperature minima"})
        control<QPushButton>(&panel, QString::fromLatin1(name))->click();

    // The index is still 3 after all four buttons. Without a model a step leaves the index alone,
    // unlike the failing steps in failures(), which move it first.
    QCOMPARE(panel.pointerIndex(), 3);
    QCOMPARE(panel.pointerQuantity(), PointerQuantity::Hole);
    QCOMPARE(int(readOuts.size()), readOutsAtStart);
    // The last series of each chart is taken to be its marker. A series appended behind it would
    // make this check look at the wrong one.
    for (const Chart *chart : panel.charts())
        QCOMPARE(chart->seriesAt(chart->seriesCount() - 1).count(), 0);
}

// The macro supplies main() with a QApplication, which must exist before a widget is created. The
// moc output is included below because the Q_OBJECT class is defined in a source file and not in a
// header.
QTEST_MAIN(tst_Pointer)
#include "tst_pointer.moc"
