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

    std::unique_ptr<MainWindow> form;
    std::unique_ptr<RecordingDialogs> dialogs;
};

void TestAllClear::init()
{
    dialogs = std::make_unique<RecordingDialogs>();
    form = std::make_unique<MainWindow>();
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
    StringGrid *grid = form->resultTable;
    grid->SetRowCount(rowCount);
    for (int row = 1; row < rowCount; ++row) {
        grid->SetCell(0, row, QStringLiteral("r%1").arg(row));
        grid->SetCell(4, row, QStringLiteral("1.1"));
    }
    form->nextResultRow = nextDataRow;
}

// A window after choosing Si, adding impurities, a finished calculation and some viewing.
void TestAllClear::loadWindow()
{
    QVERIFY(pick(form->materialSelector, QStringLiteral("Si")));
    QVERIFY(pick(form->donorSelector, QStringLiteral("Sb")));
    form->donorDensityEdit->setText(QStringLiteral("1E16"));
    form->addDonorButton->click();
    for (const char *element : {"P", "As"}) {
        form->donorSelector->setEditText(QString::fromLatin1(element));
        form->donorEnergyEdit->setText(QStringLiteral("50"));
        form->donorDensityEdit->setText(QStringLiteral("1E15"));
        form->addDonorButton->click();
    }
    QVERIFY(pick(form->acceptorSelector, QStringLiteral("B")));
    form->acceptorDensityEdit->setText(QStringLiteral("1E10"));
    form->addAcceptorButton->click();
    QCOMPARE(form->donorCount, 3);
    QCOMPARE(form->acceptorCount, 1);
    QVERIFY(pick(form->donorSelector, QStringLiteral("Bi")));
    form->donorDensityEdit->setText(QStringLiteral("7"));
    form->advancedModeCheck->setChecked(true);
    form->startTemperatureEdit->setText(QStringLiteral("20"));
    form->endTemperatureEdit->setText(QStringLiteral("500"));
    form->stepTemperatureEdit->setText(QStringLiteral("5"));

    fillDataTable(31, 31);
    for (Chart *chart : {form->carrierChart, form->fermiChart, form->bandgapChart}) {
        for (int position = 0; position < chart->SeriesCount(); ++position) {
            chart->Series(position).AddXY(10, 1e10);
            chart->Series(position).AddXY(20, 2e10);
        }
    }
    form->lineBuffer.Add(QStringLiteral("Material: Si"));
    form->majorityCarrierEdit->setText(QStringLiteral("Electron"));
    form->minorityCarrierEdit->setText(QStringLiteral("Hole"));
    form->conductionTypeEdit->setText(QStringLiteral("n-type"));
    form->saveAsMenu->setEnabled(true);

    form->electronCheck->setChecked(false);
    form->linearScaleRadio->setChecked(true);
    form->linearTemperatureRadio->setChecked(true);
    form->pointCheck->setChecked(true);
    form->lineCheck->setChecked(false);
    form->pages->setCurrentWidget(form->dataPage);
    form->chartPages->setCurrentIndex(2);
    form->progressBar->setValue(70);
    form->statusPanels->Panels(0)->setText(QStringLiteral("Complete"));
    form->statusPanels->Panels(1)->setText(QStringLiteral("100%"));
    form->pointerIndex = 4;
    form->pointerQuantity = 2;
    form->lastFileName = QStringLiteral("run.txt");
}

void TestAllClear::resetsLoadedWindow()
{
    loadWindow();

    form->allClearAction->trigger();

    QCOMPARE(form->donorSelector->currentText(), QStringLiteral("Donor"));
    QCOMPARE(form->acceptorSelector->currentText(), QStringLiteral("Accepter"));
    QCOMPARE(form->materialSelector->currentText(), QStringLiteral("Materials"));
    QCOMPARE(listOf(form->donorSelector).size(), 9);
    QCOMPARE(listOf(form->acceptorSelector).size(), 9);
    QCOMPARE(listOf(form->materialSelector), (QStringList {"Si", "Ge", "GaAs", "Original"}));
    QVERIFY(form->electronCheck->isChecked());
    QVERIFY(form->holeCheck->isChecked());
    QVERIFY(!form->advancedModeCheck->isChecked());
    QVERIFY(form->materialConstantsPanel->isHidden());
    QVERIFY(!form->saveAsMenu->isEnabled());
    QVERIFY(form->semilogScaleRadio->isChecked());
    QVERIFY(form->inverseTemperatureRadio->isChecked());

    QCOMPARE(form->donorCount, 0);
    QCOMPARE(form->acceptorCount, 0);
    for (StringGrid *table : {form->donorTable, form->acceptorTable}) {
        QCOMPARE(table->RowCount(), 5);
        QVERIFY(dataRowsEmpty(table));
    }
    QCOMPARE(rowOf(form->donorTable, 0), (QStringList {"Donor", "⊿Ed[meV]", "Nd[cm^-3]"}));
    QCOMPARE(rowOf(form->acceptorTable, 0), (QStringList {"Acceptor", "⊿Ea[meV]", "Na[cm^-3]"}));
    QCOMPARE(form->resultTable->RowCount(), 20);
    QVERIFY(dataRowsEmpty(form->resultTable));
    QCOMPARE(rowOf(form->resultTable, 0), resultHeader);
    QCOMPARE(form->nextResultRow, 1);

    int series = 0;
    for (Chart *chart : {form->carrierChart, form->fermiChart, form->bandgapChart}) {
        for (int position = 0; position < chart->SeriesCount(); ++position, ++series)
            QCOMPARE(chart->Series(position).Count(), 0);
    }
    QCOMPARE(series, 19);
    QCOMPARE(form->lineBuffer.Count(), 0);

    for (QLineEdit *edit :
         {form->donorEnergyEdit, form->donorDensityEdit, form->acceptorEnergyEdit,
          form->acceptorDensityEdit, form->bandgapAtZeroEdit, form->alphaEdit, form->betaEdit,
          form->majorityCarrierEdit, form->minorityCarrierEdit, form->conductionTypeEdit,
          form->conductionMinimaEdit, form->electronMassEdit, form->holeMassEdit})
        QCOMPARE(edit->text(), QString());
    QCOMPARE(form->startTemperatureEdit->text(), QStringLiteral("10"));
    QCOMPARE(form->endTemperatureEdit->text(), QStringLiteral("1000"));
    QCOMPARE(form->stepTemperatureEdit->text(), QStringLiteral("10"));
}

void TestAllClear::leavesWhatItDoesNotOwn()
{
    loadWindow();
    // The "Inverse" handler empties the first status panel itself; keep it out of the way.
    form->inverseTemperatureRadio->setChecked(true);
    form->statusPanels->Panels(0)->setText(QStringLiteral("Complete"));

    form->allClearAction->trigger();

    QVERIFY(form->pointCheck->isChecked());
    QVERIFY(!form->lineCheck->isChecked());
    QCOMPARE(form->pages->currentWidget(), form->dataPage);
    QCOMPARE(form->chartPages->currentIndex(), 2);
    QCOMPARE(form->progressBar->value(), 70);
    QCOMPARE(form->statusPanels->Panels(0)->text(), QStringLiteral("Complete"));
    QCOMPARE(form->statusPanels->Panels(1)->text(), QStringLiteral("100%"));
    QCOMPARE(form->pointerIndex, 4);
    QCOMPARE(form->pointerQuantity, 2);
    QCOMPARE(form->lastFileName, QStringLiteral("run.txt"));
    // The other menu items stay as the idle window has them.
    for (QAction *offered : {form->openAction, form->allClearAction, form->runAction,
                             form->defaultSettingAction, form->exitAction})
        QVERIFY(offered->isEnabled());
    for (QAction *notOffered : {form->pauseAction, form->stopAction, form->restartAction})
        QVERIFY(!notOffered->isEnabled());
    // The selected element entries stay as they were, only the texts change.
    QCOMPARE(form->donorSelector->currentIndex(), 4);
    QCOMPARE(form->acceptorSelector->currentIndex(), 0);
}

void TestAllClear::runsClickHandlersOfChangedStatesInOrder()
{
    loadWindow();
    QSignalSpy handlers(form.get(), &MainWindow::handlerCalled);

    form->allClearAction->trigger();

    QCOMPARE(handlerNames(handlers),
             (QStringList {"allClear", "electronToggled", "toggleAdvancedMode", "useSemilogScale",
                           "useInverseTemperatureAxis"}));
}

void TestAllClear::rightAfterStartOnlyAcceptorTextChanges()
{
    QSignalSpy handlers(form.get(), &MainWindow::handlerCalled);

    form->allClearAction->trigger();

    QCOMPARE(handlerNames(handlers), QStringList {"allClear"});
    QCOMPARE(form->acceptorSelector->currentText(), QStringLiteral("Accepter"));
    QCOMPARE(form->donorSelector->currentText(), QStringLiteral("Donor"));
    QCOMPARE(form->materialSelector->currentText(), QStringLiteral("Materials"));
    QVERIFY(listOf(form->donorSelector).isEmpty());
    QCOMPARE(form->resultTable->RowCount(), 20);
    QCOMPARE(rowOf(form->resultTable, 0), resultHeader);
    QCOMPARE(form->donorTable->RowCount(), 5);
    QCOMPARE(form->startTemperatureEdit->text(), QStringLiteral("10"));
    QVERIFY(form->lineCheck->isChecked());
    QVERIFY(!form->pointCheck->isChecked());
    QVERIFY(!form->saveAsMenu->isEnabled());
}

// Rows from nextResultRow down to 1 are cleared and the table ends at 20 rows; rows above
// nextResultRow that remain keep their texts.
void TestAllClear::dataTable_data()
{
    QTest::addColumn<int>("nextDataRow");
    QTest::addColumn<int>("rowCount");

    QTest::newRow("nextResultRow 0 rows 20") << 0 << 20;
    QTest::newRow("nextResultRow 1 rows 20") << 1 << 20;
    QTest::newRow("nextResultRow 8 rows 20") << 8 << 20;
    QTest::newRow("nextResultRow 20 rows 20") << 20 << 20;
    QTest::newRow("nextResultRow 31 rows 31") << 31 << 31;
    QTest::newRow("nextResultRow 12 rows 40") << 12 << 40;
    QTest::newRow("nextResultRow 5 rows 8") << 5 << 8;
    QTest::newRow("nextResultRow 200001 rows 200001") << 200001 << 200001;
}

void TestAllClear::dataTable()
{
    QFETCH(int, nextDataRow);
    QFETCH(int, rowCount);
    fillDataTable(nextDataRow, rowCount);

    form->allClear();

    StringGrid *grid = form->resultTable;
    QCOMPARE(grid->RowCount(), 20);
    QCOMPARE(rowOf(grid, 0), resultHeader);
    for (int row = 1; row < 20; ++row) {
        const bool cleared = row <= nextDataRow;
        const bool everFilled = row < rowCount;
        const QString expected
            = cleared || !everFilled ? QString() : QStringLiteral("r%1").arg(row);
        QCOMPARE(grid->Cells(0, row), expected);
    }
    QCOMPARE(form->nextResultRow, 1);
}

void TestAllClear::acceptorAddedAfterwardsIsStoredAsAccepter()
{
    QVERIFY(pick(form->materialSelector, QStringLiteral("Si")));
    form->allClearAction->trigger();
    form->acceptorEnergyEdit->setText(QStringLiteral("45"));
    form->acceptorDensityEdit->setText(QStringLiteral("1E10"));

    form->addAcceptorButton->click();

    QCOMPARE(rowOf(form->acceptorTable, 1), (QStringList {"Accepter", "45", "1E10"}));
}

QTEST_MAIN(TestAllClear)
#include "tst_all_clear.moc"
