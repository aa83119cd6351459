// The Run command and run control on a real window: the checks, the sweep's rows compared
// with the core's, Pause, Restart and Stop, and a window closed mid-sweep.

#include "gui/main_window.h"
#include "core/data_file_run.h"
#include "core/number_parse.h"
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

void enter(TForm1 &form, const Inputs &inputs)
{
    form.Edit5->setText(inputs.start);
    form.Edit6->setText(inputs.end);
    form.Edit7->setText(inputs.step);
    QLineEdit *material[]
        = {form.Edit8, form.Edit9, form.Edit10, form.Edit14, form.Edit15, form.Edit16};
    for (int i = 0; i < 6; ++i)
        material[i]->setText(inputs.material.at(i));
    for (const QStringList &donor : inputs.donors)
        addRow(form.StringGrid2, form.DonorCount, donor);
    for (const QStringList &acceptor : inputs.acceptors)
        addRow(form.StringGrid3, form.AcceptorCount, acceptor);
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
bool tableMatches(const TForm1 &form, const std::vector<ResultTexts> &expected, int rows)
{
    for (int row = 1; row <= rows; ++row) {
        if (tableRow(form, row) != textsOf(expected.at(size_t(row - 1)))) {
            qWarning() << "row" << row << tableRow(form, row) << textsOf(expected[row - 1]);
            return false;
        }
    }
    return true;
}

QString runMenuState(const TForm1 &form)
{
    return QString("%1%2%3%4")
        .arg(form.RunR2->isEnabled())
        .arg(form.Pouse1->isEnabled())
        .arg(form.Stop1->isEnabled())
        .arg(form.Restart1->isEnabled());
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
    TForm1 form;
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
    form.StringGrid1->SetCell(0, 1, "kept");

    form.RunR2Click();

    QCOMPARE(dialogs.messages.size(), 1);
    QCOMPARE(dialogs.messages[0].text, message);
    QCOMPARE(dialogs.messages[0].caption, QString("Error"));
    QCOMPARE(form.CheckBox3->isChecked(), advancedMode);
    QCOMPARE(form.Panel2->isVisibleTo(&form), advancedMode);
    QVERIFY(!form.WorkerThread);
    QCOMPARE(runMenuState(form), Idle);
    QCOMPARE(form.StringGrid1->Cells(0, 1), QString("kept"));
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
    TForm1 form;
    Inputs inputs;
    if (inImpurity)
        inputs.donors = {{"P", "45", "1E16abc"}};
    else
        inputs.start = "abc";
    enter(form, inputs);
    form.StringGrid1->SetCell(0, 1, "kept");
    form.Series5->AddXY(1, 1);

    QVERIFY_THROWS_EXCEPTION(ConversionError, form.RunR2Click());
    QVERIFY(dialogs.messages.isEmpty());
    QVERIFY(!form.WorkerThread);
    QCOMPARE(runMenuState(form), Idle);
    QCOMPARE(form.StringGrid1->Cells(0, 1), QString("kept"));
    QCOMPARE(form.Series5->Count(), 1);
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
    TForm1 form;
    // An earlier, longer result must be gone before the first new row arrives.
    form.StringGrid1->SetRowCount(151);
    form.NextDataRow = 150;
    form.StringGrid1->SetCell(0, 149, "old");
    Inputs inputs;
    inputs.end = end;
    if (intrinsic)
        inputs.donors.clear();
    enter(form, inputs);

    form.RunR2Click();
    QCOMPARE(runMenuState(form), Running);
    QCOMPARE(form.Edit13->text(), intrinsic ? QString("Intrinsic") : QString("n-type"));
    QTRY_VERIFY_WITH_TIMEOUT(!form.WorkerThread, SweepTimeoutMs);

    QCOMPARE(runMenuState(form), Idle);
    QCOMPARE(form.NextDataRow, rows + 1);
    QCOMPARE(form.StringGrid1->RowCount(), rowCount);
    QVERIFY(tableMatches(form, expectedRows(inputs), rows));
    QCOMPARE(form.StringGrid1->Cells(0, rows + 1 < rowCount ? rows + 1 : 0),
             rows + 1 < rowCount ? QString() : QString("Temperature[K]"));
    QCOMPARE(form.StatusBar1->Panels(1)->text(), QString("Complete"));
    QCOMPARE(form.StatusBar1->Panels(0)->text(), QString());
    QVERIFY(form.SaveS1->isEnabled());
    QCOMPARE(form.ProgressBar1->value(), 0);

    // Every data series holds one point per row, with the row's full-precision values.
    for (ChartSeries *series :
         {form.Series4, form.Series1, form.Series5, form.Series6, form.Series10, form.Series13,
          form.Series2, form.Series15, form.Series3, form.Series18}) {
        QCOMPARE(series->Count(), rows);
    }
    QCOMPARE(form.Series14->Count(), 0);
    const double firstT = inputs.start.toDouble();
    QCOMPARE(form.Series5->XValue(0), firstT);
    QCOMPARE(form.Series4->XValue(rows - 1), 1000 / firstT);
    QCOMPARE(form.Series5->YValue(0), form.Series4->YValue(rows - 1));
    QVERIFY(qAbs(form.Series5->YValue(0) / parseNumber(tableRow(form, 1)[1].toStdString()) - 1)
            < 1e-9);
}

void TestRunControl::pauseThenStopAddsNothing()
{
    RecordingDialogs dialogs;
    TForm1 form;
    enter(form, longSweep());
    form.RunR2Click();
    form.Pouse1Click(); // before any step has landed
    QCOMPARE(runMenuState(form), Paused);
    QVERIFY(!form.defult1->isEnabled());
    QTest::qWait(200);
    QCOMPARE(form.NextDataRow, 1);

    form.Stop1Click();
    QVERIFY(!form.WorkerThread);
    QTest::qWait(100);
    QCOMPARE(form.NextDataRow, 1);
    QCOMPARE(form.StringGrid1->Cells(0, 1), QString());
    QCOMPARE(runMenuState(form), Idle);
    QCOMPARE(form.ProgressBar1->value(), 0);
    QCOMPARE(form.StatusBar1->Panels(1)->text(), QString());
    // A discarded worker performs no end-of-run changes.
    QCOMPARE(form.StatusBar1->Panels(0)->text(), QString::fromUtf8("Under calculation･･･"));
    for (QAction *item : {form.OpenO1, form.SaveS1, form.AllClear1, form.defult1, form.ExitX1})
        QVERIFY(item->isEnabled());
    QVERIFY(form.Edit5->isEnabled());
}

void TestRunControl::pauseThenRestartLosesNothing()
{
    RecordingDialogs dialogs;
    TForm1 form;
    Inputs inputs = longSweep();
    inputs.end = "60";
    inputs.step = "0.01";
    enter(form, inputs);
    form.RunR2Click();
    QTRY_VERIFY_WITH_TIMEOUT(form.NextDataRow > 40, SweepTimeoutMs);
    form.Pouse1Click();
    const int pausedAt = form.NextDataRow;
    QTest::qWait(200);
    QCOMPARE(form.NextDataRow, pausedAt);

    form.Restart1Click();
    QCOMPARE(runMenuState(form), Running);
    QTRY_VERIFY_WITH_TIMEOUT(!form.WorkerThread, SweepTimeoutMs);
    const std::vector<ResultTexts> expected = expectedRows(inputs);
    QCOMPARE(form.NextDataRow, int(expected.size()) + 1);
    QVERIFY(tableMatches(form, expected, int(expected.size())));
}

void TestRunControl::stopWhileRunningEndsTheRun()
{
    RecordingDialogs dialogs;
    TForm1 form;
    const Inputs inputs = longSweep();
    enter(form, inputs);
    form.RunR2Click();
    QTRY_VERIFY_WITH_TIMEOUT(form.NextDataRow > 20, SweepTimeoutMs);

    form.Stop1Click();
    QVERIFY(!form.WorkerThread);
    const int landed = form.NextDataRow - 1;
    QVERIFY(landed < 990000);
    QVERIFY(tableMatches(form, expectedRows([&] {
                             Inputs shortened = inputs;
                             // Half a step past the last landed temperature, so the
                             // accumulated sweep ends on exactly that row.
                             const double lastT = form.StringGrid1->Cells(0, landed).toDouble();
                             shortened.end = QString::number(lastT + 0.0005, 'g', 17);
                             return shortened;
                         }()),
                         landed));
    QCOMPARE(form.StatusBar1->Panels(1)->text(), QString("Complete"));
    QCOMPARE(form.StatusBar1->Panels(0)->text(), QString());
    QCOMPARE(runMenuState(form), Idle);
    QTest::qWait(100);
    QCOMPARE(form.NextDataRow - 1, landed); // nothing lands after Stop has returned
}

void TestRunControl::runAfterStopHoldsOnlyNewRows()
{
    RecordingDialogs dialogs;
    TForm1 form;
    Inputs inputs = longSweep();
    enter(form, inputs);
    form.RunR2Click();
    QTRY_VERIFY_WITH_TIMEOUT(form.NextDataRow > 20, SweepTimeoutMs);
    form.Stop1Click();

    form.Edit5->setText("500");
    form.Edit6->setText("600");
    form.Edit7->setText("5");
    form.RunR2Click();
    QTRY_VERIFY_WITH_TIMEOUT(!form.WorkerThread, SweepTimeoutMs);
    inputs.start = "500";
    inputs.end = "600";
    inputs.step = "5";
    QCOMPARE(form.NextDataRow, 22);
    QVERIFY(tableMatches(form, expectedRows(inputs), 21));
    QCOMPARE(form.Series5->Count(), 21);
}

void TestRunControl::closingDuringASweep()
{
    RecordingDialogs dialogs;
    // Not shown: showing a window starts Qt's pooled helper threads, whose own uninstrumented
    // work ThreadSanitizer reports as races; the real window is closed in the smoke test.
    auto form = std::make_unique<TForm1>();
    enter(*form, longSweep());
    form->RunR2Click();
    QTRY_VERIFY_WITH_TIMEOUT(form->NextDataRow > 5, SweepTimeoutMs);
    form->close();
    form.reset(); // stops and waits for the worker before the controls go
    QTest::qWait(50);
}

void TestRunControl::defultFromOriginal()
{
    RecordingDialogs dialogs;
    TForm1 form;
    form.ComboBox3->setCurrentIndex(3);
    form.ComboBox3Change(); // "Original": Advanced mode on
    QVERIFY(form.CheckBox3->isChecked());

    form.defult1Click();

    QCOMPARE(form.ComboBox3->currentText(), QString("Si"));
    QVERIFY(!form.CheckBox3->isChecked());
    QVERIFY(!form.Panel2->isVisibleTo(&form));
    QCOMPARE(form.DonorCount, 1);
    QCOMPARE(form.AcceptorCount, 1);
    QCOMPARE((QStringList {form.StringGrid2->Cells(0, 1), form.StringGrid2->Cells(1, 1),
                           form.StringGrid2->Cells(2, 1)}),
             (QStringList {"Sb", "39", "1E16"}));
    QCOMPARE((QStringList {form.StringGrid3->Cells(0, 1), form.StringGrid3->Cells(1, 1),
                           form.StringGrid3->Cells(2, 1)}),
             (QStringList {"B", "45", "10000000000"}));
    QVERIFY(form.WorkerThread);
    QCOMPARE(runMenuState(form), Running);
    QTRY_VERIFY_WITH_TIMEOUT(!form.WorkerThread, SweepTimeoutMs);
    QCOMPARE(form.NextDataRow, 101);
    QCOMPARE(form.StringGrid1->Cells(0, 100), QString("1000"));
}

QTEST_MAIN(TestRunControl)
#include "tst_run_control.moc"
