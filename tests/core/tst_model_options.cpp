// SPDX-License-Identifier: GPL-3.0-or-later
// The model-options table: every option's key and every choice's names, materials, reference
// and range as the papers and the batch tool's users know them.
#include "core/model_options.h"

#include <QTest>

#include <algorithm>

using namespace quorvane;

namespace {

// The length is passed along because a string_view need not end in a null byte. Decoding as UTF-8
// keeps the ä of Pässler intact in display names and references.
QString text(std::string_view view)
{
    return QString::fromUtf8(view.data(), qsizetype(view.size()));
}

} // namespace

// Qt Test runs each private slot as a test, and calls a slot ending in _data first to fill the
// rows for the test of the same name. That test then runs once per row and reads the columns back
// with QFETCH, so column names and types must match on both sides.
class TestModelOptions : public QObject
{
    Q_OBJECT

private slots:
    void choices_data();
    void choices();
    void everyChoiceListed();
    void descriptions_data();
    void descriptions();
};

void TestModelOptions::choices_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("choice");
    QTest::addColumn<QString>("displayName");
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("referenceHolds"); // empty: no reference
    QTest::addColumn<double>("lowest"); // both 0: no range
    QTest::addColumn<double>("highest");

    // The row's tag joins the key and the machine name with a space, as in "dos couderc2014", and
    // choices() cuts the machine name out of it again. A key must therefore hold no space.
    const auto row = [](const char *key, int choice, const char *machine, const char *display,
                        const char *file, const char *reference, double lowest, double highest) {
        QTest::addRow("%s %s", key, machine) << key << choice << QString::fromUtf8(display) << file
                                             << reference << lowest << highest;
    };
    row("statistics", 0, "boltzmann", "Boltzmann", "Boltzmann", "", 0, 0);
    row("statistics", 1, "fermi-dirac", "Fermi-Dirac", "Fermi-Dirac", "", 0, 0);
    row("dos", 0, "designed", "Designed", "Designed", "", 0, 0);
    row("dos", 1, "green1990-param", "Green 1990 parametrisation", "Green 1990 parametrisation",
        "Green, J. Appl. Phys. 67, 2944 (1990), doi 10.1063/1.345414", 200, 500);
    // Shares its reference with the row above, so the names and the range tell the two apart. A
    // lowest of 0 still gives a range here, because the highest is 400.
    row("dos", 2, "green1990", "Green 1990", "Green 1990",
        "Green, J. Appl. Phys. 67, 2944 (1990), doi 10.1063/1.345414", 0, 400);
    row("dos", 3, "couderc2014", "Couderc 2014", "Couderc 2014",
        "Couderc, M. Amara and M. Lemiti, J. Appl. Phys. 115, 093705 (2014), doi "
        "10.1063/1.4867776",
        77, 375);
    row("gap", 0, "varshni", "Varshni", "Varshni", "", 0, 0);
    // The display name keeps the umlaut while the file name drops it, as the ASCII check in
    // choices() demands.
    row("gap", 1, "passler2002", "P\u00e4ssler 2002", "Passler 2002",
        "P\u00e4ssler, Phys. Rev. B 66, 085201 (2002)", 2, 415);
    row("ionization", 0, "constant", "Constant", "Constant", "", 0, 0);
    row("ionization", 1, "altermatt2006", "Altermatt 2006", "Altermatt 2006",
        "Altermatt et al., J. Appl. Phys. 100, 113714 and 113715 (2006), doi 10.1063/1.2386934 "
        "and 10.1063/1.2386935",
        0, 0);
    row("bgn", 0, "none", "None", "None", "", 0, 0);
    row("bgn", 1, "slotboom1976", "Slotboom 1976", "Slotboom 1976",
        "Slotboom and H. C. de Graaff, Solid-State Electron. 19, 857 (1976)", 0, 0);
    row("bgn", 2, "klaassen1992", "Klaassen 1992", "Klaassen 1992",
        "Klaassen, J. W. Slotboom and H. C. de Graaff, Solid-State Electron. 35, 125 (1992)", 0, 0);
}

// The machine name (the row's name) finds the choice; a published choice is for Si alone and
// says where it is published; a file name is plain ASCII, which Shift-JIS holds.
void TestModelOptions::choices()
{
    QFETCH(QString, key);
    QFETCH(int, choice);
    QFETCH(QString, displayName);
    QFETCH(QString, fileName);
    QFETCH(QString, referenceHolds);
    QFETCH(double, lowest);
    QFETCH(double, highest);

    const ModelOptionDescriptor *option = findModelOption(key.toStdString());
    QVERIFY(option);
    // Takes everything after the first space: "dos green1990-param" gives "green1990-param".
    const QString machineName = QString::fromLatin1(QTest::currentDataTag()).section(' ', 1);
    // A name that is not found, or found at another position, ends this row here, before choice
    // serves as an index.
    QCOMPARE(findMachineName(*option, machineName.toStdString()), std::optional(choice));
    // Held by reference, not copied, because the last check compares its address with the one
    // chosenModel returns.
    const ModelChoice &found = option->choices[std::size_t(choice)];
    QCOMPARE(text(found.displayName), displayName);
    QCOMPARE(text(found.fileName), fileName);
    // Both UTF-8 bytes of an ä fall outside this range whether char is signed or not, so an
    // accented name fails.
    QVERIFY(std::all_of(found.fileName.begin(), found.fileName.end(),
                        [](char c) { return c >= ' ' && c <= '~'; }));
    // Choice 0 of each option is its default, and neither statistics choice is tied to a material.
    // So "dos" 3 counts as published, but "statistics" 1 does not.
    const bool published = option->key != "statistics" && choice > 0;
    // An empty material list means no restriction: such a choice must suit both Si and Ge below,
    // while a published one lists a single material and must refuse Ge.
    QCOMPARE(found.materials.size(), std::size_t(published ? 1 : 0));
    QCOMPARE(madeForMaterial(found, "Si"), true);
    QCOMPARE(madeForMaterial(found, "Ge"), !published);
    // This asks about the option as a whole, so it is false even on the row of an unrestricted
    // default such as "dos" 0, because other choices of that option are for Si alone.
    QCOMPARE(forEveryMaterial(*option), option->key == "statistics");
    if (referenceHolds.isEmpty())
        QVERIFY(found.reference.empty());
    else
        QVERIFY2(text(found.reference).contains(referenceHolds), found.reference.data());
    // One nonzero bound is enough to expect a range: 0 and 400 do, 0 and 0 do not.
    QCOMPARE(found.validity.has_value(), lowest != 0 || highest != 0);
    if (found.validity) {
        QCOMPARE(found.validity->lowest, lowest);
        QCOMPARE(found.validity->highest, highest);
    }
    // The designed model is the first choice and the default.
    QCOMPARE(option->chosen(ModelOptions {}), std::size_t(0));
    // Starts from fresh options, sets the choice and reads it back, then checks that chosenModel
    // leads to the same table entry and not merely an equal one.
    ModelOptions options;
    option->choose(options, std::size_t(choice));
    QCOMPARE(option->chosen(options), std::size_t(choice));
    QCOMPARE(&chosenModel(*option, options), &found);
}

// The options in their order, each with as many choices as the rows above name.
void TestModelOptions::everyChoiceListed()
{
    QStringList keys;
    std::size_t choices = 0;
    for (const ModelOptionDescriptor &option : modelOptionTable()) {
        keys << text(option.key);
        choices += option.choices.size();
    }
    QCOMPARE(keys, QStringList({"statistics", "dos", "gap", "ionization", "bgn"}));
    // The sum is 2 + 4 + 2 + 2 + 3. A choice added to the table without a row above would
    // otherwise go untested, so a new one needs both its row and a higher total here.
    QCOMPARE(choices, std::size_t(13));
}

void TestModelOptions::descriptions_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("choice");
    QTest::addColumn<QString>("description");
    QTest::addColumn<QString>("referenceNames");

    // Picks the choice that is already the default, so the result shows what untouched options
    // give: the statistics alone, with no word on the other defaults.
    QTest::newRow("designed") << "statistics" << 0 << "Boltzmann statistics"
                              << ", Boltzmann";
    QTest::newRow("dos couderc2014")
        << "dos" << 3 << "Boltzmann statistics, Couderc 2014 densities of states"
        << ", Boltzmann, Couderc 2014";
    // Both texts use the display name with its umlaut, not the ASCII file name.
    QTest::newRow("gap passler2002") << "gap" << 1
                                     << QString::fromUtf8("Boltzmann statistics, P\u00e4ssler "
                                                          "2002 band gap")
                                     << QString::fromUtf8(", Boltzmann, P\u00e4ssler 2002");
    QTest::newRow("ionization altermatt2006")
        << "ionization" << 1 << "Boltzmann statistics, Altermatt 2006 ionization"
        << ", Boltzmann, Altermatt 2006";
    QTest::newRow("bgn klaassen1992")
        << "bgn" << 2 << "Boltzmann statistics, Klaassen 1992 band-gap narrowing"
        << ", Boltzmann, Klaassen 1992";
}

// A run's description and a reference's name say its published models, none of the defaults
// but the statistics.
void TestModelOptions::descriptions()
{
    QFETCH(QString, key);
    QFETCH(int, choice);
    QFETCH(QString, description);
    QFETCH(QString, referenceNames);

    ModelOptions options;
    // Only the row's option is changed and the rest stay at their defaults, so each expected text
    // names at most one model besides the statistics.
    findModelOption(key.toStdString())->choose(options, std::size_t(choice));
    QCOMPARE(QString::fromStdString(describeModels(options)), description);
    QCOMPARE(QString::fromStdString(referenceModelNames(options)), referenceNames);
}

// Runs the tests without a GUI application, so no display is needed. The moc output is included
// below because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestModelOptions)
#include "tst_model_options.moc"
