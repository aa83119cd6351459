// All Clear: what it resets, in which order its click handlers run, and what it leaves.
#include "gui/settings/input_model_support.h"

#include <QAction>
#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QProgressBar>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTabWidget>

#include <memory>

using namespace quorvane;
using namespace quorvane::test;

namespace {

const QStringList resultHeader {"Temperature[K]", "Density of free electrons[cm^-3]",
                                "Density of free holes[cm^-3]", "Fermi energy level[eV]",
                                "Energy bandgap[eV]"};

QStringList handlerNames(const QSignalSpy &spy)
{
    QStringList names;
    for (const QList<QVariant> &arguments : spy)
        names.append(arguments.at(0).toString());
    return names;
}

} // namespace

class TestAllClear : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void resetsLoadedWindow();
    void leavesWhatItDoesNotOwn();
    void runsClickHandlersOfChangedStatesInOrder();
    void rightAfterStartOnlyAcceptorTextChanges();
    void dataTable_data();
    void dataTable();
    void acceptorAddedAfterwardsIsStoredAsAccepter();

private:
    void loadWindow();
    void fillDataTable(int nextDataRow, int rowCount);

    std::unique_ptr<TForm1> form;
    std::unique_ptr<RecordingDialogs> dialogs;
};

void TestAllClear::init()
{
    dialogs = std::make_unique<RecordingDialogs>();
    form = std::make_unique<TForm1>();
    form->show();
}

void TestAllClear::cleanup()
{
    form.reset();
    dialogs.reset();
}

// Every stored row holds "r<row>" in its first cell, so kept and cleared rows tell apart.
void TestAllClear::fillDataTable(int nextDataRow, int rowCount)
{
    StringGrid *grid = form->StringGrid1;
    grid->SetRowCount(rowCount);
    for (int row = 1; row < rowCount; ++row) {
        grid->SetCell(0, row, QStringLiteral("r%1").arg(row));
        grid->SetCell(4, row, QStringLiteral("1.1"));
    }
    form->NextDataRow = nextDataRow;
}

// A window after choosing Si, adding impurities, a finished calculation and some viewing.
void TestAllClear::loadWindow()
{
    QVERIFY(pick(form->ComboBox3, QStringLiteral("Si")));
    QVERIFY(pick(form->ComboBox1, QStringLiteral("Sb")));
    form->Edit2->setText(QStringLiteral("1E16"));
    form->Button1->click();
    for (const char *element : {"P", "As"}) {
        form->ComboBox1->setEditText(QString::fromLatin1(element));
        form->Edit1->setText(QStringLiteral("50"));
        form->Edit2->setText(QStringLiteral("1E15"));
        form->Button1->click();
    }
    QVERIFY(pick(form->ComboBox2, QStringLiteral("B")));
    form->Edit4->setText(QStringLiteral("1E10"));
    form->Button2->click();
    QCOMPARE(form->DonorCount, 3);
    QCOMPARE(form->AcceptorCount, 1);
    QVERIFY(pick(form->ComboBox1, QStringLiteral("Bi")));
    form->Edit2->setText(QStringLiteral("7"));
    form->CheckBox3->setChecked(true);
    form->Edit5->setText(QStringLiteral("20"));
    form->Edit6->setText(QStringLiteral("500"));
    form->Edit7->setText(QStringLiteral("5"));

    fillDataTable(31, 31);
    for (Chart *chart : {form->Chart1, form->Chart2, form->Chart3}) {
        for (int position = 0; position < chart->SeriesCount(); ++position) {
            chart->Series(position).AddXY(10, 1e10);
            chart->Series(position).AddXY(20, 2e10);
        }
    }
    form->Memo1.Add(QStringLiteral("Material: Si"));
    form->Edit11->setText(QStringLiteral("Electron"));
    form->Edit12->setText(QStringLiteral("Hole"));
    form->Edit13->setText(QStringLiteral("n-type"));
    form->SaveS1->setEnabled(true);

    form->CheckBox1->setChecked(false);
    form->RadioButton1->setChecked(true);
    form->RadioButton3->setChecked(true);
    form->CheckBox4->setChecked(true);
    form->CheckBox5->setChecked(false);
    form->PageControl1->setCurrentWidget(form->TabSheet3);
    form->PageControl2->setCurrentIndex(2);
    form->ProgressBar1->setValue(70);
    form->StatusBar1->Panels(0)->setText(QStringLiteral("Complete"));
    form->StatusBar1->Panels(1)->setText(QStringLiteral("100%"));
    form->PointerIndex = 4;
    form->PointerQuantity = 2;
    form->LastFileName = QStringLiteral("run.txt");
    form->OpenO1->setEnabled(false);
    form->Pouse1->setEnabled(true);
}

void TestAllClear::resetsLoadedWindow()
{
    loadWindow();

    form->AllClear1->trigger();

    QCOMPARE(form->ComboBox1->currentText(), QStringLiteral("Donor"));
    QCOMPARE(form->ComboBox2->currentText(), QStringLiteral("Accepter"));
    QCOMPARE(form->ComboBox3->currentText(), QStringLiteral("Materials"));
    QCOMPARE(listOf(form->ComboBox1).size(), 9);
    QCOMPARE(listOf(form->ComboBox2).size(), 9);
    QCOMPARE(listOf(form->ComboBox3), (QStringList {"Si", "Ge", "GaAs", "Original"}));
    QVERIFY(form->CheckBox1->isChecked());
    QVERIFY(form->CheckBox2->isChecked());
    QVERIFY(!form->CheckBox3->isChecked());
    QVERIFY(form->Panel2->isHidden());
    QVERIFY(!form->SaveS1->isEnabled());
    QVERIFY(form->RadioButton2->isChecked());
    QVERIFY(form->RadioButton4->isChecked());

    QCOMPARE(form->DonorCount, 0);
    QCOMPARE(form->AcceptorCount, 0);
    for (StringGrid *table : {form->StringGrid2, form->StringGrid3}) {
        QCOMPARE(table->RowCount(), 5);
        QVERIFY(dataRowsEmpty(table));
    }
    QCOMPARE(rowOf(form->StringGrid2, 0), (QStringList {"Donor", "⊿Ed[meV]", "Nd[cm^-3]"}));
    QCOMPARE(rowOf(form->StringGrid3, 0), (QStringList {"Acceptor", "⊿Ea[meV]", "Na[cm^-3]"}));
    QCOMPARE(form->StringGrid1->RowCount(), 20);
    QVERIFY(dataRowsEmpty(form->StringGrid1));
    QCOMPARE(rowOf(form->StringGrid1, 0), resultHeader);
    QCOMPARE(form->NextDataRow, 1);

    int series = 0;
    for (Chart *chart : {form->Chart1, form->Chart2, form->Chart3}) {
        for (int position = 0; position < chart->SeriesCount(); ++position, ++series)
            QCOMPARE(chart->Series(position).Count(), 0);
    }
    QCOMPARE(series, 19);
    QCOMPARE(form->Memo1.Count(), 0);

    for (QLineEdit *edit : {form->Edit1, form->Edit2, form->Edit3, form->Edit4, form->Edit8,
                            form->Edit9, form->Edit10, form->Edit11, form->Edit12, form->Edit13,
                            form->Edit14, form->Edit15, form->Edit16})
        QCOMPARE(edit->text(), QString());
    QCOMPARE(form->Edit5->text(), QStringLiteral("10"));
    QCOMPARE(form->Edit6->text(), QStringLiteral("1000"));
    QCOMPARE(form->Edit7->text(), QStringLiteral("10"));
}

void TestAllClear::leavesWhatItDoesNotOwn()
{
    loadWindow();
    // The "Inverse" handler empties the first status panel itself; keep it out of the way.
    form->RadioButton4->setChecked(true);
    form->StatusBar1->Panels(0)->setText(QStringLiteral("Complete"));

    form->AllClear1->trigger();

    QVERIFY(form->CheckBox4->isChecked());
    QVERIFY(!form->CheckBox5->isChecked());
    QCOMPARE(form->PageControl1->currentWidget(), form->TabSheet3);
    QCOMPARE(form->PageControl2->currentIndex(), 2);
    QCOMPARE(form->ProgressBar1->value(), 70);
    QCOMPARE(form->StatusBar1->Panels(0)->text(), QStringLiteral("Complete"));
    QCOMPARE(form->StatusBar1->Panels(1)->text(), QStringLiteral("100%"));
    QCOMPARE(form->PointerIndex, 4);
    QCOMPARE(form->PointerQuantity, 2);
    QCOMPARE(form->LastFileName, QStringLiteral("run.txt"));
    QVERIFY(!form->OpenO1->isEnabled());
    QVERIFY(form->Pouse1->isEnabled());
    QVERIFY(form->AllClear1->isEnabled());
    QVERIFY(form->RunR2->isEnabled());
    // The selected element entries stay as they were, only the texts change.
    QCOMPARE(form->ComboBox1->currentIndex(), 4);
    QCOMPARE(form->ComboBox2->currentIndex(), 0);
}

void TestAllClear::runsClickHandlersOfChangedStatesInOrder()
{
    loadWindow();
    QSignalSpy handlers(form.get(), &TForm1::handlerCalled);

    form->AllClear1->trigger();

    QCOMPARE(handlerNames(handlers),
             (QStringList {"AllClear1Click", "CheckBox1Click", "CheckBox3Click",
                           "RadioButton2Click", "RadioButton4Click"}));
}

void TestAllClear::rightAfterStartOnlyAcceptorTextChanges()
{
    QSignalSpy handlers(form.get(), &TForm1::handlerCalled);

    form->AllClear1->trigger();

    QCOMPARE(handlerNames(handlers), QStringList {"AllClear1Click"});
    QCOMPARE(form->ComboBox2->currentText(), QStringLiteral("Accepter"));
    QCOMPARE(form->ComboBox1->currentText(), QStringLiteral("Donor"));
    QCOMPARE(form->ComboBox3->currentText(), QStringLiteral("Materials"));
    QVERIFY(listOf(form->ComboBox1).isEmpty());
    QCOMPARE(form->StringGrid1->RowCount(), 20);
    QCOMPARE(rowOf(form->StringGrid1, 0), resultHeader);
    QCOMPARE(form->StringGrid2->RowCount(), 5);
    QCOMPARE(form->Edit5->text(), QStringLiteral("10"));
    QVERIFY(form->CheckBox5->isChecked());
    QVERIFY(!form->CheckBox4->isChecked());
    QVERIFY(!form->SaveS1->isEnabled());
}

// Rows from NextDataRow down to 1 are cleared and the table ends at 20 rows; rows above
// NextDataRow that remain keep their texts.
void TestAllClear::dataTable_data()
{
    QTest::addColumn<int>("nextDataRow");
    QTest::addColumn<int>("rowCount");

    QTest::newRow("NextDataRow 0 rows 20") << 0 << 20;
    QTest::newRow("NextDataRow 1 rows 20") << 1 << 20;
    QTest::newRow("NextDataRow 8 rows 20") << 8 << 20;
    QTest::newRow("NextDataRow 20 rows 20") << 20 << 20;
    QTest::newRow("NextDataRow 31 rows 31") << 31 << 31;
    QTest::newRow("NextDataRow 12 rows 40") << 12 << 40;
    QTest::newRow("NextDataRow 5 rows 8") << 5 << 8;
    QTest::newRow("NextDataRow 200001 rows 200001") << 200001 << 200001;
}

void TestAllClear::dataTable()
{
    QFETCH(int, nextDataRow);
    QFETCH(int, rowCount);
    fillDataTable(nextDataRow, rowCount);

    form->AllClear1Click();

    StringGrid *grid = form->StringGrid1;
    QCOMPARE(grid->RowCount(), 20);
    QCOMPARE(rowOf(grid, 0), resultHeader);
    for (int row = 1; row < 20; ++row) {
        const bool cleared = row <= nextDataRow;
        const bool everFilled = row < rowCount;
        const QString expected
            = cleared || !everFilled ? QString() : QStringLiteral("r%1").arg(row);
        QCOMPARE(grid->Cells(0, row), expected);
    }
    QCOMPARE(form->NextDataRow, 1);
}

void TestAllClear::acceptorAddedAfterwardsIsStoredAsAccepter()
{
    QVERIFY(pick(form->ComboBox3, QStringLiteral("Si")));
    form->AllClear1->trigger();
    form->Edit3->setText(QStringLiteral("45"));
    form->Edit4->setText(QStringLiteral("1E10"));

    form->Button2->click();

    QCOMPARE(rowOf(form->StringGrid3, 1), (QStringList {"Accepter", "45", "1E10"}));
}

QTEST_MAIN(TestAllClear)
#include "tst_all_clear.moc"
