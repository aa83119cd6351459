// SPDX-License-Identifier: GPL-3.0-or-later
// The donor and acceptor tables: adding with its refusals and duplicate check, deleting the
// last row, the table height, and emptying both tables.
#include "gui/settings/input_model_support.h"

#include "core/impurity_kind.h"

#include <QPushButton>

using namespace quorvane;
using namespace quorvane::test;

// Works the donor and acceptor tables through the window's own inputs and buttons, and checks the
// stored levels, the shown rows, the inputs left behind and the messages raised. Small helpers map
// a kind to its widgets and panel; add fills the inputs and clicks, so a test sees acceptance or
// refusal by its effects. An accepted level is stored as typed and resets the inputs, a missing
// energy or density is refused silently, and a repeated pair of element and energy is refused with
// a message. The two tables are independent, and each shows a title row and at least four data
// rows.
Q_DECLARE_METATYPE(quorvane::ImpurityKind)

namespace {

// Short names at file scope, shared by the data tables and the helpers.
const auto donor = ImpurityKind::Donor;
const auto acceptor = ImpurityKind::Acceptor;

// The three texts of one level, used both for what a test enters and for what it reads back from
// the window.
struct Inputs
{
    QString element;
    QString energy;
    QString density;
};

} // namespace

// QObject has to stay the first base class, as moc requires, with the plain fixture after it.
class TestImpurityTables : public QObject, public SettingsWindowFixture
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void addStoresTextsAsTyped_data();
    void addStoresTextsAsTyped();
    void incompleteAddChangesNothing_data();
    void incompleteAddChangesNothing();
    void rowCountAroundFifthRow_data();
    void rowCountAroundFifthRow();
    void noLimitOnRows();
    void duplicate_data();
    void duplicate();
    void typedElementIsStoredAsTyped_data();
    void typedElementIsStoredAsTyped();
    void eachKindComparedWithItsOwnTable_data();
    void eachKindComparedWithItsOwnTable();
    void duplicateRefusedOnlyByItsOwnTable();
    void deleteOnEmptyTableIsIgnored_data();
    void deleteOnEmptyTableIsIgnored();
    void clearEmptiesTables_data();
    void clearEmptiesTables();

private:
    QComboBox *selector(ImpurityKind kind) const;
    QLineEdit *energyEdit(ImpurityKind kind) const;
    QLineEdit *densityEdit(ImpurityKind kind) const;
    QTableView *table(ImpurityKind kind) const;
    int count(ImpurityKind kind) const;
    ImpurityPanel &panel(ImpurityKind kind) const;
    Inputs inputs(ImpurityKind kind) const;
    void enter(ImpurityKind kind, const Inputs &texts);
    void add(ImpurityKind kind, const Inputs &texts);
    void remove(ImpurityKind kind);
};

// Runs before each data row, so tables, inputs and recorded messages start afresh and the counts
// in the tests can be absolute.
void TestImpurityTables::init()
{
    openWindow();
}

void TestImpurityTables::cleanup()
{
    closeWindow();
}

// Like the other accessors by kind, this treats everything that is not donor as acceptor.
QComboBox *TestImpurityTables::selector(ImpurityKind kind) const
{
    return kind == donor ? ui->donorSelector : ui->acceptorSelector;
}

QLineEdit *TestImpurityTables::energyEdit(ImpurityKind kind) const
{
    return kind == donor ? ui->donorEnergyEdit : ui->acceptorEnergyEdit;
}

QLineEdit *TestImpurityTables::densityEdit(ImpurityKind kind) const
{
    return kind == donor ? ui->donorDensityEdit : ui->acceptorDensityEdit;
}

QTableView *TestImpurityTables::table(ImpurityKind kind) const
{
    return kind == donor ? ui->donorTable : ui->acceptorTable;
}

// Counts stored levels, not shown rows. An empty table still shows five rows, title included, so
// the two must not be swapped in a check.
int TestImpurityTables::count(ImpurityKind kind) const
{
    return panel(kind).levelCount();
}

// Gives write access although the method is const, because the panel belongs to the form and not
// to this object.
ImpurityPanel &TestImpurityTables::panel(ImpurityKind kind) const
{
    return kind == donor ? form->donorPanel() : form->acceptorPanel();
}

// Takes copies of the current texts, so the result does not follow later changes in the window.
Inputs TestImpurityTables::inputs(ImpurityKind kind) const
{
    return {selector(kind)->currentText(), energyEdit(kind)->text(), densityEdit(kind)->text()};
}

// Fills the inputs without pressing Add, so that a test can prepare both kinds before clicking
// either button.
void TestImpurityTables::enter(ImpurityKind kind, const Inputs &texts)
{
    // Set, not typed: typing a selector empty brings its placeholder back, and some rows
    // store texts a keyboard cannot leave there.
    selector(kind)->setEditText(texts.element);
    typeOver(energyEdit(kind), texts.energy);
    typeOver(densityEdit(kind), texts.density);
}

// Does not report whether the level was taken. Callers tell from the count, the inputs and the
// messages; setup code that relies on an add must use texts that are neither incomplete nor
// duplicates.
void TestImpurityTables::add(ImpurityKind kind, const Inputs &texts)
{
    enter(kind, texts);
    (kind == donor ? ui->addDonorButton : ui->addAcceptorButton)->click();
}

// Takes no row, because the button deletes the last level, whichever that is.
void TestImpurityTables::remove(ImpurityKind kind)
{
    (kind == donor ? ui->deleteDonorButton : ui->deleteAcceptorButton)->click();
}

void TestImpurityTables::addStoresTextsAsTyped_data()
{
    QTest::addColumn<ImpurityKind>("kind");
    QTest::addColumn<QString>("element");
    QTest::addColumn<QString>("energy");
    QTest::addColumn<QString>("density");

    QTest::newRow("donor Sb 39 1E16") << donor << "Sb"
                                      << "39"
                                      << "1E16";
    QTest::newRow("acceptor B 45 10000000000") << acceptor << "B"
                                               << "45"
                                               << "10000000000";
    QTest::newRow("donor blanks kept") << donor << " Sb "
                                       << " 39"
                                       << "1E16 ";
    // A single blank is not empty, so it passes the check that refuses a missing energy.
    QTest::newRow("donor blank energy counts as given") << donor << "Sb"
                                                        << " "
                                                        << "1E16";
    QTest::newRow("acceptor blank density counts as given") << acceptor << "B"
                                                            << "45"
                                                            << " ";
    // Nothing is parsed on adding; texts that are not numbers are stored just the same.
    QTest::newRow("acceptor texts that are no numbers") << acceptor << "B"
                                                        << "abc"
                                                        << "1,5e";
    // The placeholder is stored as an element name like any other text, so adding without choosing
    // an element succeeds.
    QTest::newRow("donor placeholder as element") << donor << "Donor"
                                                  << "39"
                                                  << "1E16";
    QTest::newRow("acceptor placeholder as element") << acceptor << "Acceptor"
                                                     << "45"
                                                     << "1E10";
    // An empty element does not block the add, unlike an empty energy or density.
    QTest::newRow("donor empty element") << donor << ""
                                         << "39"
                                         << "1E16";
}

void TestImpurityTables::addStoresTextsAsTyped()
{
    QFETCH(ImpurityKind, kind);
    QFETCH(QString, element);
    QFETCH(QString, energy);
    QFETCH(QString, density);

    add(kind, {element, energy, density});

    QCOMPARE(count(kind), 1);
    QCOMPARE(rowOf(table(kind), 1), (QStringList {element, energy, density}));
    // One title row plus the four data rows shown at least, so a single level does not change the
    // height.
    QCOMPARE(tableRowCount(table(kind)), 5);
    // Acceptance resets the inputs: the selector shows its placeholder again and both fields are
    // emptied. A refused add leaves all three alone.
    QCOMPARE(selector(kind)->currentText(), kind == donor ? "Donor" : "Acceptor");
    QCOMPARE(energyEdit(kind)->text(), QString());
    QCOMPARE(densityEdit(kind)->text(), QString());
    QVERIFY(dialogs->messages.isEmpty());
}

// Each row leaves out the energy, the density or both. The element is given in all of them, so it
// cannot be the reason for the refusal.
void TestImpurityTables::incompleteAddChangesNothing_data()
{
    QTest::addColumn<ImpurityKind>("kind");
    QTest::addColumn<QString>("energy");
    QTest::addColumn<QString>("density");

    QTest::newRow("donor energy only") << donor << "39"
                                       << "";
    QTest::newRow("donor density only") << donor << ""
                                        << "1E16";
    QTest::newRow("acceptor energy only") << acceptor << "45"
                                          << "";
    QTest::newRow("acceptor density only") << acceptor << ""
                                           << "1E10";
    QTest::newRow("acceptor neither") << acceptor << ""
                                      << "";
}

void TestImpurityTables::incompleteAddChangesNothing()
{
    QFETCH(ImpurityKind, kind);
    QFETCH(QString, energy);
    QFETCH(QString, density);
    // A level stored beforehand, so that the test also notices a refused add that damages existing
    // rows or changes their number.
    add(kind, {QStringLiteral("Sb"), QStringLiteral("39"), QStringLiteral("1E16")});
    // P differs from the stored Sb, which rules out the duplicate check as the cause of the
    // refusal.
    const Inputs entered {QStringLiteral("P"), energy, density};

    add(kind, entered);

    QCOMPARE(count(kind), 1);
    // Row 2 is where a second level would have gone.
    QVERIFY(rowOf(table(kind), 2).join(QString()).isEmpty());
    const Inputs after = inputs(kind);
    QCOMPARE(after.element, entered.element);
    QCOMPARE(after.energy, entered.energy);
    QCOMPARE(after.density, entered.density);
    // An incomplete add is refused without a message, in contrast to a duplicate.
    QVERIFY(dialogs->messages.isEmpty());
}

void TestImpurityTables::rowCountAroundFifthRow_data()
{
    QTest::addColumn<ImpurityKind>("kind");

    QTest::newRow("donor") << donor;
    QTest::newRow("acceptor") << acceptor;
}

void TestImpurityTables::rowCountAroundFifthRow()
{
    QFETCH(ImpurityKind, kind);
    const QStringList elements {"E1", "E2", "E3", "E4", "E5"};
    // Up to four levels only fill rows that are already there, so the height stays at five after
    // each add.
    for (int added = 0; added < 4; ++added) {
        add(kind, {elements.at(added), QStringLiteral("10"), QStringLiteral("1E15")});
        QCOMPARE(tableRowCount(table(kind)), 5);
    }

    // The fifth level is the first to need a row of its own: title plus five makes six.
    add(kind, {elements.at(4), QStringLiteral("10"), QStringLiteral("1E15")});
    QCOMPARE(count(kind), 5);
    QCOMPARE(tableRowCount(table(kind)), 6);
    QCOMPARE(rowOf(table(kind), 5), (QStringList {"E5", "10", "1E15"}));

    // Back to four levels, so the extra row goes too; from here on deleting empties rows without
    // removing them.
    remove(kind);
    QCOMPARE(count(kind), 4);
    QCOMPARE(tableRowCount(table(kind)), 5);
    for (int remaining = 3; remaining >= 0; --remaining) {
        remove(kind);
        QCOMPARE(count(kind), remaining);
        QCOMPARE(tableRowCount(table(kind)), 5);
        // The row just vacated. With three levels left this is row 4, which held E4.
        QVERIFY(rowOf(table(kind), remaining + 1).join(QString()).isEmpty());
        // The last level left sits in the row numbered like the count: with three left, row 3
        // shows E3, which is element 2 of the list. At zero that row would be the title, so it is
        // skipped.
        if (remaining > 0)
            QCOMPARE(cellText(table(kind), 0, remaining), elements.at(remaining - 1));
    }
}

void TestImpurityTables::noLimitOnRows()
{
    for (int added = 1; added <= 60; ++added)
        add(donor, {QStringLiteral("E%1").arg(added), QStringLiteral("10"), QStringLiteral("1")});

    QCOMPARE(form->donorPanel().levelCount(), 60);
    // Sixty levels and the title row.
    QCOMPARE(tableRowCount(ui->donorTable), 61);
    QCOMPARE(rowOf(ui->donorTable, 60), (QStringList {"E60", "10", "1"}));
    // The acceptor table keeps its smallest height, so growth in one table does not reach the
    // other.
    QCOMPARE(tableRowCount(ui->acceptorTable), 5);
}

void TestImpurityTables::duplicate_data()
{
    QTest::addColumn<ImpurityKind>("kind");
    QTest::addColumn<QStringList>("existing"); // "element|energy" per row
    QTest::addColumn<QString>("element");
    QTest::addColumn<QString>("energy");
    QTest::addColumn<QString>("density");
    QTest::addColumn<bool>("refused");

    const QStringList sb39 {"Sb|39"};
    const QStringList b45al67 {"B|45", "Al|67"};
    QTest::newRow("donor Sb 39 twice") << donor << sb39 << "Sb"
                                       << "39"
                                       << "1E16" << true;
    // The density takes no part in the comparison, so a different one does not make the level new.
    QTest::newRow("donor Sb 39 other density") << donor << sb39 << "Sb"
                                               << "39"
                                               << "5E17" << true;
    QTest::newRow("donor Sb 40 after Sb 39") << donor << sb39 << "Sb"
                                             << "40"
                                             << "1E16" << false;
    // Energies are compared as text: 39.0 and 39 are the same number but different entries.
    QTest::newRow("donor Sb 39.0 after Sb 39") << donor << sb39 << "Sb"
                                               << "39.0"
                                               << "1E16" << false;
    QTest::newRow("donor sb 39 after Sb 39") << donor << sb39 << "sb"
                                             << "39"
                                             << "1E16" << false;
    // The trailing blank makes this another element, since nothing is trimmed before comparing.
    QTest::newRow("donor Sb blank 39 after Sb 39") << donor << sb39 << "Sb "
                                                   << "39"
                                                   << "1E16" << false;
    QTest::newRow("donor P 39 after Sb 39") << donor << sb39 << "P"
                                            << "39"
                                            << "1E16" << false;
    QTest::newRow("acceptor B 45 against B 45 and Al 67") << acceptor << b45al67 << "B"
                                                          << "45"
                                                          << "1E10" << true;
    // Matches the second stored level, so the search has to go beyond the first row.
    QTest::newRow("acceptor Al 67 against B 45 and Al 67") << acceptor << b45al67 << "Al"
                                                           << "67"
                                                           << "1E10" << true;
    // Al and 45 both occur, but in different rows. Only a row that matches in both counts as a
    // duplicate.
    QTest::newRow("acceptor Al 45 against B 45 and Al 67") << acceptor << b45al67 << "Al"
                                                           << "45"
                                                           << "1E10" << false;
}

void TestImpurityTables::duplicate()
{
    QFETCH(ImpurityKind, kind);
    QFETCH(QStringList, existing);
    QFETCH(QString, element);
    QFETCH(QString, energy);
    QFETCH(QString, density);
    QFETCH(bool, refused);
    // Splits each entry at the bar: "Sb|39" gives the element Sb and the energy 39. The entries
    // within one list differ from each other, so all of them are stored.
    for (const QString &row : existing)
        add(kind, {row.section('|', 0, 0), row.section('|', 1, 1), QStringLiteral("1E16")});
    // Taken after the setup, so the checks below hold for one stored level as well as for two.
    const int before = count(kind);

    add(kind, {element, energy, density});

    if (!refused) {
        QCOMPARE(count(kind), before + 1);
        QCOMPARE(rowOf(table(kind), before + 1), (QStringList {element, energy, density}));
        QVERIFY(dialogs->messages.isEmpty());
        return;
    }
    QCOMPARE(count(kind), before);
    QVERIFY(rowOf(table(kind), before + 1).join(QString()).isEmpty());
    // Exactly one message over the whole test, which also means that the setup adds raised none.
    QCOMPARE(dialogs->messages.size(), 1);
    QCOMPARE(dialogs->messages.first().text, QStringLiteral("Already impurited"));
    QCOMPARE(dialogs->messages.first().caption, QStringLiteral("Error"));
    // The refused texts stay in the inputs, where the user can correct them.
    const Inputs after = inputs(kind);
    QCOMPARE(after.element, element);
    QCOMPARE(after.energy, energy);
    QCOMPARE(after.density, density);
}

// Neither completion nor a change of letter case turns the typed element into a listed one,
// so the row keeps the user's element and energy and meets no false duplicate.
void TestImpurityTables::typedElementIsStoredAsTyped_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("energy");

    QTest::newRow("S beside listed Sb") << "S"
                                        << "180";
    // Folded to Sb, this would equal the stored Sb with 9.6 and be refused, so the matching energy
    // is what gives the row its force.
    QTest::newRow("sb beside stored Sb") << "sb"
                                         << "9.6";
}

void TestImpurityTables::typedElementIsStoredAsTyped()
{
    QFETCH(QString, typed);
    QFETCH(QString, energy);
    QVERIFY(pick(ui->materialSelector, QStringLiteral("Ge")));
    add(donor, {QStringLiteral("Sb"), QStringLiteral("9.6"), QStringLiteral("1E16")});
    // Real key and focus events are used from here on, and they need an active window.
    form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form.get()));

    QVERIFY(clickAndType(
        widgetNamed<QLineEdit>(form.get(), QStringLiteral("Ionization energy:⊿Ed=Ec-Ed")), energy));
    QVERIFY(clickAndType(
        widgetNamed<QLineEdit>(form.get(), QStringLiteral("Donor impurity density:Nd")),
        QStringLiteral("1E16")));
    // The element is typed last, so the selector still has the focus when Add Donor is pressed.
    // That is the moment at which a completion or a match on leaving could change the text.
    QVERIFY(
        clickAndType(widgetNamed<QComboBox>(form.get(), QStringLiteral("Donor element")), typed));
    QVERIFY(finishTyping(form.get(), QStringLiteral("Add Donor")));

    // A message here would mean that the typed name had been turned into the stored one.
    QVERIFY(dialogs->messages.isEmpty());
    QCOMPARE(form->donorPanel().levelCount(), 2);
    QCOMPARE(rowOf(ui->donorTable, 2), (QStringList {typed, energy, QStringLiteral("1E16")}));
}

void TestImpurityTables::eachKindComparedWithItsOwnTable_data()
{
    QTest::addColumn<ImpurityKind>("filledKind");

    QTest::newRow("donor Si 35 then acceptor Si 35") << donor;
    QTest::newRow("acceptor Si 35 then donor Si 35") << acceptor;
}

void TestImpurityTables::eachKindComparedWithItsOwnTable()
{
    QFETCH(ImpurityKind, filledKind);
    const ImpurityKind otherKind = filledKind == donor ? acceptor : donor;
    // The same three texts serve both tables, so any comparison across them would find a
    // duplicate.
    const Inputs si35 {QStringLiteral("Si"), QStringLiteral("35"), QStringLiteral("1E16")};
    add(filledKind, si35);

    add(otherKind, si35);

    QCOMPARE(count(otherKind), 1);
    // The first table must not have received the second level either.
    QCOMPARE(count(filledKind), 1);
    QVERIFY(dialogs->messages.isEmpty());
}

void TestImpurityTables::duplicateRefusedOnlyByItsOwnTable()
{
    const Inputs sb39 {QStringLiteral("Sb"), QStringLiteral("39"), QStringLiteral("1E16")};
    add(donor, sb39);
    // The successful add has cleared the donor inputs, so they are filled again to make the next
    // click a duplicate.
    enter(donor, sb39);
    enter(acceptor, sb39);

    // Add answers through what it does: the acceptor table takes the level, the donor table
    // refuses its duplicate and says so.
    QTest::mouseClick(ui->addAcceptorButton, Qt::LeftButton);
    QCOMPARE(count(acceptor), 1);
    // Still no message at this point, so the one counted at the end comes from the donor click.
    QVERIFY(dialogs->messages.isEmpty());
    QTest::mouseClick(ui->addDonorButton, Qt::LeftButton);
    QCOMPARE(count(donor), 1);
    QCOMPARE(dialogs->messages.size(), 1);
}

void TestImpurityTables::deleteOnEmptyTableIsIgnored_data()
{
    QTest::addColumn<ImpurityKind>("kind");

    QTest::newRow("donor") << donor;
    QTest::newRow("acceptor") << acceptor;
}

void TestImpurityTables::deleteOnEmptyTableIsIgnored()
{
    QFETCH(ImpurityKind, kind);

    // The window is fresh, so there is no level to delete; the click must leave the count at zero
    // rather than below it.
    remove(kind);

    QCOMPARE(count(kind), 0);
    QCOMPARE(tableRowCount(table(kind)), 5);
    QVERIFY(dataRowsEmpty(table(kind)));
}

void TestImpurityTables::clearEmptiesTables_data()
{
    QTest::addColumn<int>("donors");
    QTest::addColumn<int>("acceptors");

    QTest::newRow("3 donors 1 acceptor") << 3 << 1;
    // Clearing meets both extremes here: a table that is already empty, and one that has grown to
    // seven rows with its title.
    QTest::newRow("0 donors 6 acceptors") << 0 << 6;
    QTest::newRow("7 donors 2 acceptors") << 7 << 2;
    QTest::newRow("none") << 0 << 0;
}

void TestImpurityTables::clearEmptiesTables()
{
    QFETCH(int, donors);
    QFETCH(int, acceptors);
    // The energy is 1 for every level, so the number in the name is what keeps the duplicate check
    // from refusing them.
    for (int added = 1; added <= donors; ++added)
        add(donor, {QStringLiteral("D%1").arg(added), QStringLiteral("1"), QStringLiteral("1")});
    for (int added = 1; added <= acceptors; ++added)
        add(acceptor, {QStringLiteral("A%1").arg(added), QStringLiteral("1"), QStringLiteral("1")});

    // Called on the panels directly, one by one, since each clears its own table.
    form->donorPanel().clear();
    form->acceptorPanel().clear();

    QCOMPARE(form->donorPanel().levelCount(), 0);
    QCOMPARE(form->acceptorPanel().levelCount(), 0);
    for (ImpurityKind kind : {donor, acceptor}) {
        // Clearing also gives up the extra rows: seven donors had stretched the table to eight.
        QCOMPARE(tableRowCount(table(kind)), 5);
        QVERIFY(dataRowsEmpty(table(kind)));
    }
    // Column 0 of row 0 is the first title, which must outlive the levels.
    QCOMPARE(cellText(ui->donorTable, 0, 0), QStringLiteral("Donor"));
}

QTEST_MAIN(TestImpurityTables)
#include "tst_impurity_tables.moc"
