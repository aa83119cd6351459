// SPDX-License-Identifier: GPL-3.0-or-later
// The published models' validity ranges: which model a run's temperatures leave, for which
// temperatures, in the sentence the batch tool and the status line give.
#include "core/model_validity.h"

#include <QTest>

#include <vector>

using namespace quorvane;

// Checks how temperatures outside a published model's validity range are turned into text. The
// first test formats one range on its own. The second hands a whole vector of temperatures to
// modelValidityMessage and expects an empty string when nothing lies outside. The last builds the
// same sentence through ModelValidityRanges, one row at a time, and also looks at the ranges it
// has collected. The two metatype declarations let ModelOptions and vectors of doubles serve as
// table columns.
Q_DECLARE_METATYPE(quorvane::ModelOptions)
Q_DECLARE_METATYPE(std::vector<double>)

namespace {

// Start, start + step, ... up to end, as a sweep steps them.
std::vector<double> stepped(double start, double end, double step)
{
    std::vector<double> temperatures;
    // The running sum meets `end` exactly only while each addition is exact, as with the whole
    // numbers used below. A step such as 0.1 can drift and lose the last temperature, and a step
    // of zero would never end.
    for (double T = start; T <= end; T += step)
        temperatures.push_back(T);
    return temperatures;
}

} // namespace

class TestModelValidity : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls the _data slot first and then runs the slot of the same name once for each row
    // it added.
    void rangeTexts_data();
    void rangeTexts();
    void namesModelsOutside_data();
    void namesModelsOutside();
    void rowsAsTheyCome();
};

void TestModelValidity::rangeTexts_data()
{
    QTest::addColumn<double>("lowest");
    QTest::addColumn<double>("highest");
    QTest::addColumn<QString>("expected");

    QTest::newRow("77 375") << 77.0 << 375.0 << QStringLiteral("77–375 K");
    // A lower bound of zero is left out of the text, since no temperature can fall below it.
    QTest::newRow("0 400 is up to") << 0.0 << 400.0 << QStringLiteral("up to 400 K");
    QTest::newRow("2 415") << 2.0 << 415.0 << QStringLiteral("2–415 K");
}

void TestModelValidity::rangeTexts()
{
    QFETCH(double, lowest);
    QFETCH(double, highest);
    QFETCH(QString, expected);
    QCOMPARE(QString::fromStdString(validityRangeText({lowest, highest})), expected);
}

void TestModelValidity::namesModelsOutside_data()
{
    QTest::addColumn<ModelOptions>("models");
    QTest::addColumn<std::vector<double>>("temperatures");
    QTest::addColumn<QString>("expected");

    // Each of these sets one option and leaves the others at their defaults, so an expected
    // sentence can name one model only.
    const ModelOptions couderc {.densityOfStates = DensityOfStatesModel::Couderc2014};
    const ModelOptions green {.densityOfStates = DensityOfStatesModel::Green1990};
    const ModelOptions parametrised {.densityOfStates
                                     = DensityOfStatesModel::Green1990Parametrised};
    const ModelOptions passler {.bandGap = BandGapModel::Passler2002};
    const ModelOptions every {Statistics::FermiDirac, DensityOfStatesModel::Couderc2014,
                              BandGapModel::Passler2002, IonizationModel::Altermatt2006,
                              NarrowingModel::Klaassen1992};
    // Both are published models, yet neither gives a range, so even 0.1 K and 5000 K must produce
    // no message.
    const ModelOptions noRanges {.ionization = IonizationModel::Altermatt2006,
                                 .narrowing = NarrowingModel::Slotboom1976};

    QTest::newRow("designed 0.1-5000 K")
        << ModelOptions {} << std::vector {0.1, 1.0, 300.0, 5000.0} << QString();
    QTest::newRow("ionization and narrowing state no range")
        << noRanges << std::vector {0.1, 5000.0} << QString();
    QTest::newRow("couderc inside at both ends")
        << couderc << std::vector {77.0, 200.0, 375.0} << QString();
    // The bounds belong to the range: 77 and 375 pass while 76.99 and 375.01 are reported. With
    // inside temperatures between them, the two stay separate entries.
    QTest::newRow("couderc just outside both ends")
        << couderc << std::vector {76.99, 77.0, 375.0, 375.01}
        << QStringLiteral("Couderc 2014 densities of states is outside its range (77–375 K) for "
                          "T = 76.99 K, 375.01 K");
    // Neighbouring temperatures outside the range collapse into one span. 80 K is the first step
    // inside and 370 K the last, which leaves 10–70 K and 380–1000 K.
    QTest::newRow("couderc 10-1000 step 10")
        << couderc << stepped(10, 1000, 10)
        << QStringLiteral("Couderc 2014 densities of states is outside its range (77–375 K) for "
                          "T = 10–70 K, 380–1000 K");
    QTest::newRow("green up to 400 K, sub-kelvin inside")
        << green << std::vector {0.01, 400.0, 401.0}
        << QStringLiteral("Green 1990 densities of states is outside its range (up to 400 K) for "
                          "T = 401 K");
    QTest::newRow("parametrisation one temperature below")
        << parametrised << std::vector {77.0}
        << QStringLiteral("Green 1990 parametrisation densities of states is outside its range "
                          "(200–500 K) for T = 77 K");
    QTest::newRow("passler sub-kelvin")
        << passler << std::vector {0.5, 1.5, 2.0}
        << QStringLiteral("P\u00e4ssler 2002 band gap is outside its range (2–415 K) for "
                          "T = 0.5–1.5 K");
    // Spans follow the order of the run and not the size of the numbers. 300 K is inside and
    // separates 500 K from the falling pair, which therefore reads 1–0.5 K.
    QTest::newRow("passler ranges apart in the run's order")
        << passler << std::vector {500.0, 300.0, 1.0, 0.5}
        << QStringLiteral("P\u00e4ssler 2002 band gap is outside its range (2–415 K) for "
                          "T = 500 K, 1–0.5 K");
    // Each model is judged against its own bounds: 400 K is beyond Couderc's 375 K but within the
    // band gap's 415 K, so only 450 K appears in the second sentence. A semicolon joins the two.
    QTest::newRow("every model, two sentences")
        << every << stepped(50, 450, 50)
        << QStringLiteral("Couderc 2014 densities of states is outside its range (77–375 K) for "
                          "T = 50 K, 400–450 K; P\u00e4ssler 2002 band gap is outside its range "
                          "(2–415 K) for T = 450 K");
    QTest::newRow("every model inside") << every << std::vector {77.0, 300.0, 375.0} << QString();
}

void TestModelValidity::namesModelsOutside()
{
    QFETCH(ModelOptions, models);
    QFETCH(std::vector<double>, temperatures);
    QFETCH(QString, expected);
    QCOMPARE(QString::fromStdString(modelValidityMessage(models, temperatures)), expected);
}

// Fed row by row the ranges are those of the whole run, and the decimal separator is the one
// asked for.
void TestModelValidity::rowsAsTheyCome()
{
    ModelValidityRanges ranges({.densityOfStates = DensityOfStatesModel::Couderc2014});
    // The braces fill only the first member of each row, the temperature.
    const std::vector<ResultRow> rows {{75.5}, {76.5}, {300}, {400.25}};
    // 75.5 and 76.5 arrive in separate calls and must still join into one span, so the open span
    // has to survive from one add to the next.
    for (const ResultRow &row : rows)
        ranges.add(std::span(&row, 1));
    QCOMPARE(QString::fromStdString(ranges.message(',')),
             QStringLiteral("Couderc 2014 densities of states is outside its range (77–375 K) for "
                            "T = 75,5–76,5 K, 400,25 K"));
    QCOMPARE(ranges.models().size(), std::size_t(1));
    // The row at 300 K is inside the range and closes the first span, leaving 75.5–76.5 K and
    // 400.25 K alone.
    QCOMPARE(ranges.models()[0].outside.size(), std::size_t(2));
}

QTEST_GUILESS_MAIN(TestModelValidity)
#include "tst_model_validity.moc"
