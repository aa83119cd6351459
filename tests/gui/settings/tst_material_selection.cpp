// The material selector and the advanced-mode box: what choosing a material fills in and
// empties, and what other texts leave alone.
#include "gui/settings/input_model_support.h"

#include <QCheckBox>
#include <QFrame>
#include <QPushButton>
#include <QSignalSpy>

#include <memory>

using namespace quorvane;
using namespace quorvane::test;

class TestMaterialSelection : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void builtInMaterial_data();
    void builtInMaterial();
    void sameMaterialAgainEmptiesTablesAgain();
    void originalEmptiesConstantsAndShowsThem();
    void builtInAfterOriginalKeepsAdvancedMode();
    void otherText_data();
    void otherText();
    void emptiedTextGivesBackPlaceholder();
    void typedMaterialLeavesNoEntrySelected();
    void typedMaterialStaysAsTyped_data();
    void typedMaterialStaysAsTyped();
    void advancedModeOnlyShowsOrHidesConstants();

private:
    QStringList constants() const;
    void addDonor(const QString &element, const QString &energy);
    void addAcceptor(const QString &element, const QString &energy);

    std::unique_ptr<TForm1> form;
    std::unique_ptr<RecordingDialogs> dialogs;
};

void TestMaterialSelection::init()
{
    dialogs = std::make_unique<RecordingDialogs>();
    form = std::make_unique<TForm1>();
    form->show();
}

void TestMaterialSelection::cleanup()
{
    form.reset();
    dialogs.reset();
}

QStringList TestMaterialSelection::constants() const
{
    return {form->Edit8->text(),  form->Edit9->text(),  form->Edit10->text(),
            form->Edit14->text(), form->Edit15->text(), form->Edit16->text()};
}

void TestMaterialSelection::addDonor(const QString &element, const QString &energy)
{
    form->ComboBox1->setEditText(element);
    form->Edit1->setText(energy);
    form->Edit2->setText(QStringLiteral("1E16"));
    form->Button1->click();
}

void TestMaterialSelection::addAcceptor(const QString &element, const QString &energy)
{
    form->ComboBox2->setEditText(element);
    form->Edit3->setText(energy);
    form->Edit4->setText(QStringLiteral("1E10"));
    form->Button2->click();
}

void TestMaterialSelection::builtInMaterial_data()
{
    QTest::addColumn<QString>("material");
    QTest::addColumn<QStringList>("expectedConstants");
    QTest::addColumn<QStringList>("expectedDonors");
    QTest::addColumn<QStringList>("expectedAcceptors");

    QTest::newRow("Si") << "Si" << QStringList {"1.17", "4.73", "636", "6", "0.33", "0.55"}
                        << QStringList {"Li", "Sb", "P", "As", "Bi", "Mn", "Ag", "Pt", "Hg"}
                        << QStringList {"B", "Al", "Ga", "In", "Ti", "Co", "O", "Ag", "Hg"};
    QTest::newRow("Ge") << "Ge" << QStringList {"0.7437", "4.774", "235", "4", "0.22", "0.29"}
                        << QStringList {"Li", "Sb", "P", "As", "S"}
                        << QStringList {"B", "Al", "Tl", "Ga", "In"};
    QTest::newRow("GaAs") << "GaAs" << QStringList {"1.519", "5.405", "204", "1", "0.067", "0.47"}
                          << QStringList {"Te", "Si"}
                          << QStringList {"Mg", "C",  "Cd", "Li", "Zn", "Mn",
                                          "Co", "Ni", "Si", "Ge", "Cr"};
}

void TestMaterialSelection::builtInMaterial()
{
    QFETCH(QString, material);
    QFETCH(QStringList, expectedConstants);
    QFETCH(QStringList, expectedDonors);
    QFETCH(QStringList, expectedAcceptors);
    // Tables of different lengths, the acceptor table grown past its first five rows.
    for (const char *element : {"A", "B", "C"})
        addDonor(QString::fromLatin1(element), QStringLiteral("10"));
    for (const char *element : {"A", "B", "C", "D", "E", "F"})
        addAcceptor(QString::fromLatin1(element), QStringLiteral("20"));
    QCOMPARE(form->StringGrid3->RowCount(), 7);
    form->Edit1->setText(QStringLiteral("1"));
    form->Edit2->setText(QStringLiteral("2"));
    form->Edit3->setText(QStringLiteral("3"));
    form->Edit4->setText(QStringLiteral("4"));

    QVERIFY(pick(form->ComboBox3, material));

    QCOMPARE(constants(), expectedConstants);
    QCOMPARE(listOf(form->ComboBox1), expectedDonors);
    QCOMPARE(listOf(form->ComboBox2), expectedAcceptors);
    QCOMPARE(form->ComboBox1->currentText(), QStringLiteral("Donor"));
    QCOMPARE(form->ComboBox2->currentText(), QStringLiteral("Acceptor"));
    QCOMPARE(form->ComboBox1->currentIndex(), -1);
    QCOMPARE(form->ComboBox2->currentIndex(), -1);
    for (QLineEdit *edit : {form->Edit1, form->Edit2, form->Edit3, form->Edit4})
        QCOMPARE(edit->text(), QString());
    QCOMPARE(form->DonorCount, 0);
    QCOMPARE(form->AcceptorCount, 0);
    for (StringGrid *table : {form->StringGrid2, form->StringGrid3}) {
        QCOMPARE(table->RowCount(), 5);
        QVERIFY(dataRowsEmpty(table));
    }
    QCOMPARE(rowOf(form->StringGrid2, 0), (QStringList {"Donor", "⊿Ed[meV]", "Nd[cm^-3]"}));
    QCOMPARE(rowOf(form->StringGrid3, 0), (QStringList {"Acceptor", "⊿Ea[meV]", "Na[cm^-3]"}));
    QVERIFY(!form->CheckBox3->isChecked());
    QVERIFY(form->Panel2->isHidden());
    QCOMPARE(form->ComboBox3->currentText(), material);
}

void TestMaterialSelection::sameMaterialAgainEmptiesTablesAgain()
{
    QVERIFY(pick(form->ComboBox3, QStringLiteral("Si")));
    addDonor(QStringLiteral("Sb"), QStringLiteral("39"));
    addAcceptor(QStringLiteral("B"), QStringLiteral("45"));
    form->Edit1->setText(QStringLiteral("39"));
    form->Edit4->setText(QStringLiteral("1E10"));

    QVERIFY(pick(form->ComboBox3, QStringLiteral("Si")));

    QCOMPARE(form->DonorCount, 0);
    QCOMPARE(form->AcceptorCount, 0);
    QVERIFY(dataRowsEmpty(form->StringGrid2));
    QVERIFY(dataRowsEmpty(form->StringGrid3));
    QCOMPARE(form->Edit1->text(), QString());
    QCOMPARE(form->Edit4->text(), QString());
    QCOMPARE(listOf(form->ComboBox1).size(), 9);
}

void TestMaterialSelection::originalEmptiesConstantsAndShowsThem()
{
    QVERIFY(pick(form->ComboBox3, QStringLiteral("Si")));
    addDonor(QStringLiteral("Sb"), QStringLiteral("39"));
    QSignalSpy handlers(form.get(), &TForm1::handlerCalled);

    QVERIFY(pick(form->ComboBox3, QStringLiteral("Original")));

    QCOMPARE(constants(), QStringList(6, QString()));
    QVERIFY(form->CheckBox3->isChecked());
    QVERIFY(!form->Panel2->isHidden());
    QCOMPARE(handlers.count(), 2);
    QCOMPARE(handlers.at(1).at(0).toString(), QStringLiteral("CheckBox3Click"));
    QVERIFY(listOf(form->ComboBox1).isEmpty());
    QVERIFY(listOf(form->ComboBox2).isEmpty());
    QCOMPARE(form->ComboBox1->currentText(), QStringLiteral("Donor"));
    QCOMPARE(form->ComboBox2->currentText(), QStringLiteral("Acceptor"));
    QCOMPARE(form->DonorCount, 0);
    QVERIFY(dataRowsEmpty(form->StringGrid2));
}

void TestMaterialSelection::builtInAfterOriginalKeepsAdvancedMode()
{
    QVERIFY(pick(form->ComboBox3, QStringLiteral("Original")));

    QVERIFY(pick(form->ComboBox3, QStringLiteral("Si")));

    QVERIFY(form->CheckBox3->isChecked());
    QVERIFY(!form->Panel2->isHidden());
    QCOMPARE(form->Edit8->text(), QStringLiteral("1.17"));
}

// Texts that name no material, typed key by key; none passes through a material's name on
// the way, so only the last text counts.
void TestMaterialSelection::otherText_data()
{
    QTest::addColumn<QString>("typed");

    QTest::newRow("si in lower case") << "si";
    QTest::newRow("SI in upper case") << "SI";
    QTest::newRow("Materials") << "Materials";
    QTest::newRow("partial GaA") << "GaA";
    QTest::newRow("blank then Si") << " Si";
    QTest::newRow("partial Orig") << "Orig";
}

void TestMaterialSelection::otherText()
{
    QFETCH(QString, typed);
    QVERIFY(pick(form->ComboBox3, QStringLiteral("Ge")));
    addDonor(QStringLiteral("Sb"), QStringLiteral("9.6"));
    addAcceptor(QStringLiteral("B"), QStringLiteral("10"));
    form->Edit8->setText(QStringLiteral("0.75"));
    form->Edit1->setText(QStringLiteral("1"));
    form->Edit2->setText(QStringLiteral("2"));
    form->Edit3->setText(QStringLiteral("3"));
    form->Edit4->setText(QStringLiteral("4"));
    form->ComboBox1->setEditText(QStringLiteral("Xx"));

    typeOver(form->ComboBox3, typed);

    QCOMPARE(form->ComboBox3->currentText(), typed);
    QVERIFY(listOf(form->ComboBox1).isEmpty());
    QVERIFY(listOf(form->ComboBox2).isEmpty());
    QCOMPARE(form->ComboBox1->currentText(), QStringLiteral("Donor"));
    QCOMPARE(form->ComboBox2->currentText(), QStringLiteral("Acceptor"));
    for (QLineEdit *edit : {form->Edit1, form->Edit2, form->Edit3, form->Edit4})
        QCOMPARE(edit->text(), QString());
    QCOMPARE(constants(), (QStringList {"0.75", "4.774", "235", "4", "0.22", "0.29"}));
    QCOMPARE(form->DonorCount, 1);
    QCOMPARE(form->AcceptorCount, 1);
    QCOMPARE(rowOf(form->StringGrid2, 1), (QStringList {"Sb", "9.6", "1E16"}));
    QCOMPARE(rowOf(form->StringGrid3, 1), (QStringList {"B", "10", "1E10"}));
}

void TestMaterialSelection::emptiedTextGivesBackPlaceholder()
{
    QVERIFY(pick(form->ComboBox3, QStringLiteral("Si")));
    addDonor(QStringLiteral("Sb"), QStringLiteral("39"));
    QSignalSpy handlers(form.get(), &TForm1::handlerCalled);

    typeOver(form->ComboBox3, QString());

    QCOMPARE(form->ComboBox3->currentText(), QStringLiteral("Materials"));
    // Putting the text back must not run the handler a second time.
    QCOMPARE(handlers.count(), 1);
    QVERIFY(listOf(form->ComboBox1).isEmpty());
    QCOMPARE(form->Edit8->text(), QStringLiteral("1.17"));
    QCOMPARE(form->DonorCount, 1);
}

void TestMaterialSelection::typedMaterialLeavesNoEntrySelected()
{
    QVERIFY(pick(form->ComboBox3, QStringLiteral("GaAs")));

    typeOver(form->ComboBox3, QStringLiteral("Si"));

    QCOMPARE(form->ComboBox3->currentText(), QStringLiteral("Si"));
    QCOMPARE(form->ComboBox3->currentIndex(), -1);
    QCOMPARE(listOf(form->ComboBox1).size(), 9);
    QCOMPARE(form->Edit8->text(), QStringLiteral("1.17"));
}

// Typing is never completed, case-folded or matched when the focus leaves; only Enter over
// a listed name, spelt exactly, chooses that material.
void TestMaterialSelection::typedMaterialStaysAsTyped_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("finish");
    QTest::addColumn<int>("expectedEntry");
    QTest::addColumn<QStringList>("expectedConstants");
    QTest::addColumn<int>("expectedDonorCount");

    const QStringList gaAs {"1.519", "5.405", "204", "1", "0.067", "0.47"};
    const QStringList si {"1.17", "4.73", "636", "6", "0.33", "0.55"};
    const QString leave = QStringLiteral("For, start temperature[K]");
    QTest::newRow("si, focus leaves") << "si" << leave << -1 << gaAs << 1;
    QTest::newRow("si, Enter") << "si"
                               << "Enter" << -1 << gaAs << 1;
    QTest::newRow("G, focus leaves") << "G" << leave << -1 << gaAs << 1;
    QTest::newRow("Si, focus leaves") << "Si" << leave << -1 << si << 0;
    QTest::newRow("Si, Enter") << "Si"
                               << "Enter" << 0 << si << 0;
}

void TestMaterialSelection::typedMaterialStaysAsTyped()
{
    QFETCH(QString, typed);
    QFETCH(QString, finish);
    QFETCH(int, expectedEntry);
    QFETCH(QStringList, expectedConstants);
    QFETCH(int, expectedDonorCount);
    QVERIFY(pick(form->ComboBox3, QStringLiteral("GaAs")));
    addDonor(QStringLiteral("Te"), QStringLiteral("3"));
    form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    auto *materialSelector = widgetNamed<QComboBox>(form.get(), QStringLiteral("Select Material"));
    QVERIFY(materialSelector);

    QVERIFY(clickAndType(materialSelector, typed));
    QVERIFY(finishTyping(form.get(), finish));

    QCOMPARE(materialSelector->currentText(), typed);
    QCOMPARE(materialSelector->currentIndex(), expectedEntry);
    QCOMPARE(constants(), expectedConstants);
    QCOMPARE(form->DonorCount, expectedDonorCount);
    QVERIFY(dialogs->messages.isEmpty());
}

void TestMaterialSelection::advancedModeOnlyShowsOrHidesConstants()
{
    QVERIFY(pick(form->ComboBox3, QStringLiteral("Si")));

    form->CheckBox3->click();
    QVERIFY(!form->Panel2->isHidden());
    form->CheckBox3->click();

    QVERIFY(form->Panel2->isHidden());
    QCOMPARE(constants(), (QStringList {"1.17", "4.73", "636", "6", "0.33", "0.55"}));
}

QTEST_MAIN(TestMaterialSelection)
#include "tst_material_selection.moc"
