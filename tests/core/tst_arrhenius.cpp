// SPDX-License-Identifier: GPL-3.0-or-later
// The Arrhenius line of ln(density) against 1/T. The expected energies and prefactors are worked
// out here in long double: exact Arrhenius data n = A exp(-E/kT) give back their E and ln A, two
// points the closed form E = k ln(n1/n2) / (1/T2 - 1/T1); then the points the line leaves out
// and the cases without a line.

#include "core/arrhenius.h"
#include "core/physical_constants.h"

#include <QTest>

#include <cmath>
#include <limits>
#include <vector>

using namespace quorvane;

namespace {

// The program's Boltzmann constant, meV/K.
constexpr long double BoltzmannMeVPerK
    = static_cast<long double>(PhysicalConstants::k) / PhysicalConstants::q * 1000;

// n = A exp(-E/kT) at each temperature, rounded to double only at the end.
std::vector<double> arrheniusDensities(const std::vector<double> &temperatures,
                                       long double energyMeV, long double lnPrefactor)
{
    std::vector<double> densities;
    // With ln A = ln 1e19 and 45 meV, 100 K gives kT of about 8.62 meV, which lowers the exponent
    // by 5.22 and leaves a density near 5.4e16.
    for (const double T : temperatures)
        densities.push_back(double(std::exp(lnPrefactor - energyMeV / (BoltzmannMeVPerK * T))));
    return densities;
}

// `count` temperatures from `from` to `to` in equal steps.
std::vector<double> temperatureSteps(double from, double to, int count)
{
    std::vector<double> temperatures;
    // Both ends belong to the list, since the last i is count - 1: 50 to 400 with a count of 8
    // gives 50, 100 and so on up to 400. The count must be at least 2, as 1 would divide zero by
    // zero and give NaN.
    for (int i = 0; i < count; ++i)
        temperatures.push_back(from + (to - from) * i / (count - 1));
    return temperatures;
}

// A NaN on either side fails, because the comparison is then false. The bound scales with the
// expected value, so an expected 0 would accept nothing but an exact 0.
bool agreesRelatively(double actual, long double expected, long double tolerance)
{
    return std::fabs(actual - expected) <= tolerance * std::fabs(expected);
}

} // namespace

// Qt Test calls a slot once per row that its _data partner builds, and the slot fetches a row's
// values by column name, so a column's name and type must match in both.
class TestArrhenius : public QObject
{
    Q_OBJECT

private slots:
    void line_data();
    void line();
    void densityAt_data();
    void densityAt();
};

// Rows without a line carry zeros for energy, prefactor and points; line() returns before it looks
// at them.
void TestArrhenius::line_data()
{
    QTest::addColumn<std::vector<double>>("temperatures"); // K
    QTest::addColumn<std::vector<double>>("densities"); // cm^-3
    QTest::addColumn<double>("lowest"); // K
    QTest::addColumn<double>("highest"); // K
    QTest::addColumn<bool>("fitted");
    QTest::addColumn<double>("energy"); // meV
    QTest::addColumn<double>("lnPrefactor");
    QTest::addColumn<int>("points");

    const long double lnA = std::log(1e19L);
    const std::vector<double> forty = temperatureSteps(50, 400, 40);
    QTest::newRow("45 meV, 40 points 50-400 K")
        << forty << arrheniusDensities(forty, 45, lnA) << 50.0 << 400.0 << true << 45.0
        << double(lnA) << 40;

    {
        const long double T1 = 100;
        const long double T2 = 250;
        const long double n1 = 3e12;
        const long double n2 = 7e15;
        // About 0.08617 * 7.755 / 0.006, near 111.4 meV, as ln(3e12 / 7e15) is -7.755 and 1/250 -
        // 1/100 is -0.006. Putting n1 and T1 back gives ln A = 28.730 + 12.925, near 41.65.
        const long double energy = BoltzmannMeVPerK * std::log(n1 / n2) / (1 / T2 - 1 / T1);
        QTest::newRow("two points")
            << std::vector<double> {100, 250} << std::vector<double> {3e12, 7e15} << 0.0 << 1000.0
            << true << double(energy) << double(std::log(n1) + energy / (BoltzmannMeVPerK * T1))
            << 2;
    }

    // Eight points on the line, the range's ends among them, and two far off it just outside.
    std::vector<double> withOutliers = temperatureSteps(50, 400, 8);
    // Computed before the outliers join the temperatures, so the eight good points keep their
    // exact densities. The two added ones are a thousand times too high at the cold end and too
    // low at the warm end, so taking in either would move the energy far beyond the tolerance.
    std::vector<double> outlierDensities = arrheniusDensities(withOutliers, 45, lnA);
    withOutliers.insert(withOutliers.begin(), 49.9);
    outlierDensities.insert(outlierDensities.begin(), 1e3 * outlierDensities.front());
    withOutliers.push_back(400.1);
    outlierDensities.push_back(1e-3 * outlierDensities.back());
    QTest::newRow("points outside 50-400 K")
        << withOutliers << outlierDensities << 50.0 << 400.0 << true << 45.0 << double(lnA) << 8;
    // The same data and expectation as the row above, so the order in which the two bounds are
    // given must not matter.
    QTest::newRow("bounds reversed")
        << withOutliers << outlierDensities << 400.0 << 50.0 << true << 45.0 << double(lnA) << 8;

    std::vector<double> withUnusable = temperatureSteps(50, 400, 8);
    std::vector<double> unusableDensities = arrheniusDensities(withUnusable, 45, lnA);
    for (const double density : {0.0, -1e15, std::numeric_limits<double>::quiet_NaN(),
                                 std::numeric_limits<double>::infinity()}) {
        // 200 K lies inside the range, so nothing but the density itself can rule these points
        // out, and the count must stay at 8.
        withUnusable.push_back(200);
        unusableDensities.push_back(density);
    }
    QTest::newRow("densities 0, negative, NaN, inf")
        << withUnusable << unusableDensities << 50.0 << 400.0 << true << 45.0 << double(lnA) << 8;

    // 1/T spread over a ten-thousandth: raw sums of squares would keep some eight digits.
    const std::vector<double> narrow = temperatureSteps(300, 300.03, 10);
    QTest::newRow("300-300.03 K") << narrow << arrheniusDensities(narrow, 45, lnA) << 300.0
                                  << 300.03 << true << 45.0 << double(lnA) << 10;

    const std::vector<double> warm = temperatureSteps(100, 400, 10);
    // At 100 K this gives about 5e-301, still above the smallest normal double near 2e-308, so the
    // data keep full precision while a product of two such densities would underflow to 0.
    const long double tiny = std::log(1e-298L);
    QTest::newRow("densities near 1e-300") << warm << arrheniusDensities(warm, 45, tiny) << 100.0
                                           << 400.0 << true << 45.0 << double(tiny) << 10;
    const long double huge = std::log(1e22L);
    QTest::newRow("densities near 1e21") << warm << arrheniusDensities(warm, 45, huge) << 100.0
                                         << 400.0 << true << 45.0 << double(huge) << 10;

    QTest::newRow("no points") << std::vector<double> {} << std::vector<double> {} << 50.0 << 400.0
                               << false << 0.0 << 0.0 << 0;
    // The density 0 has no logarithm, so one point remains, and one point fixes no slope.
    QTest::newRow("one usable point")
        << std::vector<double> {100, 200} << std::vector<double> {1e15, 0} << 50.0 << 400.0 << false
        << 0.0 << 0.0 << 0;
    QTest::newRow("one point in the range")
        << std::vector<double> {100, 200} << std::vector<double> {1e15, 2e15} << 150.0 << 400.0
        << false << 0.0 << 0.0 << 0;
    // The mean of three 1/77 rounds off 1/77 itself.
    QTest::newRow("77 K three times")
        << std::vector<double> {77, 77, 77} << std::vector<double> {1e14, 2e14, 5e14} << 50.0
        << 400.0 << false << 0.0 << 0.0 << 0;
}

void TestArrhenius::line()
{
    QFETCH(std::vector<double>, temperatures);
    QFETCH(std::vector<double>, densities);
    QFETCH(double, lowest);
    QFETCH(double, highest);
    QFETCH(bool, fitted);
    QFETCH(double, energy);
    QFETCH(double, lnPrefactor);
    QFETCH(int, points);

    const std::optional<ArrheniusFit> fit = fitArrhenius(temperatures, densities, lowest, highest);
    // A failed QCOMPARE returns from the slot, so the fit is read below only when it exists.
    QCOMPARE(fit.has_value(), fitted);
    if (!fitted)
        return;
    QCOMPARE(fit->pointCount, std::size_t(points));
    QVERIFY2(agreesRelatively(fit->activationEnergyMeV, energy, 1e-9),
             qPrintable(QString::number(fit->activationEnergyMeV, 'g', 17)));
    QVERIFY2(agreesRelatively(fit->lnPrefactor, lnPrefactor, 1e-9),
             qPrintable(QString::number(fit->lnPrefactor, 'g', 17)));
}

void TestArrhenius::densityAt_data()
{
    QTest::addColumn<double>("energy"); // meV
    QTest::addColumn<double>("lnPrefactor");
    QTest::addColumn<double>("temperature"); // K
    QTest::addColumn<double>("density"); // cm^-3

    for (const double T : {30.0, 100.0, 400.0}) {
        // The smallest case is 45 meV at 30 K with A = 1e-298: exp(-17.4) brings the density to
        // about 3e-306, still a normal double.
        for (const long double lnA : {std::log(1e-298L), std::log(1e19L)}) {
            const QString name
                = QStringLiteral("45 meV, A %1, %2 K").arg(double(std::exp(lnA)), 0, 'g', 3).arg(T);
            // ln A is rounded to double in the expected value too, because that is what
            // densityAt() passes on; near -686 this rounding alone can shift the density by some
            // 6e-14 of itself.
            QTest::newRow(qPrintable(name))
                << 45.0 << double(lnA) << T
                << double(std::exp(double(lnA) - 45 / (BoltzmannMeVPerK * T)));
        }
    }
}

void TestArrhenius::densityAt()
{
    QFETCH(double, energy);
    QFETCH(double, lnPrefactor);
    QFETCH(double, temperature);
    QFETCH(double, density);
    const ArrheniusFit fit {energy, lnPrefactor, 2};
    const double actual = arrheniusDensityAt(fit, temperature);
    QVERIFY2(agreesRelatively(actual, density, 1e-12),
             qPrintable(QString::number(actual, 'g', 17)));
}

QTEST_APPLESS_MAIN(TestArrhenius)
#include "tst_arrhenius.moc"
