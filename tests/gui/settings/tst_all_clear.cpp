// SPDX-License-Identifier: GPL-3.0-or-later
// All Clear: what it resets, in which order its click handlers run, and what it leaves.
#include "core/failing_thread_starter.h"
#include "gui/charts/form_probe.h"
#include "gui/files/io_test_support.h"
#include "gui/results/result_table.h"
#include "gui/settings/input_model_support.h"
#include "gui/window_shell.h"

#include <QAction>
#include <QCheckBox>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTableView>

#include <optional>

using namespace quorvane;
using namespace quorvane::test;

namespace {

// The titles expected in row 0 of the data table, compared as a whole row, so their order counts
// as well as their wording.
const QStringList resultHeader {"Temperature[K]", "Density of free electrons[cm^-3]",
                                "Density of free holes[cm^-3]", "Fermi energy level[eV]",
                                "Energy bandgap[eV]"};

} // namespace

// Each test triggers the menu's All Clear action and compares the window with what it held before.
// The tests start either from the loaded window of loadWindow() or from one nearly as it opens.
// QObject has to stay the first base class, as moc requires.
class TestAllClear : public QObject, public SettingsWindowFixture
{
    Q_OBJECT

private slots:
    // Qt Test calls init() and cleanup() by name around each test function and each data row, so
    // every case gets a window of its own and none sees what another left behind.
    void init();
    void cleanup();

    void resetsLoadedWindow();
    void leavesWhatItDoesNotOwn();
    void runsClickHandlersOfChangedStates();
    void rightAfterStartOnlyAcceptorTextChanges();
    // Qt Test pairs this with dataTable() by its name and runs that test once per row added here.
    void dataTable_data();
    void dataTable();
    void acceptorAddedAfterwardsIsStoredAsAccepter();

private:
    // These helpers stay out of the private slots, since Qt Test would run them there as tests.
    void loadWindow();
    void fillDataTable(int results);
    bool resultRowsEmpty() const;
};

void TestAllClear::init()
{
    openWindow();
}

void TestAllClear::cleanup()
{
    closeWindow();
}

// A finished sweep of `results` rows, each at its own temperature.
void TestAllClear::fillDataTable(int results)
{
    std::vector<ResultRow> rows;
    // Counting from 1 makes the temperature equal to the table row that the result lands in, below
    // the header in row 0.
    for (int row = 1; row <= results; ++row)
        rows.push_back({double(row), 1e16, 1e4, 1.0, 1.1});
    showResults(*form, rows);
    QCOMPARE(form->resultsPanel().resultModel().nextResultRow(), results + 1);
    // The row count includes the header and does not go below 20: 7 results need 8 rows and get
    // 20, 19 results fill the 20 exactly, and 30 results make it 31.
    QCOMPARE(form->resultsPanel().resultModel().tableRowCount(), std::max(20, results + 1));
}

// True when every row under the data table's header is empty.
bool TestAllClear::resultRowsEmpty() const
{
    // Starts at 1 because row 0 holds the titles, which remain after a clearing.
    for (int row = 1; row < form->resultsPanel().resultModel().tableRowCount(); ++row) {
        if (tableRow(*form, row) != QStringList(ResultColumnCount, QString()))
            return false;
    }
    return true;
}

// A window after choosing Si, adding impurities, a finished calculation and some viewing.
void TestAllClear::loadWindow()
{
    // The material has to be chosen first: until then the donor list is empty, and picking Sb from
    // it would fail.
    QVERIFY(pick(ui->materialSelector, QStringLiteral("Si")));
    QVERIFY(pick(ui->donorSelector, QStringLiteral("Sb")));
    typeOver(ui->donorDensityEdit, QStringLiteral("1E16"));
    ui->addDonorButton->click();
    // These two are typed as text instead of being picked from the list, and their energy is typed
    // along with them; for Sb above only the density is entered.
    for (const char *element : {"P", "As"}) {
        typeOver(ui->donorSelector, QString::fromLatin1(element));
        typeOver(ui->donorEnergyEdit, QStringLiteral("50"));
        typeOver(ui->donorDensityEdit, QStringLiteral("1E15"));
        ui->addDonorButton->click();
    }
    QVERIFY(pick(ui->acceptorSelector, QStringLiteral("B")));
    typeOver(ui->acceptorDensityEdit, QStringLiteral("1E10"));
    ui->addAcceptorButton->click();
    // Sb, P and As make three donor levels, B the single acceptor level. This shows that every
    // click on an add button was accepted.
    QCOMPARE(form->donorPanel().levelCount(), 3);
    QCOMPARE(form->acceptorPanel().levelCount(), 1);
    // Chosen and typed but not added, so the donor boxes still hold an entry and a density when
    // the clearing comes. This choice is also the list position that leavesWhatItDoesNotOwn()
    // expects to find kept.
    QVERIFY(pick(ui->donorSelector, QStringLiteral("Bi")));
    typeOver(ui->donorDensityEdit, QStringLiteral("7"));
    // Switched on so that the clearing has a check box to reset and a constants panel to hide.
    form->materialPanel().setAdvancedMode(true);
    // All three differ from the 10, 1000 and 10 that the clearing has to bring back, so a box it
    // missed would show.
    typeOver(ui->startTemperatureEdit, QStringLiteral("20"));
    typeOver(ui->endTemperatureEdit, QStringLiteral("500"));
    typeOver(ui->stepTemperatureEdit, QStringLiteral("5"));
    // A finished calculation of these inputs, saved; then the table holds other results.
    form->menuActions().run->trigger();
    // The wait keeps the event loop running, so the calculation can report back to the window, and
    // gives up after 60 seconds.
    QTRY_COMPARE_WITH_TIMEOUT(form->runController()->state(), RunState::Idle, 60000);
    // The save menu must be enabled here, or finding it disabled after the clearing would prove
    // nothing.
    QVERIFY(form->menuActions().saveAsMenu->isEnabled());
    {
        // The scripted dialogs live only for this block, as long as the save needs them.
        ScriptedDialogs files;
        saveDataInPassing(*form, files, QStringLiteral("run.txt"));
    }
    // Makes the fixture's recorder the installed dialogs again, so that message boxes from here on
    // are recorded. It has to follow the block above, when the scripted dialogs are gone.
    Dialogs::install(dialogs.get());

    // 30 results take 31 rows, more than the 20 of an empty table, so the clearing has to shrink
    // the table as well as empty it.
    fillDataTable(30);
    for (Chart *chart : {&form->chartPanel().carrierChart(), &form->chartPanel().fermiChart(),
                         &form->chartPanel().bandgapChart()}) {
        for (int position = 0; position < chart->seriesCount(); ++position) {
            // Gives every series points of its own, including any that the calculation left empty,
            // so that a count of 0 afterwards says something about each of them.
            chart->seriesAt(position).setPoints({{10, 1e10}, {20, 2e10}});
        }
    }
    form->resultsPanel().setConductionTexts({"Electron", "Hole", "n-type"});

    // The electron box and the two radio buttons go to the opposite of what the clearing restores.
    // Point and Line go to the opposite of their state in a new window, so a clearing that wrongly
    // reset them would be noticed.
    setChecked(checkBox(*form, "electron"), false);
    setChecked(radioButton(*form, "Scale Linear"), true);
    setChecked(radioButton(*form, "Temperature Linear"), true);
    setChecked(checkBox(*form, "Point"), true);
    setChecked(checkBox(*form, "Line"), false);
    // The pointer on p at index 4.
    clickPoint(*form, QStringLiteral("linearHoleLine"), 4);
    QCOMPARE(form->chartPanel().pointerIndex(), 4);
    QCOMPARE(form->chartPanel().pointerQuantity(), PointerQuantity::Hole);
    // With the Data page in front and chart page 2 chosen, a jump back to a first page would be
    // seen. The chart page also decides which chart's series runsClickHandlersOfChangedStates()
    // looks at.
    showPage(form.get(), QStringLiteral("Data"));
    showChartPage(*form, 2);
    // Written directly into the status bar after the run. The bar's 70 does not agree with the
    // text's 100%, so finding both again shows that neither was recomputed from the other.
    calculationProgress(form.get())->setValue(70);
    statusMessage(form.get())->setText(QStringLiteral("Complete"));
    progressPercentage(form.get())->setText(QStringLiteral("100%"));
}

// Goes through everything the clearing must put back: selectors, check boxes, menu, tables, series
// and edit boxes. loadWindow() has moved nearly all of it away from the expected state beforehand.
void TestAllClear::resetsLoadedWindow()
{
    loadWindow();

    form->menuActions().allClear->trigger();

    QCOMPARE(ui->donorSelector->currentText(), QStringLiteral("Donor"));
    // The selector reads "Accepter" while the header of the acceptor table reads "Acceptor". The
    // comparisons are exact, so the two spellings must not be made alike here.
    QCOMPARE(ui->acceptorSelector->currentText(), QStringLiteral("Accepter"));
    QCOMPARE(ui->materialSelector->currentText(), QStringLiteral("Materials"));
    // The lists keep their entries. Only the text in the box is replaced, by a word that need not
    // be one of them.
    QCOMPARE(listOf(ui->donorSelector).size(), 9);
    QCOMPARE(listOf(ui->acceptorSelector).size(), 9);
    QCOMPARE(listOf(ui->materialSelector), (QStringList {"Si", "Ge", "GaAs", "Original"}));
    QVERIFY(checkBox(*form, "electron")->isChecked());
    QVERIFY(checkBox(*form, "hole")->isChecked());
    QVERIFY(!ui->advancedModeCheck->isChecked());
    QVERIFY(ui->materialConstantsPanel->isHidden());
    QVERIFY(!form->menuActions().saveAsMenu->isEnabled());
    QVERIFY(radioButton(*form, "Scale Semilog")->isChecked());
    QVERIFY(radioButton(*form, "Temperature Inverse")->isChecked());

    QCOMPARE(form->donorPanel().levelCount(), 0);
    QCOMPARE(form->acceptorPanel().levelCount(), 0);
    for (QTableView *table : {ui->donorTable, ui->acceptorTable}) {
        // The header and four empty rows, the same as in a window where no impurity was ever
        // added.
        QCOMPARE(tableRowCount(table), 5);
        QVERIFY(dataRowsEmpty(table));
    }
    QCOMPARE(rowOf(ui->donorTable, 0), (QStringList {"Donor", "⊿Ed[meV]", "Nd[cm^-3]"}));
    QCOMPARE(rowOf(ui->acceptorTable, 0), (QStringList {"Acceptor", "⊿Ea[meV]", "Na[cm^-3]"}));
    QCOMPARE(form->resultsPanel().resultModel().tableRowCount(), 20);
    QVERIFY(resultRowsEmpty());
    QCOMPARE(tableRow(*form, 0), resultHeader);
    QCOMPARE(form->resultsPanel().resultModel().nextResultRow(), 1);

    // Runs on across the three charts instead of starting again for each, so its final value is
    // the number of series checked. Within this function the name hides the series() helper.
    int series = 0;
    for (Chart *chart : {&form->chartPanel().carrierChart(), &form->chartPanel().fermiChart(),
                         &form->chartPanel().bandgapChart()}) {
        for (int position = 0; position < chart->seriesCount(); ++position, ++series)
            QCOMPARE(chart->seriesAt(position).count(), 0);
    }
    // The nineteen of the results, the measured points' eight (filled and hollow) and the four
    // lines of activation energies.
    QCOMPARE(series, 31);

    // The constants are checked by their text although their panel is hidden by now: hiding a box
    // does not empty it.
    for (QLineEdit *edit :
         {ui->donorEnergyEdit, ui->donorDensityEdit, ui->acceptorEnergyEdit,
          ui->acceptorDensityEdit, ui->bandgapAtZeroEdit, ui->alphaEdit, ui->betaEdit,
          control<QLineEdit>(form.get(), QStringLiteral("Majority Carrier")),
          control<QLineEdit>(form.get(), QStringLiteral("Minority Carrier")),
          control<QLineEdit>(form.get(), QStringLiteral("Type")), ui->conductionMinimaEdit,
          ui->electronMassEdit, ui->holeMassEdit})
        QCOMPARE(edit->text(), QString());
    // The temperatures go back to default values, not to empty boxes; loadWindow() had typed 20,
    // 500 and 5.
    QCOMPARE(ui->startTemperatureEdit->text(), QStringLiteral("10"));
    QCOMPARE(ui->endTemperatureEdit->text(), QStringLiteral("1000"));
    QCOMPARE(ui->stepTemperatureEdit->text(), QStringLiteral("10"));
}

// The counterpart of resetsLoadedWindow(): the same loaded window, but checked for what has to
// come through the clearing unchanged.
void TestAllClear::leavesWhatItDoesNotOwn()
{
    loadWindow();
    // The "Inverse" handler empties the first status panel itself; keep it out of the way.
    setChecked(radioButton(*form, "Temperature Inverse"), true);
    // Has to come after the switch to Inverse, which empties this text. With that button already
    // chosen, the clearing finds nothing to change there and its handler does not run a second
    // time.
    statusMessage(form.get())->setText(QStringLiteral("Complete"));

    form->menuActions().allClear->trigger();

    QVERIFY(checkBox(*form, "Point")->isChecked());
    QVERIFY(!checkBox(*form, "Line")->isChecked());
    QCOMPARE(currentPage(form.get()), page(form.get(), QStringLiteral("Data")));
    QCOMPARE(chartPages(*form)->currentIndex(), 2);
    QCOMPARE(calculationProgress(form.get())->value(), 70);
    QCOMPARE(statusMessage(form.get())->text(), QStringLiteral("Complete"));
    QCOMPARE(progressPercentage(form.get())->text(), QStringLiteral("100%"));
    // The pointer keeps its index and quantity even though the clearing empties the series it was
    // placed on.
    QCOMPARE(form->chartPanel().pointerIndex(), 4);
    QCOMPARE(form->chartPanel().pointerQuantity(), PointerQuantity::Hole);
    // The other menu items stay as the idle window has them.
    for (QAction *offered :
         {form->menuActions().open, form->menuActions().allClear, form->menuActions().run,
          form->menuActions().defaultSetting, form->menuActions().exit})
        QVERIFY(offered->isEnabled());
    for (QAction *notOffered :
         {form->menuActions().pause, form->menuActions().stop, form->menuActions().restart})
        QVERIFY(!notOffered->isEnabled());
    // The selected element entries stay as they were, only the texts change.
    QCOMPARE(ui->donorSelector->currentIndex(), 4);
    // B was picked at position 0, and that position is still current although the box now reads
    // "Accepter".
    QCOMPARE(ui->acceptorSelector->currentIndex(), 0);
}

// Each box or button the clearing changes shows what its click would: the constants go,
// the carrier axis is logarithmic again, the temperature axes read 1000/K and the chart in
// view shows its 1000/K series.
void TestAllClear::runsClickHandlersOfChangedStates()
{
    // Leaves the constants shown, the carrier scale and the temperature axis linear, and chart
    // page 2 in view, so each check below needs a handler to have run.
    loadWindow();

    form->menuActions().allClear->trigger();

    QVERIFY(ui->materialConstantsPanel->isHidden());
    QVERIFY(form->chartPanel().carrierChart().leftAxisLogarithmic());
    for (const Chart *chart : form->chartPanel().charts())
        QCOMPARE(chart->bottomAxisTitle(), QStringLiteral("Temperature[1000/K]"));
    // Both series belong to the chart in view; changing to 1000/K has to activate one and
    // deactivate the other.
    QVERIFY(series(*form, QStringLiteral("inverseBandgapPoints")).isActive());
    QVERIFY(!series(*form, QStringLiteral("linearBandgapPoints")).isActive());
}

// Nothing the clearing leaves as it was runs a handler: the carrier axis, the temperature
// axes and the series keep what they show, however unlike their boxes that is.
void TestAllClear::rightAfterStartOnlyAcceptorTextChanges()
{
    // The chart is changed directly, behind the back of its boxes and buttons, which already stand
    // as the clearing wants them. A handler that ran all the same would overwrite these settings
    // and give itself away.
    Chart &carriers = form->chartPanel().carrierChart();
    carriers.setLeftAxisLogarithmic(false);
    // A title that stands for neither temperature scale, so that any handler writing a title would
    // replace it.
    carriers.setBottomAxisTitle(QStringLiteral("untouched"));
    series(*form, QStringLiteral("inverseElectronLine")).setActive(false);

    form->menuActions().allClear->trigger();

    QVERIFY(!carriers.leftAxisLogarithmic());
    QCOMPARE(carriers.bottomAxisTitle(), QStringLiteral("untouched"));
    QVERIFY(!series(*form, QStringLiteral("inverseElectronLine")).isActive());
    QCOMPARE(ui->acceptorSelector->currentText(), QStringLiteral("Accepter"));
    QCOMPARE(ui->donorSelector->currentText(), QStringLiteral("Donor"));
    QCOMPARE(ui->materialSelector->currentText(), QStringLiteral("Materials"));
    // No material was chosen, so there are no elements to list. After choosing Si the same list
    // keeps its 9 entries through a clearing.
    QVERIFY(listOf(ui->donorSelector).isEmpty());
    QCOMPARE(form->resultsPanel().resultModel().tableRowCount(), 20);
    QCOMPARE(tableRow(*form, 0), resultHeader);
    QCOMPARE(tableRowCount(ui->donorTable), 5);
    QCOMPARE(ui->startTemperatureEdit->text(), QStringLiteral("10"));
    // Line checked and Point unchecked is how a window opens, the reverse of what loadWindow()
    // sets.
    QVERIFY(checkBox(*form, "Line")->isChecked());
    QVERIFY(!checkBox(*form, "Point")->isChecked());
    QVERIFY(!form->menuActions().saveAsMenu->isEnabled());
}

// However many results there were, none is left, the table is back at its 20 rows and the
// next result goes to row 1.
void TestAllClear::dataTable_data()
{
    QTest::addColumn<int>("results");
    QTest::addColumn<bool>("releasingThreadRefused");

    // The smaller counts lie around the table's minimum of 20 rows: nothing to remove, room to
    // spare, an exact fit, and a table that has grown and must shrink.
    QTest::newRow("no results") << 0 << false;
    QTest::newRow("7 results") << 7 << false;
    QTest::newRow("19 results fill 20 rows") << 19 << false;
    QTest::newRow("30 results in 31 rows") << 30 << false;
    // Before any row starts the releasing thread: once it runs, nothing refuses it again.
    QTest::newRow("900000 results, releasing thread refused") << 900000 << true;
    // A large table again, this time with no thread start refused.
    QTest::newRow("200000 results") << 200000 << false;
}

void TestAllClear::dataTable()
{
    QFETCH(int, results);
    QFETCH(bool, releasingThreadRefused);
    // The table is filled before the starter below exists, so a refusal can only strike during the
    // clearing.
    fillDataTable(results);

    {
        // Optional, because only one data row wants a refusal; the others clear with no such
        // starter in place. The block ends its life before the results are checked.
        std::optional<FailingThreadStarter> starter;
        if (releasingThreadRefused)
            starter.emplace(1, FailingThreadStarter::Failure::Refused);
        form->menuActions().allClear->trigger();
    }

    // The model counts its header and the view does not, hence 20 here and 19 in the next check.
    // The outcome has to be the same whether or not the thread could be started.
    QCOMPARE(form->resultsPanel().resultModel().tableRowCount(), 20);
    // The view's rows, under the header row, follow the model's.
    QCOMPARE(control<QTableView>(form.get(), QStringLiteral("Results"))->verticalHeader()->count(),
             19);
    QCOMPARE(form->resultsPanel().resultModel().resultCount(), 0);
    QCOMPARE(tableRow(*form, 0), resultHeader);
    QVERIFY(resultRowsEmpty());
    QCOMPARE(form->resultsPanel().resultModel().nextResultRow(), 1);
}

// After a clearing the element box holds a placeholder text and no chosen element. Adding a level
// then stores that text as it stands, in the spelling the box shows.
void TestAllClear::acceptorAddedAfterwardsIsStoredAsAccepter()
{
    QVERIFY(pick(ui->materialSelector, QStringLiteral("Si")));
    form->menuActions().allClear->trigger();
    // Only the energy and the density are typed; the element box is left as the clearing set it,
    // since its text is what this test is about.
    typeOver(ui->acceptorEnergyEdit, QStringLiteral("45"));
    typeOver(ui->acceptorDensityEdit, QStringLiteral("1E10"));

    ui->addAcceptorButton->click();

    // Row 1 is the first below the header, so the new level starts the emptied table afresh.
    QCOMPARE(rowOf(ui->acceptorTable, 1), (QStringList {"Accepter", "45", "1E10"}));
}

// The tests show a real window, so they need the QApplication that this macro creates. The
// generated moc code is included after it because the Q_OBJECT class is defined in this source
// file.
QTEST_MAIN(TestAllClear)
#include "tst_all_clear.moc"
