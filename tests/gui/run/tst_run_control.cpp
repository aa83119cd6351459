// SPDX-License-Identifier: GPL-3.0-or-later
// The Run command and run control on a real window: the checks, the sweep's rows compared
// with the core's, Pause, Restart and Stop, and a window closed mid-sweep.

#include "core/data_file_run.h"
#include "core/failing_thread_starter.h"
#include "core/number_parse.h"
#include "core/slow_rows.h"
#include "gui/charts/form_probe.h"
#include "gui/main_window.h"
#include "gui/results/result_table.h"
#include "gui/run/sweep_worker.h"
#include "gui/settings/input_model_support.h"
#include "gui/settings/settings_controls.h"
#include "gui/window_shell.h"
#include "testing/whole_run.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QProgressBar>
#include <QTest>

using namespace quorvane;
using namespace quorvane::test;
using quorvane::test::FailingThreadStarter;
using quorvane::test::pickAt;
using quorvane::test::RecordingDialogs;
using quorvane::test::settingsOf;
using quorvane::test::showResults;
using quorvane::test::tableRow;
using quorvane::test::textsOf;
using quorvane::test::typeOver;

namespace {

constexpr int SweepTimeoutMs = 60000;

// A result an earlier run left in the table.
const ResultRow keptResult {123.5, 1e16, 1e4, 1.0, 1.1};

struct Inputs
{
    QString start = "300";
    QString end = "400";
    QString step = "10";
    QStringList material {"1.17", "4.73", "636", "6", "0.33", "0.55"};
    QList<QStringList> donors {{"P", "45", "1E16"}};
    QList<QStringList> acceptors;
};

std::vector<ImpurityLevel> levelsOf(const QList<QStringList> &rows)
{
    std::vector<ImpurityLevel> levels;
    for (const QStringList &texts : rows)
        levels.push_back(
            {texts.at(0).toStdString(), texts.at(1).toStdString(), texts.at(2).toStdString()});
    return levels;
}

void enter(MainWindow &form, const Inputs &inputs)
{
    typeOver(settingsOf(form).startTemperatureEdit, inputs.start);
    typeOver(settingsOf(form).endTemperatureEdit, inputs.end);
    typeOver(settingsOf(form).stepTemperatureEdit, inputs.step);
    QLineEdit *material[]
        = {settingsOf(form).bandgapAtZeroEdit, settingsOf(form).alphaEdit,
           settingsOf(form).betaEdit,          settingsOf(form).conductionMinimaEdit,
           settingsOf(form).electronMassEdit,  settingsOf(form).holeMassEdit};
    for (int i = 0; i < 6; ++i)
        typeOver(material[i], inputs.material.at(i));
    form.donorPanel().setLevels(levelsOf(inputs.donors));
    form.acceptorPanel().setLevels(levelsOf(inputs.acceptors));
}

// What the batch tool computes for the same inputs: the reference for every table row.
std::vector<ResultTexts> expectedRows(const Inputs &inputs)
{
    DataFileSettings settings;
    settings.startT = inputs.start.toStdString();
    settings.endT = inputs.end.toStdString();
    settings.stepT = inputs.step.toStdString();
    std::string *material[] = {&settings.eg0, &settings.alphaE4,  &settings.beta,
                               &settings.mc,  &settings.mdeRatio, &settings.mdhRatio};
    for (int i = 0; i < 6; ++i)
        *material[i] = inputs.material.at(i).toStdString();
    for (const QStringList &donor : inputs.donors)
        settings.donors.push_back(
            {donor[0].toStdString(), donor[1].toStdString(), donor[2].toStdString()});
    for (const QStringList &acceptor : inputs.acceptors)
        settings.acceptors.push_back(
            {acceptor[0].toStdString(), acceptor[1].toStdString(), acceptor[2].toStdString()});
    return std::get<DataFileContent>(runDataFileSettings(settings)).resultRows;
}

// The core's rows for `inputs` cut after the temperature of the table's last filled row: the
// reference for a sweep that was stopped there.
std::vector<ResultTexts> expectedRowsSoFar(const MainWindow &form, Inputs inputs)
{
    const int landed = form.resultsPanel().resultModel().nextResultRow() - 1;
    if (landed < 1)
        return {};
    // Half a step past the last landed temperature, so the accumulated sweep ends on that row.
    const double lastT = parseNumber(form.resultsPanel()
                                         .resultModel()
                                         .cellText(ResultColumn::Temperature, landed)
                                         .toStdString());
    inputs.end = QString::number(lastT + inputs.step.toDouble() / 2, 'g', 17);
    return expectedRows(inputs);
}

// The first `rows` table rows equal the reference, in order: nothing lost or repeated.
bool tableMatches(const MainWindow &form, const std::vector<ResultTexts> &expected, int rows)
{
    for (int row = 1; row <= rows; ++row) {
        if (tableRow(form, row) != textsOf(expected.at(size_t(row - 1)))) {
            qWarning() << "row" << row << tableRow(form, row) << textsOf(expected[row - 1]);
            return false;
        }
    }
    return true;
}

QString runMenuState(const MainWindow &form)
{
    return QString("%1%2%3%4")
        .arg(form.menuActions().run->isEnabled())
        .arg(form.menuActions().pause->isEnabled())
        .arg(form.menuActions().stop->isEnabled())
        .arg(form.menuActions().restart->isEnabled());
}

const QString Idle = "1000";
const QString Running = "0110";
const QString Paused = "0011";

// A sweep long enough to still be running when a test acts on it.
Inputs longSweep()
{
    Inputs inputs;
    inputs.start = "10";
    inputs.end = "1000";
    inputs.step = "0.001";
    for (int i = 0; i < 40; ++i)
        inputs.donors.append({"D" + QString::number(i), QString::number(30 + i), "1E15"});
    return inputs;
}

// The same sweep with one donor: rows are solved far faster than the window shows them.
Inputs longFastSweep()
{
    Inputs inputs;
    inputs.start = "10";
    inputs.end = "1000";
    inputs.step = "0.001";
    return inputs;
}

// Handles every event already posted, the worker's included, without waiting for new ones.
void drainEvents()
{
    for (int round = 0; round < 10; ++round)
        QCoreApplication::processEvents();
}

} // namespace

class TestRunControl : public QObject
{
    Q_OBJECT

private slots:
    void checksStopTheRun_data();
    void checksStopTheRun();
    void notANumberChangesNothing_data();
    void notANumberChangesNothing();
    void sweepMatchesTheCore_data();
    void sweepMatchesTheCore();
    void pauseThenStopAddsNothing();
    void repeatedPausesLandNothingAndLoseNothing();
    void pauseThenRestartLosesNothing();
    void stopWhileRunningEndsTheRun();
    void stopLandsNoFurtherRow_data();
    void stopLandsNoFurtherRow();
    void workerFailureEndsTheRunWithAMessage_data();
    void workerFailureEndsTheRunWithAMessage();
    void runAfterStopHoldsOnlyNewRows();
    void closingDuringASweep();
    void defultFromOriginal();
};

void TestRunControl::checksStopTheRun_data()
{
    QTest::addColumn<int>("field"); // -1 start, -2 end, -3 step, 0..5 material constants
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("advancedMode");
    QTest::newRow("start 0") << -1 << "0"
                             << "Please input the number of start temperature" << false;
    QTest::newRow("end below start") << -2 << "200"
                                     << "Please input low temperature to high temperature" << false;
    QTest::newRow("step -1") << -3 << "-1"
                             << "The number of increase step temperature error" << false;
    QTest::newRow("Eg0 empty") << 0 << ""
                               << "Please input the number of Eg(0)" << true;
    QTest::newRow("mdh empty") << 5 << ""
                               << "Please input the number of mdh/m0" << true;
}

void TestRunControl::checksStopTheRun()
{
    QFETCH(int, field);
    QFETCH(QString, text);
    QFETCH(QString, message);
    QFETCH(bool, advancedMode);

    RecordingDialogs dialogs;
    MainWindow form;
    Inputs inputs;
    if (field == -1)
        inputs.start = text;
    else if (field == -2)
        inputs.end = text;
    else if (field == -3)
        inputs.step = text;
    else
        inputs.material[field] = text;
    enter(form, inputs);
    showResults(form, {keptResult});

    form.menuActions().run->trigger();

    QCOMPARE(dialogs.messages.size(), 1);
    QCOMPARE(dialogs.messages[0].text, message);
    QCOMPARE(dialogs.messages[0].caption, QString("Error"));
    QCOMPARE(settingsOf(form).advancedModeCheck->isChecked(), advancedMode);
    QCOMPARE(settingsOf(form).materialConstantsPanel->isVisibleTo(&form), advancedMode);
    QCOMPARE(form.runController()->state(), RunState::Idle);
    QCOMPARE(runMenuState(form), Idle);
    QCOMPARE(form.resultsPanel().resultModel().cellText(ResultColumn::Temperature, 1),
             QString("123.5"));
    QCOMPARE(form.resultsPanel().resultModel().nextResultRow(), 2);
}

void TestRunControl::notANumberChangesNothing_data()
{
    QTest::addColumn<bool>("inImpurity");
    QTest::newRow("start temperature letters") << false;
    QTest::newRow("donor density letters") << true;
}

void TestRunControl::notANumberChangesNothing()
{
    QFETCH(bool, inImpurity);
    RecordingDialogs dialogs;
    MainWindow form;
    Inputs inputs;
    if (inImpurity)
        inputs.donors = {{"P", "45", "1E16abc"}};
    else
        inputs.start = "abc";
    enter(form, inputs);
    showResults(form, {keptResult});
    series(form, "linearElectronLine").setPoints({{1, 1}});

    form.menuActions().run->trigger();
    // The conversion error leaves the command, whose own checks say nothing: the window shows
    // it once, as it shows any error that escapes a command.
    const std::string notANumber = inImpurity ? "1E16abc" : "abc";
    QCOMPARE(dialogs.messages.size(), 1);
    QCOMPARE(dialogs.messages[0].text, QString::fromUtf8(ConversionError(notANumber).what()));
    QCOMPARE(dialogs.messages[0].caption, errorCaption());
    QCOMPARE(form.runController()->state(), RunState::Idle);
    QCOMPARE(runMenuState(form), Idle);
    QCOMPARE(form.resultsPanel().resultModel().cellText(ResultColumn::Temperature, 1),
             QString("123.5"));
    QCOMPARE(form.resultsPanel().resultModel().nextResultRow(), 2);
    QCOMPARE(series(form, "linearElectronLine").count(), 1);
}

void TestRunControl::sweepMatchesTheCore_data()
{
    QTest::addColumn<QString>("end");
    QTest::addColumn<bool>("intrinsic");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("rowCount");
    QTest::newRow("19 rows keep 20") << "480" << false << 19 << 20;
    QTest::newRow("30 rows end at 31") << "590" << false << 30 << 31;
    QTest::newRow("30 rows intrinsic") << "590" << true << 30 << 31;
}

void TestRunControl::sweepMatchesTheCore()
{
    QFETCH(QString, end);
    QFETCH(bool, intrinsic);
    QFETCH(int, rows);
    QFETCH(int, rowCount);

    RecordingDialogs dialogs;
    MainWindow form;
    // An earlier, longer result must be gone before the first new row arrives.
    showResults(form, std::vector<ResultRow>(149, keptResult));
    QCOMPARE(form.resultsPanel().resultModel().tableRowCount(), 150);
    Inputs inputs;
    inputs.end = end;
    if (intrinsic)
        inputs.donors.clear();
    enter(form, inputs);

    form.menuActions().run->trigger();
    QCOMPARE(runMenuState(form), Running);
    QCOMPARE(control<QLineEdit>(&form, QStringLiteral("Type"))->text(),
             intrinsic ? QString("Intrinsic") : QString("n-type"));
    QTRY_COMPARE_WITH_TIMEOUT(form.runController()->state(), RunState::Idle, SweepTimeoutMs);

    QCOMPARE(runMenuState(form), Idle);
    QCOMPARE(form.resultsPanel().resultModel().nextResultRow(), rows + 1);
    QCOMPARE(form.resultsPanel().resultModel().tableRowCount(), rowCount);
    QVERIFY(tableMatches(form, expectedRows(inputs), rows));
    QCOMPARE(form.resultsPanel().resultModel().cellText(ResultColumn::Temperature,
                                                        rows + 1 < rowCount ? rows + 1 : 0),
             rows + 1 < rowCount ? QString() : QString("Temperature[K]"));
    QCOMPARE(progressPercentage(&form)->text(), QString("Complete"));
    QCOMPARE(statusMessage(&form)->text(), QString());
    QVERIFY(form.menuActions().saveAsMenu->isEnabled());
    QCOMPARE(calculationProgress(&form)->value(), 0);

    // Every data series of the temperature axis in view (1000/T at first) holds one point per
    // row, with the row's full-precision values; the other axis's series hold none.
    const auto pointCounts = [&form](const QString &axis) {
        QList<int> counts;
        for (const char *quantity :
             {"ElectronLine", "HoleLine", "FermiLine", "BandgapLine", "ElectronPoints",
              "HolePoints", "FermiPoints", "BandgapPoints"})
            counts << series(form, axis + QLatin1String(quantity)).count();
        return counts;
    };
    QCOMPARE(pointCounts("inverse"), QList<int>(8, rows));
    QCOMPARE(pointCounts("linear"), QList<int>(8, 0));
    QCOMPARE(series(form, "carrierMarker").count(), 0);
    const double firstT = inputs.start.toDouble();
    QCOMPARE(series(form, "inverseElectronLine").xAt(rows - 1), 1000 / firstT);
    const double firstDensity = series(form, "inverseElectronLine").yAt(rows - 1);
    QVERIFY(qAbs(firstDensity / parseNumber(tableRow(form, 1)[1].toStdString()) - 1) < 1e-9);

    // The linear axis takes the points over, the same values at x = T.
    setChecked(radioButton(form, "Temperature Linear"), true);
    QCOMPARE(pointCounts("linear"), QList<int>(8, rows));
    QCOMPARE(pointCounts("inverse"), QList<int>(8, 0));
    QCOMPARE(series(form, "linearElectronLine").xAt(0), firstT);
    QCOMPARE(series(form, "linearElectronLine").xAt(rows - 1),
             form.resultsPanel().resultModel().row(rows - 1).T);
    QCOMPARE(series(form, "linearElectronLine").yAt(0), firstDensity);
}

void TestRunControl::pauseThenStopAddsNothing()
{
    RecordingDialogs dialogs;
    MainWindow form;
    enter(form, longSweep());
    form.menuActions().run->trigger();
    form.menuActions().pause->trigger(); // before any step has landed
    QCOMPARE(runMenuState(form), Paused);
    QVERIFY(!form.menuActions().defaultSetting->isEnabled());
    QTest::qWait(200);
    QCOMPARE(form.resultsPanel().resultModel().nextResultRow(), 1);

    form.menuActions().stop->trigger();
    QCOMPARE(form.runController()->state(), RunState::Idle);
    QTest::qWait(100);
    QCOMPARE(form.resultsPanel().resultModel().nextResultRow(), 1);
    QCOMPARE(form.resultsPanel().resultModel().cellText(ResultColumn::Temperature, 1), QString());
    QCOMPARE(runMenuState(form), Idle);
    QCOMPARE(calculationProgress(&form)->value(), 0);
    QCOMPARE(progressPercentage(&form)->text(), QString());
    // A discarded worker performs no end-of-run changes, but nothing is under calculation.
    QCOMPARE(statusMessage(&form)->text(), QString());
    for (QAction *item :
         {form.menuActions().open, form.menuActions().saveAsMenu, form.menuActions().allClear,
          form.menuActions().defaultSetting, form.menuActions().exit})
        QVERIFY(item->isEnabled());
    QVERIFY(settingsOf(form).startTemperatureEdit->isEnabled());
}

// Nothing lands while paused, pause after pause; after each Restart the sweep goes on from
// where it was held, so the rows shown are the sweep's, in order. How far each solving thread
// gets after Pause is the worker's own test.
void TestRunControl::repeatedPausesLandNothingAndLoseNothing()
{
    RecordingDialogs dialogs;
    MainWindow form;
    const Inputs inputs = longSweep();
    enter(form, inputs);
    form.menuActions().run->trigger();

    for (int pause = 0; pause < 10; ++pause) {
        QTRY_VERIFY_WITH_TIMEOUT(
            form.resultsPanel().resultModel().nextResultRow() > 30 + pause * 100, SweepTimeoutMs);
        form.menuActions().pause->trigger();
        const int rowsAtPause = form.resultsPanel().resultModel().nextResultRow();
        QTest::qWait(100); // time in which a worker pausing only between batches goes on
        QCOMPARE(form.resultsPanel().resultModel().nextResultRow(), rowsAtPause);
        if (pause < 9)
            form.menuActions().restart->trigger();
    }
    form.menuActions().stop->trigger();
    QVERIFY(tableMatches(form, expectedRowsSoFar(form, inputs),
                         form.resultsPanel().resultModel().nextResultRow() - 1));
}

// Paused while running and restarted, the sweep ends with every row once, in order.
void TestRunControl::pauseThenRestartLosesNothing()
{
    // Slowed so the sweep is still running at Pause however fast the machine: 5,000 rows of
    // 2 ms take over a second on the threads of its largest batches.
    SlowRows slowRows(std::chrono::milliseconds(2));
    RecordingDialogs dialogs;
    MainWindow form;
    Inputs inputs = longSweep();
    inputs.end = "60";
    inputs.step = "0.01";
    enter(form, inputs);
    form.menuActions().run->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(form.resultsPanel().resultModel().nextResultRow() > 40,
                             SweepTimeoutMs);
    form.menuActions().pause->trigger();
    QCOMPARE(runMenuState(form), Paused);
    const int pausedAt = form.resultsPanel().resultModel().nextResultRow();
    const std::size_t solvedAtPause = slowRows.solvedRows();
    QTest::qWait(200);
    QCOMPARE(form.resultsPanel().resultModel().nextResultRow(), pausedAt);
    // Pause holds the worker too, not only the table: each solving thread ends at most the row
    // it was solving.
    QVERIFY2(slowRows.solvedRows() - solvedAtPause <= solvingThreadCount(),
             qPrintable(QStringLiteral("%1 rows solved while paused, on %2 threads")
                            .arg(slowRows.solvedRows() - solvedAtPause)
                            .arg(solvingThreadCount())));

    form.menuActions().restart->trigger();
    QCOMPARE(runMenuState(form), Running);
    slowRows.lift();
    QTRY_COMPARE_WITH_TIMEOUT(form.runController()->state(), RunState::Idle, SweepTimeoutMs);
    const std::vector<ResultTexts> expected = expectedRows(inputs);
    QCOMPARE(form.resultsPanel().resultModel().nextResultRow(), int(expected.size()) + 1);
    QVERIFY(tableMatches(form, expected, int(expected.size())));
}

void TestRunControl::stopWhileRunningEndsTheRun()
{
    RecordingDialogs dialogs;
    MainWindow form;
    const Inputs inputs = longSweep();
    enter(form, inputs);
    form.menuActions().run->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(form.resultsPanel().resultModel().nextResultRow() > 20,
                             SweepTimeoutMs);

    form.menuActions().stop->trigger();
    QCOMPARE(form.runController()->state(), RunState::Idle);
    const int landed = form.resultsPanel().resultModel().nextResultRow() - 1;
    QVERIFY(landed < 990000);
    QVERIFY(tableMatches(form, expectedRows([&] {
                             Inputs shortened = inputs;
                             // Half a step past the last landed temperature, so the
                             // accumulated sweep ends on exactly that row.
                             const double lastT = form.resultsPanel()
                                                      .resultModel()
                                                      .cellText(ResultColumn::Temperature, landed)
                                                      .toDouble();
                             shortened.end = QString::number(lastT + 0.0005, 'g', 17);
                             return shortened;
                         }()),
                         landed));
    QCOMPARE(progressPercentage(&form)->text(), QString("Complete"));
    QCOMPARE(statusMessage(&form)->text(), QString());
    QCOMPARE(runMenuState(form), Idle);
    QTest::qWait(100);
    QCOMPARE(form.resultsPanel().resultModel().nextResultRow() - 1,
             landed); // nothing lands after Stop has returned
}

void TestRunControl::stopLandsNoFurtherRow_data()
{
    QTest::addColumn<bool>("fastRows");
    QTest::addColumn<int>("firstStop"); // rows in the table before the first Stop
    QTest::addColumn<int>("stopSpacing"); // rows more before each further Stop
    QTest::newRow("rows slower than the window") << false << 20 << 10;
    QTest::newRow("rows faster than the window") << true << 200 << 100;
}

// The table keeps exactly the rows it shows when Stop is chosen: rows solved ahead of it and
// still queued, or still being solved, never land. Twenty runs stopped at different depths.
void TestRunControl::stopLandsNoFurtherRow()
{
    QFETCH(bool, fastRows);
    QFETCH(int, firstStop);
    QFETCH(int, stopSpacing);
    RecordingDialogs dialogs;
    MainWindow form;
    const Inputs inputs = fastRows ? longFastSweep() : longSweep();
    enter(form, inputs);

    QList<int> landedAfterStop;
    for (int run = 0; run < 20; ++run) {
        form.menuActions().run->trigger();
        QCOMPARE(form.runController()->state(), RunState::Running);
        QTRY_VERIFY_WITH_TIMEOUT(form.resultsPanel().resultModel().nextResultRow()
                                     > firstStop + run * stopSpacing,
                                 SweepTimeoutMs);
        const int rowsAtStop = form.resultsPanel().resultModel().nextResultRow() - 1;
        form.menuActions().stop->trigger();
        drainEvents();
        landedAfterStop << form.resultsPanel().resultModel().nextResultRow() - 1 - rowsAtStop;
        QCOMPARE(form.runController()->state(), RunState::Idle);
        QCOMPARE(runMenuState(form), Idle);
        QCOMPARE(electronLineOnAxisInView(form).count(),
                 form.resultsPanel().resultModel().nextResultRow() - 1);
        QVERIFY(tableMatches(form, expectedRowsSoFar(form, inputs),
                             form.resultsPanel().resultModel().nextResultRow() - 1));
    }
    qInfo() << "rows landed after Stop, by run:" << landedAfterStop;
    QCOMPARE(landedAfterStop, QList<int>(20, 0));
}

void TestRunControl::workerFailureEndsTheRunWithAMessage_data()
{
    QTest::addColumn<int>("failingStart"); // 1: the sweep's own thread, 2: its first helper
    QTest::addColumn<int>("failure");
    QTest::addColumn<bool>("keepsFirstBatches"); // the batches before a helper is needed
    QTest::addColumn<QString>("message");
    const int refused = int(FailingThreadStarter::Failure::Refused);
    const int outOfMemory = int(FailingThreadStarter::Failure::OutOfMemory);
    const QString noThread = "The calculation stopped: the system could not start a thread "
                             "(refused by the test: Resource temporarily unavailable). The rows "
                             "computed so far are kept.";
    const QString noMemory = "The calculation stopped: there is not enough memory. The rows "
                             "computed so far are kept.";
    QTest::newRow("sweep thread refused") << 1 << refused << false << noThread;
    QTest::newRow("sweep thread without memory") << 1 << outOfMemory << false << noMemory;
    QTest::newRow("helper refused") << 2 << refused << true << noThread;
    QTest::newRow("helper without memory") << 2 << outOfMemory << true << noMemory;
}

// A thread or memory the system refuses ends the run with a message; the rows solved before
// stay, and the window is ready for the next run.
void TestRunControl::workerFailureEndsTheRunWithAMessage()
{
    QFETCH(int, failingStart);
    QFETCH(int, failure);
    QFETCH(bool, keepsFirstBatches);
    QFETCH(QString, message);
    if (failingStart > 1
        && SolvingThreads::partsOf(SweepWorker::LargestBatchSteps, solvingThreadCount()) < 2)
        QSKIP("one solving thread starts no helper");
    // The first helper is started for the first batch large enough to be shared (256 rows,
    // after 16 + 32 + 64 + 128): the rows before it are kept.
    int rowsKept = 0;
    for (std::size_t batch = SweepWorker::FirstBatchSteps;
         keepsFirstBatches && SolvingThreads::partsOf(batch, solvingThreadCount()) < 2; batch *= 2)
        rowsKept += int(batch);

    RecordingDialogs dialogs;
    MainWindow form;
    Inputs inputs;
    inputs.start = "10";
    inputs.end = "1000";
    inputs.step = "0.1";
    enter(form, inputs);
    {
        FailingThreadStarter starter(failingStart, FailingThreadStarter::Failure(failure));
        form.menuActions().run->trigger();
        QTRY_COMPARE_WITH_TIMEOUT(form.runController()->state(), RunState::Idle, SweepTimeoutMs);
    }

    QCOMPARE(dialogs.messages.size(), 1);
    QCOMPARE(dialogs.messages[0].text, message);
    QCOMPARE(dialogs.messages[0].caption, errorCaption());
    QCOMPARE(form.resultsPanel().resultModel().nextResultRow(), rowsKept + 1);
    QCOMPARE(electronLineOnAxisInView(form).count(), rowsKept);
    QVERIFY(tableMatches(form, expectedRowsSoFar(form, inputs), rowsKept));
    QCOMPARE(runMenuState(form), Idle);
    QVERIFY(settingsOf(form).startTemperatureEdit->isEnabled());
    QVERIFY(form.menuActions().open->isEnabled());
    QCOMPARE(calculationProgress(&form)->value(), 0);
    QCOMPARE(statusMessage(&form)->text(), QString());
    QCOMPARE(progressPercentage(&form)->text(), QString());

    typeOver(settingsOf(form).endTemperatureEdit, "20");
    typeOver(settingsOf(form).stepTemperatureEdit, "1");
    form.menuActions().run->trigger();
    QTRY_COMPARE_WITH_TIMEOUT(form.runController()->state(), RunState::Idle, SweepTimeoutMs);
    QCOMPARE(form.resultsPanel().resultModel().nextResultRow(), 12);
    QCOMPARE(dialogs.messages.size(), 1);
}

void TestRunControl::runAfterStopHoldsOnlyNewRows()
{
    RecordingDialogs dialogs;
    MainWindow form;
    Inputs inputs = longSweep();
    enter(form, inputs);
    form.menuActions().run->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(form.resultsPanel().resultModel().nextResultRow() > 20,
                             SweepTimeoutMs);
    form.menuActions().stop->trigger();

    typeOver(settingsOf(form).startTemperatureEdit, "500");
    typeOver(settingsOf(form).endTemperatureEdit, "600");
    typeOver(settingsOf(form).stepTemperatureEdit, "5");
    form.menuActions().run->trigger();
    QTRY_COMPARE_WITH_TIMEOUT(form.runController()->state(), RunState::Idle, SweepTimeoutMs);
    inputs.start = "500";
    inputs.end = "600";
    inputs.step = "5";
    QCOMPARE(form.resultsPanel().resultModel().nextResultRow(), 22);
    QVERIFY(tableMatches(form, expectedRows(inputs), 21));
    QCOMPARE(electronLineOnAxisInView(form).count(), 21);
}

void TestRunControl::closingDuringASweep()
{
    RecordingDialogs dialogs;
    // Not shown: showing a window starts Qt's pooled helper threads, whose own uninstrumented
    // work ThreadSanitizer reports as races; the real window is closed in the smoke test.
    auto form = std::make_unique<MainWindow>();
    enter(*form, longSweep());
    form->menuActions().run->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(form->resultsPanel().resultModel().nextResultRow() > 5,
                             SweepTimeoutMs);
    form->close();
    form.reset(); // stops and waits for the worker before the controls go
    QTest::qWait(50);
}

void TestRunControl::defultFromOriginal()
{
    RecordingDialogs dialogs;
    MainWindow form;
    pickAt(settingsOf(form).materialSelector, 3); // "Original": Advanced mode on
    QVERIFY(settingsOf(form).advancedModeCheck->isChecked());

    form.menuActions().defaultSetting->trigger();

    QCOMPARE(settingsOf(form).materialSelector->currentText(), QString("Si"));
    QVERIFY(!settingsOf(form).advancedModeCheck->isChecked());
    QVERIFY(!settingsOf(form).materialConstantsPanel->isVisibleTo(&form));
    QCOMPARE(form.donorPanel().levelCount(), 1);
    QCOMPARE(form.acceptorPanel().levelCount(), 1);
    QCOMPARE((QStringList {cellText(settingsOf(form).donorTable, 0, 1),
                           cellText(settingsOf(form).donorTable, 1, 1),
                           cellText(settingsOf(form).donorTable, 2, 1)}),
             (QStringList {"Sb", "39", "1E16"}));
    QCOMPARE((QStringList {cellText(settingsOf(form).acceptorTable, 0, 1),
                           cellText(settingsOf(form).acceptorTable, 1, 1),
                           cellText(settingsOf(form).acceptorTable, 2, 1)}),
             (QStringList {"B", "45", "10000000000"}));
    QCOMPARE(form.runController()->state(), RunState::Running);
    QCOMPARE(runMenuState(form), Running);
    QTRY_COMPARE_WITH_TIMEOUT(form.runController()->state(), RunState::Idle, SweepTimeoutMs);
    QCOMPARE(form.resultsPanel().resultModel().nextResultRow(), 101);
    QCOMPARE(form.resultsPanel().resultModel().cellText(ResultColumn::Temperature, 100),
             QString("1000"));
}

QTEST_MAIN(TestRunControl)
#include "tst_run_control.moc"
