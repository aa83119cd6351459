// The Run command and run control on a real window: the checks, the sweep's rows compared
// with the core's, Pause, Restart and Stop, and a window closed mid-sweep.

#include "core/data_file_run.h"
#include "core/number_parse.h"
#include "gui/main_window.h"
#include "gui/results/result_table.h"
#include "gui/settings/input_model_support.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QProgressBar>
#include <QTest>

using namespace quorvane;
using quorvane::test::RecordingDialogs;
using quorvane::test::tableRow;
using quorvane::test::textsOf;

namespace {

constexpr int SweepTimeoutMs = 60000;

struct Inputs
{
    QString start = "300";
    QString end = "400";
    QString step = "10";
    QStringList material {"1.17", "4.73", "636", "6", "0.33", "0.55"};
    QList<QStringList> donors {{"P", "45", "1E16"}};
    QList<QStringList> acceptors;
};

void addRow(StringGrid *table, std::int32_t &count, const QStringList &texts)
{
    ++count;
    if (count >= table->RowCount())
        table->SetRowCount(count + 1);
    for (int column = 0; column < 3; ++column)
        table->SetCell(column, count, texts.at(column));
}

void enter(MainWindow &form, const Inputs &inputs)
{
    form.startTemperatureEdit->setText(inputs.start);
    form.endTemperatureEdit->setText(inputs.end);
    form.stepTemperatureEdit->setText(inputs.step);
    QLineEdit *material[] = {form.bandgapAtZeroEdit,    form.alphaEdit,        form.betaEdit,
                             form.conductionMinimaEdit, form.electronMassEdit, form.holeMassEdit};
    for (int i = 0; i < 6; ++i)
        material[i]->setText(inputs.material.at(i));
    for (const QStringList &donor : inputs.donors)
        addRow(form.donorTable, form.donorCount, donor);
    for (const QStringList &acceptor : inputs.acceptors)
        addRow(form.acceptorTable, form.acceptorCount, acceptor);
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
        .arg(form.runAction->isEnabled())
        .arg(form.pauseAction->isEnabled())
        .arg(form.stopAction->isEnabled())
        .arg(form.restartAction->isEnabled());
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
    void pauseThenRestartLosesNothing();
    void stopWhileRunningEndsTheRun();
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
    form.resultTable->SetCell(0, 1, "kept");

    form.runCalculation();

    QCOMPARE(dialogs.messages.size(), 1);
    QCOMPARE(dialogs.messages[0].text, message);
    QCOMPARE(dialogs.messages[0].caption, QString("Error"));
    QCOMPARE(form.advancedModeCheck->isChecked(), advancedMode);
    QCOMPARE(form.materialConstantsPanel->isVisibleTo(&form), advancedMode);
    QVERIFY(!form.sweepWorker);
    QCOMPARE(runMenuState(form), Idle);
    QCOMPARE(form.resultTable->Cells(0, 1), QString("kept"));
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
    form.resultTable->SetCell(0, 1, "kept");
    form.linearElectronLine->AddXY(1, 1);

    QVERIFY_THROWS_EXCEPTION(ConversionError, form.runCalculation());
    QVERIFY(dialogs.messages.isEmpty());
    QVERIFY(!form.sweepWorker);
    QCOMPARE(runMenuState(form), Idle);
    QCOMPARE(form.resultTable->Cells(0, 1), QString("kept"));
    QCOMPARE(form.linearElectronLine->Count(), 1);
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
    form.resultTable->SetRowCount(151);
    form.nextResultRow = 150;
    form.resultTable->SetCell(0, 149, "old");
    Inputs inputs;
    inputs.end = end;
    if (intrinsic)
        inputs.donors.clear();
    enter(form, inputs);

    form.runCalculation();
    QCOMPARE(runMenuState(form), Running);
    QCOMPARE(form.conductionTypeEdit->text(), intrinsic ? QString("Intrinsic") : QString("n-type"));
    QTRY_VERIFY_WITH_TIMEOUT(!form.sweepWorker, SweepTimeoutMs);

    QCOMPARE(runMenuState(form), Idle);
    QCOMPARE(form.nextResultRow, rows + 1);
    QCOMPARE(form.resultTable->RowCount(), rowCount);
    QVERIFY(tableMatches(form, expectedRows(inputs), rows));
    QCOMPARE(form.resultTable->Cells(0, rows + 1 < rowCount ? rows + 1 : 0),
             rows + 1 < rowCount ? QString() : QString("Temperature[K]"));
    QCOMPARE(form.statusPanels->Panels(1)->text(), QString("Complete"));
    QCOMPARE(form.statusPanels->Panels(0)->text(), QString());
    QVERIFY(form.saveAsMenu->isEnabled());
    QCOMPARE(form.progressBar->value(), 0);

    // Every data series holds one point per row, with the row's full-precision values.
    for (ChartSeries *series :
         {form.inverseElectronLine, form.inverseHoleLine, form.linearElectronLine,
          form.linearHoleLine, form.inverseElectronPoints, form.linearHolePoints,
          form.linearFermiLine, form.inverseFermiPoints, form.linearBandgapLine,
          form.inverseBandgapPoints}) {
        QCOMPARE(series->Count(), rows);
    }
    QCOMPARE(form.carrierMarker->Count(), 0);
    const double firstT = inputs.start.toDouble();
    QCOMPARE(form.linearElectronLine->XValue(0), firstT);
    QCOMPARE(form.inverseElectronLine->XValue(rows - 1), 1000 / firstT);
    QCOMPARE(form.linearElectronLine->YValue(0), form.inverseElectronLine->YValue(rows - 1));
    QVERIFY(
        qAbs(form.linearElectronLine->YValue(0) / parseNumber(tableRow(form, 1)[1].toStdString())
             - 1)
        < 1e-9);
}

void TestRunControl::pauseThenStopAddsNothing()
{
    RecordingDialogs dialogs;
    MainWindow form;
    enter(form, longSweep());
    form.runCalculation();
    form.pauseCalculation(); // before any step has landed
    QCOMPARE(runMenuState(form), Paused);
    QVERIFY(!form.defaultSettingAction->isEnabled());
    QTest::qWait(200);
    QCOMPARE(form.nextResultRow, 1);

    form.stopCalculation();
    QVERIFY(!form.sweepWorker);
    QTest::qWait(100);
    QCOMPARE(form.nextResultRow, 1);
    QCOMPARE(form.resultTable->Cells(0, 1), QString());
    QCOMPARE(runMenuState(form), Idle);
    QCOMPARE(form.progressBar->value(), 0);
    QCOMPARE(form.statusPanels->Panels(1)->text(), QString());
    // A discarded worker performs no end-of-run changes.
    QCOMPARE(form.statusPanels->Panels(0)->text(), QString::fromUtf8("Under calculation･･･"));
    for (QAction *item : {form.openAction, form.saveAsMenu, form.allClearAction,
                          form.defaultSettingAction, form.exitAction})
        QVERIFY(item->isEnabled());
    QVERIFY(form.startTemperatureEdit->isEnabled());
}

void TestRunControl::pauseThenRestartLosesNothing()
{
    RecordingDialogs dialogs;
    MainWindow form;
    Inputs inputs = longSweep();
    inputs.end = "60";
    inputs.step = "0.01";
    enter(form, inputs);
    form.runCalculation();
    QTRY_VERIFY_WITH_TIMEOUT(form.nextResultRow > 40, SweepTimeoutMs);
    form.pauseCalculation();
    const int pausedAt = form.nextResultRow;
    QTest::qWait(200);
    QCOMPARE(form.nextResultRow, pausedAt);

    form.restartCalculation();
    QCOMPARE(runMenuState(form), Running);
    QTRY_VERIFY_WITH_TIMEOUT(!form.sweepWorker, SweepTimeoutMs);
    const std::vector<ResultTexts> expected = expectedRows(inputs);
    QCOMPARE(form.nextResultRow, int(expected.size()) + 1);
    QVERIFY(tableMatches(form, expected, int(expected.size())));
}

void TestRunControl::stopWhileRunningEndsTheRun()
{
    RecordingDialogs dialogs;
    MainWindow form;
    const Inputs inputs = longSweep();
    enter(form, inputs);
    form.runCalculation();
    QTRY_VERIFY_WITH_TIMEOUT(form.nextResultRow > 20, SweepTimeoutMs);

    form.stopCalculation();
    QVERIFY(!form.sweepWorker);
    const int landed = form.nextResultRow - 1;
    QVERIFY(landed < 990000);
    QVERIFY(tableMatches(form, expectedRows([&] {
                             Inputs shortened = inputs;
                             // Half a step past the last landed temperature, so the
                             // accumulated sweep ends on exactly that row.
                             const double lastT = form.resultTable->Cells(0, landed).toDouble();
                             shortened.end = QString::number(lastT + 0.0005, 'g', 17);
                             return shortened;
                         }()),
                         landed));
    QCOMPARE(form.statusPanels->Panels(1)->text(), QString("Complete"));
    QCOMPARE(form.statusPanels->Panels(0)->text(), QString());
    QCOMPARE(runMenuState(form), Idle);
    QTest::qWait(100);
    QCOMPARE(form.nextResultRow - 1, landed); // nothing lands after Stop has returned
}

void TestRunControl::runAfterStopHoldsOnlyNewRows()
{
    RecordingDialogs dialogs;
    MainWindow form;
    Inputs inputs = longSweep();
    enter(form, inputs);
    form.runCalculation();
    QTRY_VERIFY_WITH_TIMEOUT(form.nextResultRow > 20, SweepTimeoutMs);
    form.stopCalculation();

    form.startTemperatureEdit->setText("500");
    form.endTemperatureEdit->setText("600");
    form.stepTemperatureEdit->setText("5");
    form.runCalculation();
    QTRY_VERIFY_WITH_TIMEOUT(!form.sweepWorker, SweepTimeoutMs);
    inputs.start = "500";
    inputs.end = "600";
    inputs.step = "5";
    QCOMPARE(form.nextResultRow, 22);
    QVERIFY(tableMatches(form, expectedRows(inputs), 21));
    QCOMPARE(form.linearElectronLine->Count(), 21);
}

void TestRunControl::closingDuringASweep()
{
    RecordingDialogs dialogs;
    // Not shown: showing a window starts Qt's pooled helper threads, whose own uninstrumented
    // work ThreadSanitizer reports as races; the real window is closed in the smoke test.
    auto form = std::make_unique<MainWindow>();
    enter(*form, longSweep());
    form->runCalculation();
    QTRY_VERIFY_WITH_TIMEOUT(form->nextResultRow > 5, SweepTimeoutMs);
    form->close();
    form.reset(); // stops and waits for the worker before the controls go
    QTest::qWait(50);
}

void TestRunControl::defultFromOriginal()
{
    RecordingDialogs dialogs;
    MainWindow form;
    form.materialSelector->setCurrentIndex(3);
    form.selectMaterial(); // "Original": Advanced mode on
    QVERIFY(form.advancedModeCheck->isChecked());

    form.loadDefaultSetting();

    QCOMPARE(form.materialSelector->currentText(), QString("Si"));
    QVERIFY(!form.advancedModeCheck->isChecked());
    QVERIFY(!form.materialConstantsPanel->isVisibleTo(&form));
    QCOMPARE(form.donorCount, 1);
    QCOMPARE(form.acceptorCount, 1);
    QCOMPARE((QStringList {form.donorTable->Cells(0, 1), form.donorTable->Cells(1, 1),
                           form.donorTable->Cells(2, 1)}),
             (QStringList {"Sb", "39", "1E16"}));
    QCOMPARE((QStringList {form.acceptorTable->Cells(0, 1), form.acceptorTable->Cells(1, 1),
                           form.acceptorTable->Cells(2, 1)}),
             (QStringList {"B", "45", "10000000000"}));
    QVERIFY(form.sweepWorker);
    QCOMPARE(runMenuState(form), Running);
    QTRY_VERIFY_WITH_TIMEOUT(!form.sweepWorker, SweepTimeoutMs);
    QCOMPARE(form.nextResultRow, 101);
    QCOMPARE(form.resultTable->Cells(0, 100), QString("1000"));
}

QTEST_MAIN(TestRunControl)
#include "tst_run_control.moc"
