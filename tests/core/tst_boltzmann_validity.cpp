// SPDX-License-Identifier: GPL-3.0-or-later
// Where a Boltzmann run leaves the model's validity: the rule on one row, the ranges gathered
// as rows arrive, the sentence, and whole runs of the solver (a degenerate and a light one).

#include "core/boltzmann_validity.h"
#include "core/data_file_fixtures.h"
#include "core/data_file_run.h"

#include <QTest>

#include <vector>

using namespace quorvane;
using namespace quorvane::test;

Q_DECLARE_METATYPE(quorvane::DataFileSettings)
Q_DECLARE_METATYPE(quorvane::ResultRow)
Q_DECLARE_METATYPE(quorvane::Statistics)
Q_DECLARE_METATYPE(std::vector<quorvane::TemperatureRange>)

namespace {

// kT in eV at T, written out here rather than taken from the code under test.
double thermalEnergy(double T)
{
    return 1.38066e-23 * T / 1.60218e-19;
}

constexpr double Gap = 1.12; // eV

// A row at T whose Fermi level lies `kTBelowConductionBand` kT below Ec = Gap.
ResultRow rowBelowConductionBand(double T, double kTBelowConductionBand)
{
    return {T, 1, 1, Gap - kTBelowConductionBand * thermalEnergy(T), Gap};
}

ResultRow rowAboveValenceBand(double T, double kTAboveValenceBand)
{
    return {T, 1, 1, kTAboveValenceBand * thermalEnergy(T), Gap};
}

DataFileSettings siliconSweep(const char *startT, const char *endT, const char *stepT,
                              const char *donorDensity, Statistics statistics)
{
    DataFileSettings result = siliconSettings(startT, endT, stepT);
    result.donors = {level("P", "45", donorDensity)};
    result.models.statistics = statistics;
    return result;
}

} // namespace

class TestBoltzmannValidity : public QObject
{
    Q_OBJECT

private slots:
    void rowOutsideValidity_data();
    void rowOutsideValidity();
    void rangesFollowRowsAsTheyArrive_data();
    void rangesFollowRowsAsTheyArrive();
    void messageNamesEveryRange_data();
    void messageNamesEveryRange();
    void runsOfTheSolver_data();
    void runsOfTheSolver();
};

void TestBoltzmannValidity::rowOutsideValidity_data()
{
    QTest::addColumn<ResultRow>("row");
    QTest::addColumn<bool>("outside");

    QTest::newRow("Ef mid-gap 300K") << ResultRow {300, 1, 1, Gap / 2, Gap} << false;
    QTest::newRow("Ef 3.01 kT below Ec 300K") << rowBelowConductionBand(300, 3.01) << false;
    QTest::newRow("Ef 2.99 kT below Ec 300K") << rowBelowConductionBand(300, 2.99) << true;
    QTest::newRow("Ef 3.01 kT above Ev 50K") << rowAboveValenceBand(50, 3.01) << false;
    QTest::newRow("Ef 2.99 kT above Ev 50K") << rowAboveValenceBand(50, 2.99) << true;
    QTest::newRow("Ef at Ec") << rowBelowConductionBand(300, 0) << true;
    QTest::newRow("Ef above Ec") << rowBelowConductionBand(300, -2) << true;
    QTest::newRow("Ef below Ev") << rowAboveValenceBand(300, -2) << true;
    QTest::newRow("gap of 5 kT Ef mid-gap")
        << ResultRow {1000, 1, 1, 2.5 * thermalEnergy(1000), 5 * thermalEnergy(1000)} << true;
}

void TestBoltzmannValidity::rowOutsideValidity()
{
    QFETCH(ResultRow, row);
    QFETCH(bool, outside);
    QCOMPARE(outsideBoltzmannValidity(row), outside);
}

void TestBoltzmannValidity::rangesFollowRowsAsTheyArrive_data()
{
    QTest::addColumn<Statistics>("statistics");
    QTest::newRow("Boltzmann") << Statistics::Boltzmann;
    QTest::newRow("Fermi-Dirac") << Statistics::FermiDirac;
}

// Rows at 10, 20, ... 80 K, outside at 20, 30, 50 and 80 K: three ranges, each appearing or
// growing with the row that makes it, by temperature and by the rows' places. A Fermi-Dirac run
// has none.
void TestBoltzmannValidity::rangesFollowRowsAsTheyArrive()
{
    QFETCH(Statistics, statistics);
    const bool boltzmann = statistics == Statistics::Boltzmann;
    const bool outside[] = {false, true, true, false, true, false, false, true};
    BoltzmannValidityRanges ranges(statistics);
    for (int i = 0; i < 8; ++i) {
        const double T = 10.0 * (i + 1);
        const ResultRow row
            = outside[i] ? rowBelowConductionBand(T, 1) : rowAboveValenceBand(T, 10);
        QCOMPARE(ranges.add(row), boltzmann && outside[i]);
    }
    if (!boltzmann) {
        QVERIFY(ranges.ranges().empty());
        QVERIFY(ranges.rowRanges().empty());
        return;
    }
    QCOMPARE(ranges.ranges().size(), 3u);
    const double expected[][2] = {{20, 30}, {50, 50}, {80, 80}};
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(ranges.ranges()[i].firstT, expected[i][0]);
        QCOMPARE(ranges.ranges()[i].lastT, expected[i][1]);
    }
    const std::vector<RowRange> expectedPlaces = {{1, 2}, {4, 4}, {7, 7}};
    QVERIFY(ranges.rowRanges() == expectedPlaces);

    // Rows handed over a batch at a time give the same ranges.
    BoltzmannValidityRanges batched(statistics);
    std::vector<ResultRow> rows;
    for (int i = 0; i < 8; ++i) {
        const double T = 10.0 * (i + 1);
        rows.push_back(outside[i] ? rowBelowConductionBand(T, 1) : rowAboveValenceBand(T, 10));
    }
    QVERIFY(batched.add(std::span(rows).first(3)));
    QVERIFY(!batched.add(std::span(rows).subspan(3, 1)));
    QVERIFY(batched.add(std::span(rows).subspan(4)));
    QCOMPARE(batched.ranges().size(), 3u);
    QCOMPARE(batched.ranges()[0].lastT, 30.0);
    QCOMPARE(batched.ranges()[2].firstT, 80.0);
    QVERIFY(batched.rowRanges() == expectedPlaces);
}

void TestBoltzmannValidity::messageNamesEveryRange_data()
{
    QTest::addColumn<std::vector<TemperatureRange>>("ranges");
    QTest::addColumn<char>("separator");
    QTest::addColumn<QString>("message");

    QTest::newRow("no range") << std::vector<TemperatureRange> {} << '.' << QString();
    QTest::newRow("one range 250-800")
        << std::vector<TemperatureRange> {{250, 800}} << '.'
        << QStringLiteral("Boltzmann statistics is not valid for T = 250–800 K (Fermi level "
                          "within 3 kT of a band edge)");
    QTest::newRow("range single row and decimal comma")
        << std::vector<TemperatureRange> {{12.5, 30}, {300, 300}, {1000.25, 1500}} << ','
        << QStringLiteral("Boltzmann statistics is not valid for T = 12,5–30 K, 300 K, "
                          "1000,25–1500 K (Fermi level within 3 kT of a band edge)");
}

void TestBoltzmannValidity::messageNamesEveryRange()
{
    QFETCH(std::vector<TemperatureRange>, ranges);
    QFETCH(char, separator);
    QFETCH(QString, message);
    QCOMPARE(QString::fromStdString(boltzmannValidityMessage(ranges, separator)), message);
}

void TestBoltzmannValidity::runsOfTheSolver_data()
{
    QTest::addColumn<DataFileSettings>("settings");
    QTest::addColumn<QString>("message");

    // 1e20 cm^-3 is above 0.05 Nc (Ef within 3 kT of Ec) at every temperature of the sweep:
    // Nc is 2.9e19 cm^-3 at 300 K and grows as T^1.5.
    QTest::newRow("Si 1e20 donors 250..800 Boltzmann degenerate throughout")
        << siliconSweep("250", "800", "50", "1E20", Statistics::Boltzmann)
        << QStringLiteral("Boltzmann statistics is not valid for T = 250–800 K (Fermi level "
                          "within 3 kT of a band edge)");
    // 1e14 cm^-3: Ef stays more than 3 kT inside the gap from freeze-out (some 30 kT below Ec at
    // 10 K) to intrinsic (some 5 kT from either edge at 1000 K).
    QTest::newRow("Si 1e14 donors 10..1000 Boltzmann light")
        << siliconSweep("10", "1000", "10", "1E14", Statistics::Boltzmann) << QString();
    QTest::newRow("Si 1e20 donors 250..800 Fermi-Dirac")
        << siliconSweep("250", "800", "50", "1E20", Statistics::FermiDirac) << QString();
}

// Through a whole run, in blocks smaller than the ranges, as the batch tool runs it.
void TestBoltzmannValidity::runsOfTheSolver()
{
    QFETCH(DataFileSettings, settings);
    QFETCH(QString, message);

    auto prepared = DataFileRun::prepare(settings);
    QVERIFY(std::holds_alternative<DataFileRun>(prepared));
    const auto summary = std::get<DataFileRun>(prepared).sweep(
        [](std::span<const ResultTexts>) { return true; }, 3, 2);
    QCOMPARE(QString::fromStdString(boltzmannValidityMessage(summary.outsideBoltzmannValidity)),
             message);
}

QTEST_APPLESS_MAIN(TestBoltzmannValidity)
#include "tst_boltzmann_validity.moc"
