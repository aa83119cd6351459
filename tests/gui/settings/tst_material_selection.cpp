// SPDX-License-Identifier: GPL-3.0-or-later
// The material selector and the advanced-mode box: what choosing a material fills in and
// empties, and what other texts leave alone.
#include "gui/settings/input_model_support.h"

#include <QCheckBox>
#include <QFrame>
#include <QPushButton>
#include <QSignalSpy>

using namespace quorvane;
using namespace quorvane::test;

// Each test drives the settings window through its widgets and then reads the widgets and panels
// back. init() opens a window before a test and cleanup() closes it, and Qt Test runs both for
// each data row as well, so no row inherits levels or text from another. A test usually brings the
// window to a known material, adds levels through addDonor() and addAcceptor(), makes one change
// and compares. Materials arrive by two routes that must not be confused: pick() takes a list
// entry, while typeOver() enters text. The _data functions supply the rows that the function of
// the same name fetches.
class TestMaterialSelection : public QObject, public SettingsWindowFixture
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
    void inputsShowEachTextInItsOwnBox();

private:
    QStringList constants() const;
    void addDonor(const QString &element, const QString &energy);
    void addAcceptor(const QString &element, const QString &energy);
};

void TestMaterialSelection::init()
{
    openWindow();
}

void TestMaterialSelection::cleanup()
{
    closeWindow();
}

// Reads the six fields in a fixed order: band gap at zero, alpha, beta, conduction minima,
// electron mass, hole mass. Every expected list in these tests follows that order, so a change
// here must be made there too. The values are compared as text, so 0.7437 and 0.74370 would
// differ.
QStringList TestMaterialSelection::constants() const
{
    return {ui->bandgapAtZeroEdit->text(), ui->alphaEdit->text(),
            ui->betaEdit->text(),          ui->conductionMinimaEdit->text(),
            ui->electronMassEdit->text(),  ui->holeMassEdit->text()};
}

// Goes through the same fields and button a user would. The density is fixed at 1E16, which is why
// otherText() expects the row Sb, 9.6, 1E16.
void TestMaterialSelection::addDonor(const QString &element, const QString &energy)
{
    // The element is typed rather than picked, so it need not be in the offered list;
    // builtInMaterial() relies on this to add A, B and C.
    typeOver(ui->donorSelector, element);
    typeOver(ui->donorEnergyEdit, energy);
    typeOver(ui->donorDensityEdit, QStringLiteral("1E16"));
    ui->addDonorButton->click();
}

// Counterpart of addDonor() with a density of 1E10, so a level that landed in the wrong table
// would also show by its density.
void TestMaterialSelection::addAcceptor(const QString &element, const QString &energy)
{
    typeOver(ui->acceptorSelector, element);
    typeOver(ui->acceptorEnergyEdit, energy);
    typeOver(ui->acceptorDensityEdit, QStringLiteral("1E10"));
    ui->addAcceptorButton->click();
}

void TestMaterialSelection::builtInMaterial_data()
{
    QTest::addColumn<QString>("material");
    QTest::addColumn<QStringList>("expectedConstants");
    QTest::addColumn<QStringList>("expectedDonors");
    QTest::addColumn<QStringList>("expectedAcceptors");

    // List comparison is strict about order as well as content. An element may stand on both
    // sides: Ag and Hg are donors and acceptors here, as Si is for GaAs. The nine donors are the
    // count that later tests expect for silicon.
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
    // One heading row and six levels make seven. This proves the table really grew, so the check
    // for five rows below shows that it shrank again.
    QCOMPARE(tableRowCount(ui->acceptorTable), 7);
    // Filled after the last level is added, so that the fields hold text just before the pick and
    // their emptiness afterwards is the work of the pick.
    typeOver(ui->donorEnergyEdit, QStringLiteral("1"));
    typeOver(ui->donorDensityEdit, QStringLiteral("2"));
    typeOver(ui->acceptorEnergyEdit, QStringLiteral("3"));
    typeOver(ui->acceptorDensityEdit, QStringLiteral("4"));

    QVERIFY(pick(ui->materialSelector, material));

    QCOMPARE(constants(), expectedConstants);
    QCOMPARE(listOf(ui->donorSelector), expectedDonors);
    QCOMPARE(listOf(ui->acceptorSelector), expectedAcceptors);
    // The placeholder is not one of the offered elements, so the text is checked together with an
    // index of -1: showing Donor while an entry stays selected would be wrong.
    QCOMPARE(ui->donorSelector->currentText(), QStringLiteral("Donor"));
    QCOMPARE(ui->acceptorSelector->currentText(), QStringLiteral("Acceptor"));
    QCOMPARE(ui->donorSelector->currentIndex(), -1);
    QCOMPARE(ui->acceptorSelector->currentIndex(), -1);
    for (QLineEdit *edit : {ui->donorEnergyEdit, ui->donorDensityEdit, ui->acceptorEnergyEdit,
                            ui->acceptorDensityEdit})
        QCOMPARE(edit->text(), QString());
    // The panel's level count and the table's rows are checked separately, because a blanked table
    // could still have levels behind it.
    QCOMPARE(form->donorPanel().levelCount(), 0);
    QCOMPARE(form->acceptorPanel().levelCount(), 0);
    for (QTableView *table : {ui->donorTable, ui->acceptorTable}) {
        QCOMPARE(tableRowCount(table), 5);
        QVERIFY(dataRowsEmpty(table));
    }
    // The headings are row 0 of the table's own data, so emptying the table has to spare that row.
    QCOMPARE(rowOf(ui->donorTable, 0), (QStringList {"Donor", "⊿Ed[meV]", "Nd[cm^-3]"}));
    QCOMPARE(rowOf(ui->acceptorTable, 0), (QStringList {"Acceptor", "⊿Ea[meV]", "Na[cm^-3]"}));
    QVERIFY(!ui->advancedModeCheck->isChecked());
    QVERIFY(ui->materialConstantsPanel->isHidden());
    QCOMPARE(ui->materialSelector->currentText(), material);
}

// Picking the entry that is already selected changes neither index nor text, so a handler that
// listened only for changes would miss it. The pick itself has to count.
void TestMaterialSelection::sameMaterialAgainEmptiesTablesAgain()
{
    QVERIFY(pick(ui->materialSelector, QStringLiteral("Si")));
    addDonor(QStringLiteral("Sb"), QStringLiteral("39"));
    addAcceptor(QStringLiteral("B"), QStringLiteral("45"));
    typeOver(ui->donorEnergyEdit, QStringLiteral("39"));
    typeOver(ui->acceptorDensityEdit, QStringLiteral("1E10"));

    QVERIFY(pick(ui->materialSelector, QStringLiteral("Si")));

    QCOMPARE(form->donorPanel().levelCount(), 0);
    QCOMPARE(form->acceptorPanel().levelCount(), 0);
    QVERIFY(dataRowsEmpty(ui->donorTable));
    QVERIFY(dataRowsEmpty(ui->acceptorTable));
    QCOMPARE(ui->donorEnergyEdit->text(), QString());
    QCOMPARE(ui->acceptorDensityEdit->text(), QString());
    // Nine again, not eighteen: the list is refilled, not appended to.
    QCOMPARE(listOf(ui->donorSelector).size(), 9);
}

void TestMaterialSelection::originalEmptiesConstantsAndShowsThem()
{
    QVERIFY(pick(ui->materialSelector, QStringLiteral("Si")));
    addDonor(QStringLiteral("Sb"), QStringLiteral("39"));

    QVERIFY(pick(ui->materialSelector, QStringLiteral("Original")));

    // Six empty strings, one for each field that constants() reads.
    QCOMPARE(constants(), QStringList(6, QString()));
    // Nothing in this test clicks the box, so the tick can only come from picking Original.
    QVERIFY(ui->advancedModeCheck->isChecked());
    QVERIFY(!ui->materialConstantsPanel->isHidden());
    QVERIFY(listOf(ui->donorSelector).isEmpty());
    QVERIFY(listOf(ui->acceptorSelector).isEmpty());
    QCOMPARE(ui->donorSelector->currentText(), QStringLiteral("Donor"));
    QCOMPARE(ui->acceptorSelector->currentText(), QStringLiteral("Acceptor"));
    QCOMPARE(form->donorPanel().levelCount(), 0);
    QVERIFY(dataRowsEmpty(ui->donorTable));
}

// The tick that Original sets outlives it. Compare builtInMaterial(), where the box was never
// ticked and a built-in material leaves it so.
void TestMaterialSelection::builtInAfterOriginalKeepsAdvancedMode()
{
    QVERIFY(pick(ui->materialSelector, QStringLiteral("Original")));

    QVERIFY(pick(ui->materialSelector, QStringLiteral("Si")));

    QVERIFY(ui->advancedModeCheck->isChecked());
    QVERIFY(!ui->materialConstantsPanel->isHidden());
    QCOMPARE(ui->bandgapAtZeroEdit->text(), QStringLiteral("1.17"));
}

// Texts that name no material, typed key by key; none passes through a material's name on
// the way, so only the last text counts.
void TestMaterialSelection::otherText_data()
{
    QTest::addColumn<QString>("typed");

    // When adding a row, check its prefixes: Six, for instance, would pass through Si, load
    // silicon's constants and empty the tables before the last key.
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
    QVERIFY(pick(ui->materialSelector, QStringLiteral("Ge")));
    addDonor(QStringLiteral("Sb"), QStringLiteral("9.6"));
    addAcceptor(QStringLiteral("B"), QStringLiteral("10"));
    // Differs from germanium's own 0.7437, so the test can tell a constant that was kept from one
    // that was loaded again.
    typeOver(ui->bandgapAtZeroEdit, QStringLiteral("0.75"));
    typeOver(ui->donorEnergyEdit, QStringLiteral("1"));
    typeOver(ui->donorDensityEdit, QStringLiteral("2"));
    typeOver(ui->acceptorEnergyEdit, QStringLiteral("3"));
    typeOver(ui->acceptorDensityEdit, QStringLiteral("4"));
    // An element that is in no list, so the return to Donor below is a visible change.
    typeOver(ui->donorSelector, QStringLiteral("Xx"));

    typeOver(ui->materialSelector, typed);

    QCOMPARE(ui->materialSelector->currentText(), typed);
    QVERIFY(listOf(ui->donorSelector).isEmpty());
    QVERIFY(listOf(ui->acceptorSelector).isEmpty());
    QCOMPARE(ui->donorSelector->currentText(), QStringLiteral("Donor"));
    QCOMPARE(ui->acceptorSelector->currentText(), QStringLiteral("Acceptor"));
    for (QLineEdit *edit : {ui->donorEnergyEdit, ui->donorDensityEdit, ui->acceptorEnergyEdit,
                            ui->acceptorDensityEdit})
        QCOMPARE(edit->text(), QString());
    // The user's 0.75 followed by germanium's other five constants: text that names no material
    // leaves the constants as they stand.
    QCOMPARE(constants(), (QStringList {"0.75", "4.774", "235", "4", "0.22", "0.29"}));
    QCOMPARE(form->donorPanel().levelCount(), 1);
    QCOMPARE(form->acceptorPanel().levelCount(), 1);
    // Row 1 is the first level, below the headings. The levels stay although the lists they were
    // chosen from are now empty.
    QCOMPARE(rowOf(ui->donorTable, 1), (QStringList {"Sb", "9.6", "1E16"}));
    QCOMPARE(rowOf(ui->acceptorTable, 1), (QStringList {"B", "10", "1E10"}));
}

void TestMaterialSelection::emptiedTextGivesBackPlaceholder()
{
    QVERIFY(pick(ui->materialSelector, QStringLiteral("Si")));
    addDonor(QStringLiteral("Sb"), QStringLiteral("39"));
    // Made after the pick, so the signal for Si is not counted. The single signal expected below
    // belongs to the emptying, which is announced although it names no material.
    QSignalSpy choices(&form->materialPanel(), &MaterialPanel::materialChosen);

    typeOver(ui->materialSelector, QString());

    QCOMPARE(ui->materialSelector->currentText(), QStringLiteral("Materials"));
    // Putting the text back must not choose a material a second time.
    QCOMPARE(choices.count(), 1);
    QVERIFY(listOf(ui->donorSelector).isEmpty());
    QCOMPARE(ui->bandgapAtZeroEdit->text(), QStringLiteral("1.17"));
    QCOMPARE(form->donorPanel().levelCount(), 1);
}

// The typed text alone brings in silicon's data, but no list entry becomes selected. The index
// must also leave the GaAs entry, or it would contradict the text.
void TestMaterialSelection::typedMaterialLeavesNoEntrySelected()
{
    QVERIFY(pick(ui->materialSelector, QStringLiteral("GaAs")));

    typeOver(ui->materialSelector, QStringLiteral("Si"));

    QCOMPARE(ui->materialSelector->currentText(), QStringLiteral("Si"));
    QCOMPARE(ui->materialSelector->currentIndex(), -1);
    QCOMPARE(listOf(ui->donorSelector).size(), 9);
    QCOMPARE(ui->bandgapAtZeroEdit->text(), QStringLiteral("1.17"));
}

// Typing is never completed, case-folded or matched when the focus leaves; only Enter over
// a listed name, spelt exactly, chooses that material.
void TestMaterialSelection::typedMaterialStaysAsTyped_data()
{
    QTest::addColumn<QString>("typed");
    // Either Enter or the name of the field that the focus moves to.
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
    // G begins both Ge and GaAs, so any completion would replace it with one of them.
    QTest::newRow("G, focus leaves") << "G" << leave << -1 << gaAs << 1;
    // The exact name loads silicon's constants and empties the table without Enter. Enter, in the
    // next row, adds only the selected entry: 0 instead of -1.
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
    QVERIFY(pick(ui->materialSelector, QStringLiteral("GaAs")));
    // One level beforehand makes the count telling: 1 means the table was left alone, 0 that a
    // material was loaded.
    addDonor(QStringLiteral("Te"), QStringLiteral("3"));
    form->activateWindow();
    // Keyboard focus belongs to the active window, so clicking and typing before activation has
    // finished could lose the focus changes this test is about.
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    auto *materialSelector = widgetNamed<QComboBox>(form.get(), QStringLiteral("Select Material"));
    QVERIFY(materialSelector);

    QVERIFY(clickAndType(materialSelector, typed));
    QVERIFY(finishTyping(form.get(), finish));

    QCOMPARE(materialSelector->currentText(), typed);
    QCOMPARE(materialSelector->currentIndex(), expectedEntry);
    QCOMPARE(constants(), expectedConstants);
    QCOMPARE(form->donorPanel().levelCount(), expectedDonorCount);
    QVERIFY(dialogs->messages.isEmpty());
}

// The first click shows the panel because picking Si in a fresh window leaves the box unticked;
// the second hides it again, and the constants must come through both unchanged.
void TestMaterialSelection::advancedModeOnlyShowsOrHidesConstants()
{
    QVERIFY(pick(ui->materialSelector, QStringLiteral("Si")));

    ui->advancedModeCheck->click();
    QVERIFY(!ui->materialConstantsPanel->isHidden());
    ui->advancedModeCheck->click();

    QVERIFY(ui->materialConstantsPanel->isHidden());
    QCOMPARE(constants(), (QStringList {"1.17", "4.73", "636", "6", "0.33", "0.55"}));
}

// Every setting has its own text: nine different ones show any two boxes crossed on the way
// into the panel or back out of it.
void TestMaterialSelection::inputsShowEachTextInItsOwnBox()
{
    // Filled by position, so the order must match the struct's fields. The material is germanium,
    // but 0.744 and 0.31 differ from its built-in 0.7437 and 0.29: if setting the material filled
    // in its constants over the given ones, the comparison would fail.
    DataFileSettings inputs {"Ge",  "11", "22",   "3",    "0.744", "4.774",
                             "235", "4",  "0.22", "0.31", {},      {}};
    // Gives the panel a level it should not pass on; without one, the unchanged donor count below
    // would prove nothing.
    inputs.donors = {{"P", "12", "1E15"}};
    const int donorsBefore = form->donorPanel().levelCount();
    form->materialPanel().setInputs(inputs);

    QCOMPARE(ui->materialSelector->currentText(), QStringLiteral("Ge"));
    const std::pair<QLineEdit *, QString> shown[] = {
        {ui->startTemperatureEdit, "11"}, {ui->endTemperatureEdit, "22"},
        {ui->stepTemperatureEdit, "3"},   {ui->bandgapAtZeroEdit, "0.744"},
        {ui->alphaEdit, "4.774"},         {ui->betaEdit, "235"},
        {ui->conductionMinimaEdit, "4"},  {ui->electronMassEdit, "0.22"},
        {ui->holeMassEdit, "0.31"},
    };
    for (const auto &[edit, text] : shown)
        QCOMPARE(edit->text(), text);
    // The panel holds no levels: they stay the impurity tables' business.
    QCOMPARE(form->donorPanel().levelCount(), donorsBefore);

    const DataFileSettings back = form->materialPanel().inputs();
    QCOMPARE(back.material, inputs.material);
    // Pointers to members let one loop compare the nine texts; a new text setting has to be added
    // both here and to the list of fields above.
    for (auto field :
         {&DataFileSettings::startT, &DataFileSettings::endT, &DataFileSettings::stepT,
          &DataFileSettings::eg0, &DataFileSettings::alphaE4, &DataFileSettings::beta,
          &DataFileSettings::mc, &DataFileSettings::mdeRatio, &DataFileSettings::mdhRatio})
        QCOMPARE(back.*field, inputs.*field);
    // Empty although a donor was passed in, so a caller that needs complete settings must add the
    // levels from elsewhere.
    QVERIFY(back.donors.empty());
}

// Supplies main() with an application object and runs the private slots as tests. The moc include
// after it is needed because the Q_OBJECT class is defined in a source file, not a header.
QTEST_MAIN(TestMaterialSelection)
#include "tst_material_selection.moc"
