// SPDX-License-Identifier: GPL-3.0-or-later
// "Fermi-Dirac statistics" on the settings page: an input like the others. It starts unticked
// under Advanced mode, is locked while a run is active, goes back to Boltzmann with All Clear
// and "defult", is set by Open, decides the run's statistics and is written by Save As > Data.

#include "core/boltzmann_validity.h"
#include "core/data_file_run.h"
#include "gui/charts/form_probe.h"
#include "gui/files/io_test_support.h"
#include "gui/main_window.h"
#include "gui/settings/impurity_panel.h"
#include "gui/settings/material_panel.h"
#include "gui/settings/window_rows.h"
#include "gui/window_shell.h"
#include "test_helpers.h"
#include "testing/settings_builder.h"
#include "testing/whole_run.h"

#include <QCheckBox>
#include <QTemporaryDir>
#include <QTest>

using namespace quorvane;
using namespace quorvane::test;

namespace {

// Drives a real main window the way a user would: settings are entered, the box is clicked, a menu
// action is triggered, and the outcome is read from the table, the status line or a saved file.
// Expected rows come from running the same settings directly through the core, so no physical
// values are written down here. Each test builds its own window, and the slots ending in _data
// supply the rows their namesakes run on. The order matters: enter settings, then tick, then run,
// then wait for idle before reading results.
constexpr int SweepTimeoutMs = 60000;

QCheckBox *fermiDiracBox(const MainWindow &form)
{
    return control<QCheckBox>(&form, QStringLiteral("Fermi-Dirac statistics"));
}

// Clicks rather than sets the state, so the change takes the user's path. A disabled box ignores
// click(), which the final comparison catches. That comparison returns from this helper alone: the
// calling test is marked failed but runs on.
void tick(QCheckBox *box, bool ticked)
{
    if (box->isChecked() != ticked)
        box->click();
    QCOMPARE(box->isChecked(), ticked);
}

[[nodiscard]] bool waitForIdle(const MainWindow &form)
{
    // Keeps events flowing while it waits and gives false on timeout. It returns at once if the
    // controller is already idle, so call it after the trigger that starts the run.
    return QTest::qWaitFor([&] { return form.runController()->state() == RunState::Idle; },
                           SweepTimeoutMs);
}

// Silicon with 1e20 cm^-3 phosphorus from 100 to 400 K: degenerate, where the two statistics
// part clearly.
DataFileSettings degenerateSilicon()
{
    return withImpurities(siliconSettings("100", "400", "100"), {level("P", "45", "1E20")}, {});
}

// The rows the core's run of `settings` in the given statistics gives.
std::vector<ResultTexts> coreRows(DataFileSettings settings, Statistics statistics)
{
    // The settings are taken by value, so the caller's copy keeps its own statistics.
    settings.models.statistics = statistics;
    // The qualified name is needed: inside this namespace the plain name finds the two-argument
    // function above and lookup stops there.
    return quorvane::test::coreRows(settings);
}

} // namespace

// Lets a test data column carry whole settings, since QTest stores column values by metatype. The
// macro has to stand outside any namespace and before the first use of the type in such a column.
Q_DECLARE_METATYPE(quorvane::DataFileSettings)

class TestStatisticsChoice : public QObject
{
    Q_OBJECT

private slots:
    // Unticked, in the room under Advanced mode: same column, below it.
    void startsUntickedUnderAdvancedMode()
    {
        MainWindow form;
        form.show();
        // isVisible() and the positions compared below mean something once the window is up and
        // laid out.
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QCheckBox *box = fermiDiracBox(form);
        QVERIFY(!box->isChecked());
        QVERIFY(box->isEnabled());
        QVERIFY(box->isVisible());
        QCOMPARE(form.materialPanel().inputs().models.statistics, Statistics::Boltzmann);
        QCheckBox *advanced = control<QCheckBox>(&form, QStringLiteral("Advanced mode"));
        // Both rectangles are mapped to window coordinates, because a widget's own position is
        // relative to its parent and the two boxes need not share one.
        const QRect advancedPlace(advanced->mapTo(&form, QPoint(0, 0)), advanced->size());
        const QRect boxPlace(box->mapTo(&form, QPoint(0, 0)), box->size());
        QCOMPARE(boxPlace.left(), advancedPlace.left());
        // QRect::bottom() is top + height - 1: a box at 10 that is 20 high has its bottom at 29,
        // and one directly below it starts at 30.
        QVERIFY(boxPlace.top() >= advancedPlace.bottom());
        QCOMPARE(box->accessibleDescription(),
                 QStringLiteral("Calculate with Fermi-Dirac statistics"));
    }

    // The run computes in the statistics ticked when it starts, as the core does.
    void runUsesTheTickedStatistics_data()
    {
        QTest::addColumn<bool>("fermiDirac");
        QTest::newRow("unticked: Boltzmann") << false;
        QTest::newRow("ticked: Fermi-Dirac") << true;
    }
    void runUsesTheTickedStatistics()
    {
        QFETCH(bool, fermiDirac);
        // Declared before the window and therefore destroyed after it, so it is still there while
        // the window closes.
        ScriptedDialogs dialogs;
        MainWindow form;
        enter(form, degenerateSilicon());
        // Ticked after enter(), which hands the panel complete settings, statistics included; the
        // click must be the last word.
        tick(fermiDiracBox(form), fermiDirac);
        form.menuActions().run->trigger();
        // No events are processed between the trigger and this check, so the lock has to be in
        // place when trigger() returns.
        QVERIFY(!fermiDiracBox(form)->isEnabled());
        QVERIFY(waitForIdle(form));
        QVERIFY(fermiDiracBox(form)->isEnabled());
        QVERIFY(dialogs.messages.isEmpty());

        const Statistics chosen = fermiDirac ? Statistics::FermiDirac : Statistics::Boltzmann;
        const Statistics other = fermiDirac ? Statistics::Boltzmann : Statistics::FermiDirac;
        const std::vector<ResultTexts> shown = tableTexts(form);
        QCOMPARE(shown, coreRows(degenerateSilicon(), chosen));
        // Shows that the sample can tell the two apart. If both statistics gave the same texts, a
        // run that ignored the box would pass the comparison above.
        QVERIFY(shown != coreRows(degenerateSilicon(), other));

        // The pointer reads the run's last row.
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        showPage(&form, QStringLiteral("Fig,(Temperature dependence)"));
        showChartPage(form, 1);
        stepButton(form, QStringLiteral(">>"))->click();
        // The expected text depends on degenerateSilicon() ending at 400 K, and on index 3 of a
        // row's texts being the Ef value.
        QCOMPARE(readOut(form),
                 QStringLiteral("T: 400[K]        Ef: ") + QString::fromStdString(shown.back()[3])
                     + QStringLiteral("[eV]"));
    }

    // Equal donor and acceptor totals make a Boltzmann run take the intrinsic formula, which
    // leaves the levels out: the status line says so after that run, and after no other.
    void statusNamesTheIntrinsicFormula_data()
    {
        QTest::addColumn<DataFileSettings>("inputs");
        QTest::addColumn<bool>("fermiDirac");
        QTest::addColumn<bool>("named");
        const DataFileSettings silicon = siliconSettings("20", "400", "20");
        const DataFileSettings equal
            = withImpurities(silicon, {level("Sb", "39", "1E16")}, {level("B", "45", "1E16")});
        // No single level matches the acceptor here: 5E15 + 5E15 = 1E16, so the totals have to be
        // summed before they are compared.
        const DataFileSettings splitEqual
            = withImpurities(silicon, {level("Sb", "39", "5E15"), level("P", "45", "5E15")},
                             {level("B", "45", "1E16")});
        QTest::newRow("Boltzmann, Sb 1E16 B 1E16") << equal << false << true;
        QTest::newRow("Boltzmann, Sb 5E15 P 5E15 B 1E16") << splitEqual << false << true;
        QTest::newRow("Fermi-Dirac, Sb 1E16 B 1E16") << equal << true << false;
        QTest::newRow("Boltzmann, Sb 1E16 B 1E15")
            << withImpurities(silicon, {level("Sb", "39", "1E16")}, {level("B", "45", "1E15")})
            << false << false;
        // Both totals are zero and so equal, yet there are no levels to leave out, and no note is
        // expected.
        QTest::newRow("Boltzmann, no levels") << silicon << false << false;
    }
    void statusNamesTheIntrinsicFormula()
    {
        QFETCH(DataFileSettings, inputs);
        QFETCH(bool, fermiDirac);
        QFETCH(bool, named);
        ScriptedDialogs dialogs;
        MainWindow form;
        enter(form, inputs);
        tick(fermiDiracBox(form), fermiDirac);
        form.menuActions().run->trigger();
        QVERIFY(waitForIdle(form));
        QVERIFY(dialogs.messages.isEmpty());
        const QString note = QString::fromStdString(intrinsicFormulaMessage());
        // Looks for the note within the read-out, which may hold other text, and checks absence as
        // strictly as presence.
        QCOMPARE(readOut(form).contains(note), named);
    }

    // Pause and Stop hold the box as every input, in either statistics; the rows so far stay.
    void lockedWhilePausedAndFreeAfterStop_data()
    {
        QTest::addColumn<bool>("fermiDirac");
        QTest::newRow("Boltzmann") << false;
        QTest::newRow("Fermi-Dirac") << true;
    }
    void lockedWhilePausedAndFreeAfterStop()
    {
        QFETCH(bool, fermiDirac);
        ScriptedDialogs dialogs;
        MainWindow form;
        DataFileSettings settings = degenerateSilicon();
        // Long enough to be stopped before its end.
        settings.stepT = "0.0001";
        // The span of 300 K at 0.0001 K a step makes about 3 million temperatures.
        enter(form, settings);
        tick(fermiDiracBox(form), fermiDirac);
        form.menuActions().run->trigger();
        // Waits for the first row, so that Pause meets a run under way and Stop has rows to leave
        // in the table.
        QVERIFY(QTest::qWaitFor([&] { return form.resultsPanel().resultModel().resultCount() > 0; },
                                SweepTimeoutMs));
        form.menuActions().pause->trigger();
        // Compared without waiting: Pause, like Stop below, must have changed the state by the
        // time its trigger returns.
        QCOMPARE(form.runController()->state(), RunState::Paused);
        QVERIFY(!fermiDiracBox(form)->isEnabled());
        QCOMPARE(fermiDiracBox(form)->isChecked(), fermiDirac);
        form.menuActions().stop->trigger();
        QCOMPARE(form.runController()->state(), RunState::Idle);
        QVERIFY(fermiDiracBox(form)->isEnabled());
        QVERIFY(form.resultsPanel().resultModel().resultCount() > 0);
        QVERIFY(dialogs.messages.isEmpty());
    }

    void resetCommandsUntick_data()
    {
        QTest::addColumn<bool>("defaultSetting");
        QTest::newRow("All Clear") << false;
        QTest::newRow("defult") << true;
    }
    void resetCommandsUntick()
    {
        QFETCH(bool, defaultSetting);
        ScriptedDialogs dialogs;
        MainWindow form;
        // The box starts unticked, so without this click a command that did nothing would pass.
        tick(fermiDiracBox(form), true);
        (defaultSetting ? form.menuActions().defaultSetting : form.menuActions().allClear)
            ->trigger();
        QVERIFY(!fermiDiracBox(form)->isChecked());
        QCOMPARE(form.materialPanel().inputs().models.statistics, Statistics::Boltzmann);
        QVERIFY(waitForIdle(form));
    }

    // Open sets the box from the file, whichever way it stood.
    void openSetsTheBoxFromTheFile_data()
    {
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<bool>("tickedBefore");
        QTest::addColumn<bool>("tickedAfter");
        // In each row the box starts opposite to what the file should give, so an Open that leaves
        // it alone fails.
        QTest::newRow("statistics line, box unticked")
            << "written_five_rows_fermi_dirac.txt" << false << true;
        QTest::newRow("no statistics line, box ticked") << "written_five_rows.txt" << true << false;
        QTest::newRow("another text after the end marker, box ticked")
            << "statistics_after_carrier_line.txt" << true << false;
    }
    void openSetsTheBoxFromTheFile()
    {
        QFETCH(QString, fixture);
        QFETCH(bool, tickedBefore);
        QFETCH(bool, tickedAfter);
        ScriptedDialogs dialogs;
        MainWindow form;
        tick(fermiDiracBox(form), tickedBefore);
        // Set before Open is triggered, so that the file dialog finds its scripted answer.
        dialogs.fileNames = {fixturePath(fixture)};
        form.menuActions().open->trigger();
        QVERIFY2(dialogs.messages.isEmpty(), qPrintable(dialogs.messages.join('\n')));
        QCOMPARE(fermiDiracBox(form)->isChecked(), tickedAfter);
        QVERIFY(waitForIdle(form));
    }

    // Save As > Data writes the line for Fermi-Dirac only, and the file opens to the same box.
    void saveWritesTheChoiceAndOpenReadsItBack_data()
    {
        QTest::addColumn<bool>("fermiDirac");
        QTest::addColumn<QByteArray>("afterEndMarker");
        // The bytes are matched as one run, which fixes the order (end marker, statistics,
        // carrier) and the CR LF line ends.
        QTest::newRow("Fermi-Dirac: the statistics line")
            << true
            << QByteArray("-----------Data end-----------\r\nStatistics: Fermi-Dirac\r\n"
                          "Majority Carrier: electron\r\n");
        QTest::newRow("Boltzmann: the carrier line as ever")
            << false
            << QByteArray("-----------Data end-----------\r\nMajority Carrier: electron\r\n");
    }
    void saveWritesTheChoiceAndOpenReadsItBack()
    {
        QFETCH(bool, fermiDirac);
        QFETCH(QByteArray, afterEndMarker);
        ScriptedDialogs dialogs;
        // Removes itself and the saved file when the test ends, after the windows declared later
        // are gone.
        QTemporaryDir folder;
        const QString fileName = folder.filePath(QStringLiteral("saved.txt"));
        {
            // This window lives in its own block and is destroyed before the file is read, so the
            // second window can learn the choice from the file alone.
            MainWindow form;
            enter(form, degenerateSilicon());
            tick(fermiDiracBox(form), fermiDirac);
            form.menuActions().run->trigger();
            QVERIFY(waitForIdle(form));
            dialogs.fileNames = {fileName};
            form.menuActions().saveData->trigger();
            // Without this wait the file could be read before it is completely written.
            waitForSaveToEnd(form);
        }
        const QByteArray bytes = fileBytes(fileName);
        QVERIFY(bytes.contains(afterEndMarker));
        // Counts over the whole file, so a second statistics line, or one in a Boltzmann file away
        // from the end marker, also fails.
        QCOMPARE(bytes.count("Statistics"), fermiDirac ? 1 : 0);

        MainWindow reopened;
        // Starts from the opposite state, so that Open has to change the box in both rows.
        tick(fermiDiracBox(reopened), !fermiDirac);
        dialogs.fileNames = {fileName};
        reopened.menuActions().open->trigger();
        QCOMPARE(fermiDiracBox(reopened)->isChecked(), fermiDirac);
        QVERIFY(waitForIdle(reopened));
        QVERIFY2(dialogs.messages.isEmpty(), qPrintable(dialogs.messages.join('\n')));
    }
};

QTEST_MAIN(TestStatisticsChoice)
#include "tst_statistics_choice.moc"
