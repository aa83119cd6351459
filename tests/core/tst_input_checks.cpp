// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/input_checks.h"
#include "core/number_parse.h"
#include "testing/settings_builder.h"

#include <QTest>

using namespace quorvane;

namespace {

// The tests start from these settings and change one text or a few, so a message can be traced to
// what was changed. The rows lean on the values: start 10, end 1000 and step 10, as
// impurityTextsAreConverted() reads them back.
DataFileSettings validSilicon()
{
    return quorvane::test::siliconSettings();
}

} // namespace

// Lets addColumn() and QFETCH() carry whole settings in a table cell. The macro specialises a
// template of Qt's, so it stands outside every namespace and names the type in full.
Q_DECLARE_METATYPE(quorvane::DataFileSettings)

class TestInputChecks : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test pairs slots by name: the slot ending in _data fills a table, and the slot without
    // the ending runs once for each row.
    void firstFailureWins_data();
    void firstFailureWins();
    void conversionErrorNamesTheText_data();
    void conversionErrorNamesTheText();
    void impurityTextsAreConverted();
};

// A row holds settings, the message of the first failing check and the flag that goes with it. The
// flag is false for the temperature messages and true for those about material parameters and
// models; on passing rows it is a filler that is not compared.
void TestInputChecks::firstFailureWins_data()
{
    QTest::addColumn<DataFileSettings>("texts");
    QTest::addColumn<QString>("message"); // empty: all checks pass
    QTest::addColumn<bool>("ticksAdvancedMode");

    // Taking a pointer to member lets one helper spoil whichever text a row names. It works on a
    // fresh copy, so no row inherits the change of another.
    const auto with = [](auto member, const char *value) {
        DataFileSettings texts = validSilicon();
        texts.*member = value;
        return texts;
    };
    const QString start = "Please input the number of start temperature";
    const QString step = "The number of increase step temperature error";

    QTest::newRow("all valid") << validSilicon() << "" << false;
    QTest::newRow("start empty") << with(&DataFileSettings::startT, "") << start << false;
    QTest::newRow("start 0") << with(&DataFileSettings::startT, "0") << start << false;
    QTest::newRow("start -5") << with(&DataFileSettings::startT, "-5") << start << false;
    QTest::newRow("end empty") << with(&DataFileSettings::endT, "")
                               << "Please input the number of end temperature" << false;
    // The start is 10, so 5 lies below it. The row after next sets the end to 10 as well and
    // passes: equality is allowed.
    QTest::newRow("end below start") << with(&DataFileSettings::endT, "5")
                                     << "Please input low temperature to high temperature" << false;
    QTest::newRow("end equal to start") << with(&DataFileSettings::endT, "10") << "" << false;
    // Three spellings of zero, so that comparing the text with "0" would not be enough: the value
    // has to be tested.
    QTest::newRow("step 0") << with(&DataFileSettings::stepT, "0") << step << false;
    QTest::newRow("step 0.0") << with(&DataFileSettings::stepT, "0.0") << step << false;
    QTest::newRow("step 00") << with(&DataFileSettings::stepT, "00") << step << false;
    QTest::newRow("step -1") << with(&DataFileSettings::stepT, "-1") << step << false;
    QTest::newRow("step 0.5") << with(&DataFileSettings::stepT, "0.5") << "" << false;
    // Above zero, yet 10 + 1e-20 rounds back to 10 in a double, so a sweep adding this step would
    // never reach its end.
    QTest::newRow("step too small to advance")
        << with(&DataFileSettings::stepT, "1e-20") << step << false;
    // (1000 - 10) / 0.00001 is 99000000 steps, far over the limit of 10000000.
    QTest::newRow("too many steps") << with(&DataFileSettings::stepT, "0.00001")
                                    << "Too many temperature steps (at most 10000000)" << false;

    // Steps of a fraction of the spacing of doubles near 1 K: each addition rounds to one
    // spacing, so the sweep has (end - start) / spacing temperatures, not (end - start) / step.
    const auto nearOneKelvin = [](const char *end, const char *step) {
        DataFileSettings texts = validSilicon();
        // From 1 up to 2 the spacing of doubles is constant, 2^-52 or about 2.22e-16, which makes
        // the counts in the row names exact.
        texts.startT = "1";
        texts.endT = end;
        texts.stepT = step;
        return texts;
    };
    // A step of 1.49 spacings advances by 1, so the sweep is longer than the division says.
    // Division alone would let this row pass under the limit of 10000000.
    QTest::newRow("1.49 spacings: 9900001 by division, 14751001 swept")
        << nearOneKelvin("1.00000000327538", "3.3084646133829665e-16")
        << "Too many temperature steps (at most 10000000)" << false;
    // The opposite case: 0.6 of a spacing rounds up to 1, so the sweep is shorter than the
    // division says and must not be refused.
    QTest::newRow("0.6 spacing: 15000001 by division, 9000001 swept")
        << nearOneKelvin("1.0000000019984014", "1.3322676295501878e-16") << "" << false;
    QTest::newRow("Eg0 empty") << with(&DataFileSettings::eg0, "")
                               << "Please input the number of Eg(0)" << true;
    QTest::newRow("alpha 0") << with(&DataFileSettings::alphaE4, "0")
                             << QString::fromUtf8("Please input the number of \u03b1") << true;
    QTest::newRow("beta -1") << with(&DataFileSettings::beta, "-1")
                             << QString::fromUtf8("Please input the number of \u03b2") << true;
    QTest::newRow("Mc empty") << with(&DataFileSettings::mc, "") << "Please input the number of Mc"
                              << true;
    QTest::newRow("mde empty") << with(&DataFileSettings::mdeRatio, "")
                               << "Please input the number of mde/m0" << true;
    QTest::newRow("mdh empty") << with(&DataFileSettings::mdhRatio, "")
                               << "Please input the number of mdh/m0" << true;

    // Published models are silicon's; the designed ones and the statistics suit every material.
    const auto withModels = [](const char *material, DensityOfStatesModel densityOfStates,
                               BandGapModel bandGap, IonizationModel ionization,
                               NarrowingModel narrowing) {
        DataFileSettings texts = validSilicon();
        // The name alone changes while the numbers stay silicon's, so the outcome of these rows
        // hangs on the material's text and the models.
        texts.material = material;
        texts.models = {Statistics::FermiDirac, densityOfStates, bandGap, ionization, narrowing};
        return texts;
    };
    using Dos = DensityOfStatesModel;
    QTest::newRow("every published model, Si")
        << withModels("Si", Dos::Couderc2014, BandGapModel::Passler2002,
                      IonizationModel::Altermatt2006, NarrowingModel::Klaassen1992)
        << "" << false;
    QTest::newRow("designed models, Fermi-Dirac, Ge") << withModels(
        "Ge", Dos::Designed, BandGapModel::Varshni, IonizationModel::Constant, NarrowingModel::None)
                                                      << "" << false;
    QTest::newRow("Couderc 2014, Ge")
        << withModels("Ge", Dos::Couderc2014, BandGapModel::Varshni, IonizationModel::Constant,
                      NarrowingModel::None)
        << "Couderc 2014 densities of states: published for Si, not for \"Ge\"" << true;
    QTest::newRow("Pässler 2002, Original")
        << withModels("Original", Dos::Designed, BandGapModel::Passler2002,
                      IonizationModel::Constant, NarrowingModel::None)
        << "Pässler 2002 band gap: published for Si, not for \"Original\"" << true;
    // The name is matched with its case: "si" does not count as "Si".
    QTest::newRow("Altermatt 2006, si typed")
        << withModels("si", Dos::Designed, BandGapModel::Varshni, IonizationModel::Altermatt2006,
                      NarrowingModel::None)
        << "Altermatt 2006 ionization: published for Si, not for \"si\"" << true;
    // Two models do not suit GaAs; the densities of states are reported ahead of the narrowing.
    QTest::newRow("Slotboom 1976 and Green 1990, GaAs: the first named")
        << withModels("GaAs", Dos::Green1990, BandGapModel::Varshni, IonizationModel::Constant,
                      NarrowingModel::Slotboom1976)
        << "Green 1990 densities of states: published for Si, not for \"GaAs\"" << true;
    QTest::newRow("Klaassen 1992, no material")
        << withModels("", Dos::Designed, BandGapModel::Varshni, IonizationModel::Constant,
                      NarrowingModel::Klaassen1992)
        << "Klaassen 1992 band-gap narrowing: published for Si, not for \"\"" << true;

    DataFileSettings several = validSilicon();
    several.stepT = "0";
    several.eg0 = "";
    several.mdhRatio = "";
    QTest::newRow("several bad, step reported first") << several << step << false;
    // The row above already holds its own copy, so this change reaches the next row alone. There
    // the end is reported although the step is still "0".
    several.endT = "";
    QTest::newRow("several bad, end reported first")
        << several << "Please input the number of end temperature" << false;
}

void TestInputChecks::firstFailureWins()
{
    QFETCH(DataFileSettings, texts);
    QFETCH(QString, message);
    QFETCH(bool, ticksAdvancedMode);

    const auto prepared = prepareRun(texts);
    const auto *failure = std::get_if<InputCheckFailure>(&prepared);
    if (message.isEmpty()) {
        // The pointer is null when the checks pass, so the message is read only if there is a
        // failure to show.
        QVERIFY2(!failure, failure ? failure->message.c_str() : "");
        // The request must carry the texts on unchanged, beside the numbers converted from them.
        QCOMPARE(std::get<RunRequest>(prepared).texts, texts);
        return;
    }
    QVERIFY(failure);
    QCOMPARE(QString::fromStdString(failure->message), message);
    QCOMPARE(failure->ticksAdvancedMode, ticksAdvancedMode);
}

void TestInputChecks::conversionErrorNamesTheText_data()
{
    QTest::addColumn<DataFileSettings>("texts");
    QTest::addColumn<QString>("badText");
    DataFileSettings letters = validSilicon();
    // A text that is no number is not returned as an InputCheckFailure but thrown as a
    // ConversionError, which keeps the text at fault.
    letters.startT = "abc";
    QTest::newRow("start letters") << letters << "abc";
    DataFileSettings badMass = validSilicon();
    // The whole text has to be a number: 0.3 must not be taken from the front of "0.3x".
    badMass.mdeRatio = "0.3x";
    QTest::newRow("mass trailing letter") << badMass << "0.3x";
}

void TestInputChecks::conversionErrorNamesTheText()
{
    QFETCH(DataFileSettings, texts);
    QFETCH(QString, badText);
    try {
        prepareRun(texts);
        // Reached if prepareRun() returns at all, be it with a request or with a failed check.
        QFAIL("no conversion error");
    } catch (const ConversionError &error) {
        QCOMPARE(QString::fromStdString(error.text()), badText);
    }
}

void TestInputChecks::impurityTextsAreConverted()
{
    DataFileSettings doped = validSilicon();
    // An impurity is a name, an ionization energy in meV and a density per cm³, all as texts; the
    // comparisons below check the energy of the acceptor and the density of the donor.
    doped.donors = {{"Sb", "39", "1E16"}};
    doped.acceptors = {{"B", "45", "10000000000"}};
    doped.models.statistics = Statistics::FermiDirac;
    // If a check failed, std::get would throw and the test would fail here, before any number is
    // compared.
    const RunRequest request = std::get<RunRequest>(prepareRun(doped));
    QCOMPARE(request.range.startT, 10.0);
    QCOMPARE(request.range.endT, 1000.0);
    QCOMPARE(request.range.stepT, 10.0);
    QCOMPARE(request.solver.eg0, 1.17);
    QCOMPARE(request.solver.mdhRatio, 0.55);
    QCOMPARE(request.solver.donors.size(), std::size_t(1));
    QCOMPARE(request.solver.donors[0].densityPerCm3, 1e16);
    QCOMPARE(request.solver.acceptors[0].ionizationEnergyMeV, 45.0);
    QCOMPARE(request.solver.models.statistics, Statistics::FermiDirac);

    DataFileSettings badDensity = validSilicon();
    // Impurity texts follow the same rule as the others: a trailing letter throws.
    badDensity.donors = {{"Sb", "39", "1E16x"}};
    QVERIFY_THROWS_EXCEPTION(ConversionError, prepareRun(badDensity));
}

QTEST_APPLESS_MAIN(TestInputChecks)
#include "tst_input_checks.moc"
