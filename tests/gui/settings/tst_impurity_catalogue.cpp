// SPDX-License-Identifier: GPL-3.0-or-later
// The element selectors: a picked element's ionization energy, found by the positions of
// the material and of the element, and what typed names leave alone.
#include "gui/settings/input_model_support.h"

#include "core/impurity_kind.h"

using namespace quorvane;
using namespace quorvane::test;

// Drives the donor and acceptor element selectors of a settings window and checks what reaches the
// matching energy field. A test first picks a material, which decides the element lists, then
// picks or types an element and compares the energy text, the selector text and often the selected
// index. A pick looks the energy up by position, while typed text leaves the field as it was
// unless Enter confirms a listed name. The window comes from the fixture and is opened and closed
// around each data row, so no row depends on another. The metatype declaration lets the data
// tables carry the impurity kind as a column.
Q_DECLARE_METATYPE(quorvane::ImpurityKind)

class TestImpurityCatalogue : public QObject, public SettingsWindowFixture
{
    Q_OBJECT

private slots:
    // Qt Test runs this before every data row, not once per test function, so each row starts from
    // untouched selectors and empty energy fields.
    void init();
    // Runs after every row, also when a failed check has returned early from the test body, so the
    // window of a failed row does not linger into the next.
    void cleanup();

    void energyOfPickedElement_data();
    void energyOfPickedElement();
    void lookupGoesByPositionNotName();
    void typedElementLeavesEnergy_data();
    void typedElementLeavesEnergy();
    void typedElementStaysAsTyped_data();
    void typedElementStaysAsTyped();
    void pickWithoutSelectedMaterialLeavesEnergy();
    void emptiedSelectorGivesBackPlaceholder_data();
    void emptiedSelectorGivesBackPlaceholder();
    void overwrittenEnergyIsWhatTheTableGets();

private:
    // Lets one test body serve both kinds. Anything other than Donor is treated as an acceptor
    // here and in energyEdit, so a further kind would silently use the acceptor widgets.
    QComboBox *selector(ImpurityKind kind) const;
    QLineEdit *energyEdit(ImpurityKind kind) const;
};

void TestImpurityCatalogue::init()
{
    openWindow();
}

void TestImpurityCatalogue::cleanup()
{
    closeWindow();
}

QComboBox *TestImpurityCatalogue::selector(ImpurityKind kind) const
{
    return kind == ImpurityKind::Donor ? ui->donorSelector : ui->acceptorSelector;
}

QLineEdit *TestImpurityCatalogue::energyEdit(ImpurityKind kind) const
{
    return kind == ImpurityKind::Donor ? ui->donorEnergyEdit : ui->acceptorEnergyEdit;
}

// The rows cover one element under different kinds and materials. Hg stands at position 8 in both
// silicon lists yet gives 330 as a donor and 360 as an acceptor, and Si in GaAs gives 5.8 or 35,
// so a lookup that mixes up the kinds fails.
void TestImpurityCatalogue::energyOfPickedElement_data()
{
    QTest::addColumn<QString>("material");
    QTest::addColumn<ImpurityKind>("kind");
    // Zero-based index in the selector once the material's list is loaded.
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("element");
    // Compared as text, so the number's spelling counts as well: 9.3 shown as 9.30 would fail.
    QTest::addColumn<QString>("expectedEnergy");

    const auto donor = ImpurityKind::Donor;
    const auto acceptor = ImpurityKind::Acceptor;
    QTest::newRow("Si donor Sb") << "Si" << donor << 1 << "Sb"
                                 << "39";
    QTest::newRow("Si acceptor B") << "Si" << acceptor << 0 << "B"
                                   << "45";
    QTest::newRow("Si donor Ag") << "Si" << donor << 6 << "Ag"
                                 << "330";
    QTest::newRow("Si donor Hg") << "Si" << donor << 8 << "Hg"
                                 << "330";
    QTest::newRow("Si acceptor Ag") << "Si" << acceptor << 7 << "Ag"
                                    << "330";
    QTest::newRow("Si acceptor Hg") << "Si" << acceptor << 8 << "Hg"
                                    << "360";
    QTest::newRow("Si acceptor Ti") << "Si" << acceptor << 4 << "Ti"
                                    << "210";
    QTest::newRow("Ge donor Li") << "Ge" << donor << 0 << "Li"
                                 << "9.3";
    QTest::newRow("Ge donor S") << "Ge" << donor << 4 << "S"
                                << "180";
    QTest::newRow("Ge acceptor Tl") << "Ge" << acceptor << 2 << "Tl"
                                    << "10";
    QTest::newRow("GaAs donor Si") << "GaAs" << donor << 1 << "Si"
                                   << "5.8";
    QTest::newRow("GaAs acceptor Si") << "GaAs" << acceptor << 8 << "Si"
                                      << "35";
    QTest::newRow("GaAs acceptor Li") << "GaAs" << acceptor << 3 << "Li"
                                      << "23";
    QTest::newRow("GaAs acceptor Cr") << "GaAs" << acceptor << 10 << "Cr"
                                      << "630";
}

void TestImpurityCatalogue::energyOfPickedElement()
{
    QFETCH(QString, material);
    QFETCH(ImpurityKind, kind);
    QFETCH(int, position);
    QFETCH(QString, element);
    QFETCH(QString, expectedEnergy);
    // The material goes first because the positions in the rows refer to that material's own list.
    QVERIFY(pick(ui->materialSelector, material));
    // Checks that the position really holds the named element before picking it. A reordered list
    // then fails here, instead of appearing later as a wrong energy.
    QCOMPARE(selector(kind)->itemText(position), element);

    pickAt(selector(kind), position);

    QCOMPARE(energyEdit(kind)->text(), expectedEnergy);
    QCOMPARE(selector(kind)->currentText(), element);
    const ImpurityKind other
        = kind == ImpurityKind::Donor ? ImpurityKind::Acceptor : ImpurityKind::Donor;
    // The pick must fill its own kind's field alone. The other field is still empty from the fresh
    // window, which also shows that choosing the material writes no energy there.
    QCOMPARE(energyEdit(other)->text(), QString());
}

// An entry whose text names another element still gives its own position's energy.
void TestImpurityCatalogue::lookupGoesByPositionNotName()
{
    QVERIFY(pick(ui->materialSelector, QStringLiteral("Si")));
    // Entry 1 of the silicon donors is Sb with 39. Only its shown text changes, and this has to
    // follow the material pick, which loads the list.
    ui->donorSelector->setItemText(1, QStringLiteral("P"));

    pickAt(ui->donorSelector, 1);

    QCOMPARE(ui->donorEnergyEdit->text(), QStringLiteral("39"));
}

void TestImpurityCatalogue::typedElementLeavesEnergy_data()
{
    QTest::addColumn<QString>("material");
    QTest::addColumn<ImpurityKind>("kind");
    // Empty means that nothing is picked before the typing starts.
    QTest::addColumn<QString>("pickedFirst");
    QTest::addColumn<QString>("typed");

    const auto donor = ImpurityKind::Donor;
    const auto acceptor = ImpurityKind::Acceptor;
    QTest::newRow("Si donor typed Sb") << "Si" << donor << ""
                                       << "Sb";
    QTest::newRow("Si acceptor typed B") << "Si" << acceptor << ""
                                         << "B";
    QTest::newRow("Original donor typed Sb") << "Original" << donor << ""
                                             << "Sb";
    QTest::newRow("Si donor P typed over picked Sb") << "Si" << donor << "Sb"
                                                     << "P";
    // Retyping the very name that was picked still counts as typing: the text ends up the same,
    // but the selection is dropped.
    QTest::newRow("Si donor Sb typed over picked Sb") << "Si" << donor << "Sb"
                                                      << "Sb";
    QTest::newRow("Ge acceptor In typed over picked B") << "Ge" << acceptor << "B"
                                                        << "In";
}

void TestImpurityCatalogue::typedElementLeavesEnergy()
{
    QFETCH(QString, material);
    QFETCH(ImpurityKind, kind);
    QFETCH(QString, pickedFirst);
    QFETCH(QString, typed);
    QVERIFY(pick(ui->materialSelector, material));
    if (!pickedFirst.isEmpty())
        QVERIFY(pick(selector(kind), pickedFirst));
    // A marker that none of the picks in these rows should leave behind. It is set after the
    // optional pick, which would otherwise overwrite it. With Sb picked in silicon the field goes
    // from 39 to 77, and a lookup set off by typing would bring 39 back.
    energyEdit(kind)->setText(QStringLiteral("77"));

    typeOver(selector(kind), typed);

    QCOMPARE(energyEdit(kind)->text(), QStringLiteral("77"));
    QCOMPARE(selector(kind)->currentText(), typed);
    // Index -1 means no entry is selected, even where the typed text equals a listed name. Text
    // and index are therefore checked separately.
    QCOMPARE(selector(kind)->currentIndex(), -1);
}

// Typing is never completed, case-folded or matched when the focus leaves; only Enter over
// a listed name, spelt exactly, picks that element and shows its energy.
void TestImpurityCatalogue::typedElementStaysAsTyped_data()
{
    QTest::addColumn<QString>("selectorName");
    QTest::addColumn<QString>("energyName");
    QTest::addColumn<QString>("typed");
    // How the typing ends, as handed to finishTyping: empty for still typing, Enter for the key,
    // or the name of another field that takes the focus.
    QTest::addColumn<QString>("finish");
    // Index the selector must end on, with -1 for no selected entry.
    QTest::addColumn<int>("expectedEntry");
    QTest::addColumn<QString>("expectedEnergy");

    const QString donor = QStringLiteral("Donor element");
    const QString donorEnergy = QStringLiteral("Ionization energy:⊿Ed=Ec-Ed");
    const QString acceptor = QStringLiteral("Acceptor element");
    const QString acceptorEnergy = QStringLiteral("Ionization energy:⊿Ea=Ea-Ev");
    const QString leave = QStringLiteral("For, start temperature[K]");
    QTest::newRow("Ge donor P, focus leaves") << donor << donorEnergy << "P" << leave << -1 << "77";
    // S is also the beginning of Sb, so a completer that fills in text while typing would show up
    // here.
    QTest::newRow("Ge donor S, still typing") << donor << donorEnergy << "S"
                                              << "" << -1 << "77";
    QTest::newRow("Ge donor sb, focus leaves")
        << donor << donorEnergy << "sb" << leave << -1 << "77";
    // Differs from the listed Sb in letter case alone, so Enter must not pick it.
    QTest::newRow("Ge donor sb, Enter") << donor << donorEnergy << "sb"
                                        << "Enter" << -1 << "77";
    // The one row that ends in a pick: S is spelt exactly like entry 4 of the germanium donors, so
    // its 180 replaces the marker.
    QTest::newRow("Ge donor S, Enter") << donor << donorEnergy << "S"
                                       << "Enter" << 4 << "180";
    QTest::newRow("Ge acceptor in, focus leaves")
        << acceptor << acceptorEnergy << "in" << leave << -1 << "77";
}

void TestImpurityCatalogue::typedElementStaysAsTyped()
{
    QFETCH(QString, selectorName);
    QFETCH(QString, energyName);
    QFETCH(QString, typed);
    QFETCH(QString, finish);
    QFETCH(int, expectedEntry);
    QFETCH(QString, expectedEnergy);
    QVERIFY(pick(ui->materialSelector, QStringLiteral("Ge")));
    // Keyboard focus, and the signals sent when it leaves a field, depend on the window being
    // active, so the test waits for that before typing.
    form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    // These two locals hide the member functions of the same names for the rest of the body.
    auto *selector = widgetNamed<QComboBox>(form.get(), selectorName);
    auto *energyEdit = widgetNamed<QLineEdit>(form.get(), energyName);
    QVERIFY(selector && energyEdit);
    // The marker is typed before the element, so that a pick made by Enter can still replace it
    // and any other ending must leave it standing.
    QVERIFY(clickAndType(energyEdit, QStringLiteral("77")));

    QVERIFY(clickAndType(selector, typed));
    QVERIFY(finishTyping(form.get(), finish));

    QCOMPARE(selector->currentText(), typed);
    QCOMPARE(selector->currentIndex(), expectedEntry);
    QCOMPARE(energyEdit->text(), expectedEnergy);
}

// A material name typed into the material selector selects no material entry, so the
// element lists are loaded but their energies are not known.
void TestImpurityCatalogue::pickWithoutSelectedMaterialLeavesEnergy()
{
    QVERIFY(pick(ui->materialSelector, QStringLiteral("Ge")));
    // Replaces the text but selects no entry, while the germanium lists stay loaded. That is why
    // the later pick of Sb can still succeed.
    typeOver(ui->materialSelector, QStringLiteral("Si"));
    // Entered after both material steps, so only the pick below could change it.
    typeOver(ui->donorEnergyEdit, QStringLiteral("77"));

    QVERIFY(pick(ui->donorSelector, QStringLiteral("Sb")));

    QCOMPARE(ui->donorEnergyEdit->text(), QStringLiteral("77"));
}

void TestImpurityCatalogue::emptiedSelectorGivesBackPlaceholder_data()
{
    QTest::addColumn<ImpurityKind>("kind");
    QTest::addColumn<QString>("placeholder");

    QTest::newRow("donor") << ImpurityKind::Donor << "Donor";
    QTest::newRow("acceptor") << ImpurityKind::Acceptor << "Acceptor";
}

void TestImpurityCatalogue::emptiedSelectorGivesBackPlaceholder()
{
    QFETCH(ImpurityKind, kind);
    QFETCH(QString, placeholder);
    QVERIFY(pick(ui->materialSelector, QStringLiteral("Si")));
    pickAt(selector(kind), 1);
    // Remembered rather than written out, because entry 1 has a different energy for each kind;
    // for the silicon donors it is 39.
    const QString energy = energyEdit(kind)->text();

    typeOver(selector(kind), QString());

    QCOMPARE(selector(kind)->currentText(), placeholder);
    // Emptying the selector resets its text alone; the energy found by the earlier pick stays.
    QCOMPARE(energyEdit(kind)->text(), energy);
}

void TestImpurityCatalogue::overwrittenEnergyIsWhatTheTableGets()
{
    QVERIFY(pick(ui->materialSelector, QStringLiteral("Si")));
    QVERIFY(pick(ui->donorSelector, QStringLiteral("Sb")));
    // The pick has put 39 in the field. Typing over it must win, so the stored level carries 40.5.
    typeOver(ui->donorEnergyEdit, QStringLiteral("40.5"));
    typeOver(ui->donorDensityEdit, QStringLiteral("1E16"));

    ui->addDonorButton->click();

    // Row 0 of the table as rowOf counts it holds the titles, so the first level is row 1.
    QCOMPARE(rowOf(ui->donorTable, 1), (QStringList {"Sb", "40.5", "1E16"}));
}

// The moc include below has to stay, because the Q_OBJECT class is declared in a source file and
// its generated code must be compiled along with it.
QTEST_MAIN(TestImpurityCatalogue)
#include "tst_impurity_catalogue.moc"
