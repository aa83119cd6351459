// SPDX-License-Identifier: GPL-3.0-or-later
// Fermi-Dirac statistics against an independent evaluation (fermi_dirac_reference.h: quadrature
// of the integral and bisection of neutrality in long double), and against Boltzmann
// statistics where the two must agree.

#include "core/carrier_solver.h"
#include "core/fermi_dirac_integral.h"
#include "core/fermi_dirac_reference.h"
#include "core/number_format.h"
#include "core/physical_constants.h"
#include "testing/solver_inputs.h"

#include <QStringList>
#include <QTest>

#include <cmath>
#include <limits>
#include <numbers>

using namespace quorvane;
using quorvane::test::galliumArsenideInputs;
using quorvane::test::germaniumInputs;
using quorvane::test::ReferenceCarriers;
using quorvane::test::referenceFermiDiracHalf;
using quorvane::test::siliconInputs;

namespace {

constexpr long double DoubleRoundOff = std::numeric_limits<double>::epsilon() / 2;

SolverInputs fermiDirac(SolverInputs inputs)
{
    inputs.models.statistics = Statistics::FermiDirac;
    return inputs;
}

// The texts the program may show for a quantity whose exact value is `exact`, computed in
// doubles to within `uncertainty` of it: one text, or two where `exact` lies that close to a
// boundary of rounding to the shown digits.
template<typename Format>
QStringList possibleTexts(long double exact, long double uncertainty, const Format &format)
{
    QStringList texts;
    for (const long double bound : {exact - uncertainty, exact + uncertainty}) {
        const QString text = QString::fromStdString(format(static_cast<double>(bound)));
        if (!texts.contains(text))
            texts << text;
    }
    return texts;
}

QString describe(const char *quantity, double actual, long double exact, const QStringList &texts)
{
    return QStringLiteral("%1: shows %2 (%3), exact %4 shows %5")
        .arg(QLatin1String(quantity))
        .arg(QString::fromStdString(formatScientific(actual)))
        .arg(actual, 0, 'g', 17)
        .arg(QString::number(static_cast<double>(exact), 'g', 17))
        .arg(texts.join(QLatin1String(" or ")));
}

// ln of an effective density of states in cm^-3 from its definition, 2 (2 pi m kT / h^2)^(3/2)
// times the equivalent minima, in long double.
long double referenceLogDensityOfStates(double massRatio, double minima, long double T)
{
    using namespace PhysicalConstants;
    const long double thermal = 2 * std::numbers::pi_v<long double> * massRatio
        * static_cast<long double>(m0) * k * T / (static_cast<long double>(h) * h);
    return 1.5L * std::log(thermal) + std::log(2 * minima * 1e-6L);
}

} // namespace

Q_DECLARE_METATYPE(quorvane::SolverInputs)

class TestFermiDirac : public QObject
{
    Q_OBJECT

private slots:
    void integralAgreesWithQuadrature_data();
    void integralAgreesWithQuadrature();
    void quadratureAgreesWithOtherMethods_data();
    void quadratureAgreesWithOtherMethods();
    void everyShownDigitAgreesWithReference_data();
    void everyShownDigitAgreesWithReference();
    void agreesWithBoltzmannFarFromBandEdges_data();
    void agreesWithBoltzmannFarFromBandEdges();
    void inputsBeyondAnyMaterialEnd_data();
    void inputsBeyondAnyMaterialEnd();
    void logDensitiesAtAFermiLevel_data();
    void logDensitiesAtAFermiLevel();
    void ionizedFractionsAtAFermiLevel_data();
    void ionizedFractionsAtAFermiLevel();
};

void TestFermiDirac::integralAgreesWithQuadrature_data()
{
    QTest::addColumn<double>("x");
    // Each side of every place where the library or the solver changes its method.
    for (const double x : {-2600.0, -800.0, -700.5, -699.5, -40.0, -5.0, -1.01, -0.99, 0.0, 0.99,
                           1.01, 3.99, 4.01, 9.99, 10.01, 29.99, 30.01, 100.0, 2500.0})
        QTest::addRow("x %g", x) << x;
}

void TestFermiDirac::integralAgreesWithQuadrature()
{
    QFETCH(double, x);
    const long double computed = fermiDiracHalf(x);
    const long double exact = referenceFermiDiracHalf(x);
    // GSL is within 2e-15 of the quadrature; a published approximation would need below 1e-14.
    QVERIFY2(std::fabs(computed - exact) <= 1e-14L * exact,
             qPrintable(QStringLiteral("F(%1) = %2, quadrature %3")
                            .arg(x)
                            .arg(static_cast<double>(computed), 0, 'g', 17)
                            .arg(static_cast<double>(exact), 0, 'g', 17)));
}

// The quadrature itself, held against values known another way: at 0, (1 - 2^-1/2) zeta(3/2);
// below the edge the alternating series sum (-1)^(k+1) e^(kx) / k^1.5; far above it the
// Sommerfeld expansion (4 / (3 sqrt(pi))) x^1.5 (1 + pi^2 / (8 x^2) + 7 pi^4 / (640 x^4)),
// whose next term is below 1e-19 at x = 1000.
void TestFermiDirac::quadratureAgreesWithOtherMethods_data()
{
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("known");

    QTest::newRow("x 0 known value") << 0.0 << 0.765147024625408;
    long double series = 0;
    for (int k = 1; k < 60; ++k)
        series
            += (k % 2 ? 1 : -1) * std::exp(-5.0L * k) / std::pow(static_cast<long double>(k), 1.5L);
    QTest::newRow("x -5 alternating series") << -5.0 << static_cast<double>(series);
    const long double x = 1000;
    const long double pi = std::numbers::pi_v<long double>;
    const long double sommerfeld = 4 / (3 * std::sqrt(pi)) * x * std::sqrt(x)
        * (1 + pi * pi / (8 * x * x) + 7 * pi * pi * pi * pi / (640 * x * x * x * x));
    QTest::newRow("x 1000 Sommerfeld expansion") << 1000.0 << static_cast<double>(sommerfeld);
}

void TestFermiDirac::quadratureAgreesWithOtherMethods()
{
    QFETCH(double, x);
    QFETCH(double, known);
    const long double quadrature = referenceFermiDiracHalf(x);
    QVERIFY2(std::fabs(quadrature - known) <= 2e-15L * known,
             qPrintable(QStringLiteral("quadrature %1, known %2")
                            .arg(static_cast<double>(quadrature), 0, 'g', 17)
                            .arg(known, 0, 'g', 17)));
}

void TestFermiDirac::everyShownDigitAgreesWithReference_data()
{
    QTest::addColumn<SolverInputs>("inputs");
    QTest::addColumn<double>("T");

    const DopantLevel siDonor {45, 1e16};
    const DopantLevel siAcceptor {45, 1e16};
    const auto add = [](const char *name, const SolverInputs &inputs, double T) {
        QTest::newRow(name) << fermiDirac(inputs) << T;
    };
    add("Si no impurities 5K", siliconInputs(), 5);
    add("Si no impurities 300K", siliconInputs(), 300);
    add("Si no impurities 1500K", siliconInputs(), 1500);
    add("Si donor 45meV 1e16 5K deep freeze-out", siliconInputs({siDonor}), 5);
    add("Si donor 45meV 1e16 50K", siliconInputs({siDonor}), 50);
    add("Si donor 45meV 1e16 300K", siliconInputs({siDonor}), 300);
    add("Si donor 45meV 1e16 1500K", siliconInputs({siDonor}), 1500);
    add("Si donor 45meV 1e20 300K Ef just below Ec", siliconInputs({{45, 1e20}}), 300);
    add("Si donor 45meV 1e21 5K", siliconInputs({{45, 1e21}}), 5);
    add("Si donor 45meV 1e21 300K Ef above Ec", siliconInputs({{45, 1e21}}), 300);
    add("Si donor 45meV 1e21 1500K", siliconInputs({{45, 1e21}}), 1500);
    add("Si donor 45meV density 0 300K", siliconInputs({{45, 0}}), 300);
    add("Si acceptor 45meV 1e16 300K", siliconInputs({}, {siAcceptor}), 300);
    add("Si acceptor 45meV 1e21 5K", siliconInputs({}, {{45, 1e21}}), 5);
    add("Si acceptor 45meV 1e21 300K Ef below Ev", siliconInputs({}, {{45, 1e21}}), 300);
    add("Si donors 45meV 1e16 54meV 1e15 acceptor 45meV 1e14 300K",
        siliconInputs({siDonor, {54, 1e15}}, {{45, 1e14}}), 300);
    add("Si equal totals donor 45meV acceptor 600meV 1e16 300K",
        siliconInputs({siDonor}, {{600, 1e16}}), 300);
    add("Ge no impurities 300K", germaniumInputs(), 300);
    add("Ge donor 12meV 1e18 50K", germaniumInputs({{12, 1e18}}), 50);
    add("Ge acceptor 11meV 1e19 300K", germaniumInputs({}, {{11, 1e19}}), 300);
    add("Ge donor 12meV 1e21 1500K", germaniumInputs({{12, 1e21}}), 1500);
    add("Ge donor 12meV 1e17 acceptor 11meV 5e16 20K", germaniumInputs({{12, 1e17}}, {{11, 5e16}}),
        20);
    add("GaAs no impurities 5K", galliumArsenideInputs(), 5);
    add("GaAs no impurities 1500K", galliumArsenideInputs(), 1500);
    add("GaAs donor 5.8meV 5e17 300K", galliumArsenideInputs({{5.8, 5e17}}), 300);
    add("GaAs donor 5.8meV 1e19 5K", galliumArsenideInputs({{5.8, 1e19}}), 5);
    add("GaAs donor 5.8meV 1e19 300K", galliumArsenideInputs({{5.8, 1e19}}), 300);
    add("GaAs acceptor 26meV 1e21 1500K", galliumArsenideInputs({}, {{26, 1e21}}), 1500);
    add("GaAs equal totals donor 5.8meV acceptor 630meV 1e17 300K",
        galliumArsenideInputs({{5.8, 1e17}}, {{630, 1e17}}), 300);
    // Compensated: every level ionized, the balance decided by neutral fractions down to e^-313
    // (20 K), which a balance of ionized populations loses against the totals.
    for (const double T : {20.0, 50.0, 100.0, 150.0, 200.0, 300.0, 600.0})
        QTest::addRow("Si equal totals donor acceptor 45meV 1e18 %gK", T)
            << fermiDirac(siliconInputs({{45, 1e18}}, {{45, 1e18}})) << T;
    for (const double T : {20.0, 100.0}) {
        QTest::addRow("Si acceptor a hair above donor 45meV 1e18 %gK", T)
            << fermiDirac(siliconInputs({{45, 1e18}}, {{45, 1.00000000000001e18}})) << T;
        QTest::addRow("Si donor a hair above acceptor 45meV 1e18 %gK", T)
            << fermiDirac(siliconInputs({{45, 1.00000000000001e18}}, {{45, 1e18}})) << T;
    }
    add("Si equal totals two donors one acceptor 20K",
        siliconInputs({{45, 3e17}, {54, 7e17}}, {{45, 1e18}}), 20);
    add("Si shallow pair compensated deep donor 500meV 1e17 50K",
        siliconInputs({{45, 1e18}, {500, 1e17}}, {{45, 1e18}}), 50);
    // Below about 1 K both sides of the balance lie below the long double range.
    add("Si no impurities 0.5K", siliconInputs(), 0.5);
    add("Si donor 300meV 1e16 0.1K", siliconInputs({{300, 1e16}}), 0.1);
    add("Si acceptor 300meV 1e16 0.1K", siliconInputs({}, {{300, 1e16}}), 0.1);
    add("Si equal totals donor acceptor 45meV 1e18 1K", siliconInputs({{45, 1e18}}, {{45, 1e18}}),
        1);
}

// n and p as the table shows them (10 significant digits) and Ef (9 decimals in eV). The
// uncertainty allowed is that of computing in doubles: a few units in the last place of the
// exponents B (Ef - Ec) and B Ef, which reach thousands at 5 K.
void TestFermiDirac::everyShownDigitAgreesWithReference()
{
    QFETCH(SolverInputs, inputs);
    QFETCH(double, T);

    const ResultRow row = CarrierSolver(inputs).solveAt(T);
    const ReferenceCarriers reference(inputs, T);
    const long double Ef = reference.fermiLevel(); // J
    const long double q = PhysicalConstants::q;
    const long double conditioning
        = 1 + reference.B() * (std::fabs(reference.bandGap()) + std::fabs(Ef));
    const long double relative = 16 * DoubleRoundOff * conditioning;

    const auto scientific = [](double value) {
        return formatScientific(value);
    };
    const long double n = reference.electrons(Ef) / 1e6L;
    const long double p = reference.holes(Ef) / 1e6L;
    const QStringList nTexts = possibleTexts(n, relative * n, scientific);
    const QStringList pTexts = possibleTexts(p, relative * p, scientific);
    QVERIFY2(nTexts.contains(QString::fromStdString(formatScientific(row.n))),
             qPrintable(describe("n", row.n, n, nTexts)));
    QVERIFY2(pTexts.contains(QString::fromStdString(formatScientific(row.p))),
             qPrintable(describe("p", row.p, p, pTexts)));

    const auto fixed = [](double value) {
        return formatFixed(value);
    };
    const long double EfInEv = Ef / q;
    const QStringList EfTexts = possibleTexts(
        EfInEv, 16 * DoubleRoundOff * (std::fabs(reference.bandGap() / q) + std::fabs(EfInEv)),
        fixed);
    QVERIFY2(EfTexts.contains(QString::fromStdString(formatFixed(row.Ef))),
             qPrintable(QStringLiteral("Ef: shows %1, exact %2 shows %3")
                            .arg(QString::fromStdString(formatFixed(row.Ef)))
                            .arg(static_cast<double>(EfInEv), 0, 'g', 17)
                            .arg(EfTexts.join(QLatin1String(" or ")))));
}

void TestFermiDirac::agreesWithBoltzmannFarFromBandEdges_data()
{
    QTest::addColumn<SolverInputs>("inputs");
    const std::vector<DopantLevel> donor {{45, 1e15}};
    const std::vector<DopantLevel> acceptor {{45, 1e15}};
    const std::vector<DopantLevel> compensating {{45, 3e15}};
    const std::pair<const char *, SolverInputs> materials[]
        = {{"Si", siliconInputs()}, {"Ge", germaniumInputs()}, {"GaAs", galliumArsenideInputs()}};
    for (const auto &[name, material] : materials) {
        SolverInputs inputs = material;
        QTest::addRow("%s no impurities", name) << inputs;
        inputs.donors = donor;
        QTest::addRow("%s donor 45meV 1e15", name) << inputs;
        inputs.acceptors = compensating;
        QTest::addRow("%s donor 45meV 1e15 acceptor 45meV 3e15", name) << inputs;
        inputs.donors.clear();
        inputs.acceptors = acceptor;
        QTest::addRow("%s acceptor 45meV 1e15", name) << inputs;
    }
}

// Where the Fermi level lies more than 6 kT inside the gap, F(x) and e^x differ by less than
// e^-6 / 2^1.5 (9e-4): n and p agree to 1e-3, the Fermi levels to 1e-3 kT. Densities that
// Boltzmann's double exponential takes to 0 (below 1e-300) are not compared.
void TestFermiDirac::agreesWithBoltzmannFarFromBandEdges()
{
    QFETCH(SolverInputs, inputs);
    const CarrierSolver boltzmann(inputs);
    const CarrierSolver fermiDiracSolver(fermiDirac(inputs));
    int compared = 0;
    for (double T = 20; T <= 1500; T += 10) {
        const ResultRow exact = fermiDiracSolver.solveAt(T);
        const ResultRow approximate = boltzmann.solveAt(T);
        const double kT = PhysicalConstants::k * T / PhysicalConstants::q; // eV
        if (exact.Ef < 6 * kT || exact.Eg - exact.Ef < 6 * kT)
            continue;
        ++compared;
        const QString at = QStringLiteral("T = %1: ").arg(T);
        for (const auto &[name, a, b] :
             {std::tuple {"n", exact.n, approximate.n}, std::tuple {"p", exact.p, approximate.p}}) {
            if (a < 1e-300 && b < 1e-300)
                continue;
            QVERIFY2(std::fabs(a - b) <= 1e-3 * a,
                     qPrintable(at + QStringLiteral("%1 %2 against %3").arg(name).arg(a).arg(b)));
        }
        QVERIFY2(
            std::fabs(exact.Ef - approximate.Ef) <= 1e-3 * kT,
            qPrintable(at + QStringLiteral("Ef %1 against %2").arg(exact.Ef).arg(approximate.Ef)));
    }
    // Most of the sweep lies far from the edges; a handful compared would prove little.
    QVERIFY2(compared >= 50,
             qPrintable(QStringLiteral("only %1 temperatures compared").arg(compared)));
}

void TestFermiDirac::inputsBeyondAnyMaterialEnd_data()
{
    QTest::addColumn<SolverInputs>("inputs");
    QTest::addColumn<double>("T");
    QTest::addColumn<bool>("finite");

    QTest::newRow("negative donor density")
        << fermiDirac(siliconInputs({{45, -1e16}}, {{45, 1e15}})) << 300.0 << true;
    QTest::newRow("density 1e290") << fermiDirac(siliconInputs({{45, 1e290}})) << 300.0 << true;
    QTest::newRow("donor 5 eV beyond the valence band")
        << fermiDirac(siliconInputs({{5000, 1e18}})) << 300.0 << true;
    QTest::newRow("T 0.01K everything below long double")
        << fermiDirac(siliconInputs({{45, 1e16}})) << 0.01 << true;
    QTest::newRow("T 1e5K gap negative") << fermiDirac(siliconInputs({{45, 1e16}})) << 1e5 << true;
    QTest::newRow("T NaN") << fermiDirac(siliconInputs({{45, 1e16}}))
                           << std::numeric_limits<double>::quiet_NaN() << false;
    QTest::newRow("T infinite") << fermiDirac(siliconInputs({{45, 1e16}}))
                                << std::numeric_limits<double>::infinity() << false;
}

// Inputs no check lets through still end, without a hang or a GSL abort, and finite inputs
// give a finite Fermi level.
void TestFermiDirac::inputsBeyondAnyMaterialEnd()
{
    QFETCH(SolverInputs, inputs);
    QFETCH(double, T);
    QFETCH(bool, finite);
    const ResultRow row = CarrierSolver(inputs).solveAt(T);
    if (finite)
        QVERIFY2(std::isfinite(row.Ef), qPrintable(QString::number(row.Ef)));
}

QTEST_APPLESS_MAIN(TestFermiDirac)
// ln n and ln p at a Fermi level given from outside, against the definitions: Nc e^x in
// Boltzmann statistics, Nc F(x) by quadrature in Fermi-Dirac, finite where n itself is far below
// the smallest double (2 K: n ~ e^-3400).
void TestFermiDirac::logDensitiesAtAFermiLevel_data()
{
    QTest::addColumn<bool>("fermiDirac");
    QTest::addColumn<double>("T");
    QTest::addColumn<double>("fermiLevel"); // eV above Ev
    QTest::newRow("Boltzmann Si 300 K mid gap") << false << 300.0 << 0.56;
    QTest::newRow("Boltzmann Si 2 K mid gap") << false << 2.0 << 0.585;
    QTest::newRow("Fermi-Dirac Si 300 K 0.1 eV in the conduction band") << true << 300.0 << 1.225;
    QTest::newRow("Fermi-Dirac Si 300 K 0.05 eV below the valence band") << true << 300.0 << -0.05;
    QTest::newRow("Fermi-Dirac Si 2 K mid gap") << true << 2.0 << 0.585;
}

void TestFermiDirac::logDensitiesAtAFermiLevel()
{
    QFETCH(bool, fermiDirac);
    QFETCH(double, T);
    QFETCH(double, fermiLevel);
    SolverInputs inputs = siliconInputs();
    inputs.models.statistics = fermiDirac ? Statistics::FermiDirac : Statistics::Boltzmann;
    const CarrierSolver solver(inputs);
    const ReferenceCarriers reference(inputs, T);
    const long double Ef = fermiLevel * static_cast<long double>(PhysicalConstants::q);
    const long double electronExponent = (Ef - reference.bandGap()) * reference.B();
    const long double holeExponent = -Ef * reference.B();
    long double expectedElectrons
        = referenceLogDensityOfStates(inputs.mdeRatio, inputs.mc, T) + electronExponent;
    long double expectedHoles = referenceLogDensityOfStates(inputs.mdhRatio, 1, T) + holeExponent;
    if (fermiDirac) {
        expectedElectrons += std::log(referenceFermiDiracHalf(electronExponent)) - electronExponent;
        expectedHoles += std::log(referenceFermiDiracHalf(holeExponent)) - holeExponent;
    }
    const CarrierSolver::LogDensities actual = solver.logDensitiesAt(T, fermiLevel);
    // Relative 1e-9 of n and p, and of the exponent where that is thousands.
    const auto tolerance = [](long double expected) {
        return 1e-9L * std::max(1.0L, std::fabs(expected));
    };
    QVERIFY2(std::fabs(actual.electrons - expectedElectrons) <= tolerance(expectedElectrons),
             qPrintable(QStringLiteral("ln n %1, expected %2")
                            .arg(actual.electrons, 0, 'g', 17)
                            .arg(double(expectedElectrons), 0, 'g', 17)));
    QVERIFY2(std::fabs(actual.holes - expectedHoles) <= tolerance(expectedHoles),
             qPrintable(QStringLiteral("ln p %1, expected %2")
                            .arg(actual.holes, 0, 'g', 17)
                            .arg(double(expectedHoles), 0, 'g', 17)));
}

// Each level's ionized fraction at a Fermi level given from outside, against 1 / (1 + g e^z)
// in long double: a deep freeze-out's 1e-38 is that, not 0.
void TestFermiDirac::ionizedFractionsAtAFermiLevel_data()
{
    QTest::addColumn<bool>("donor");
    QTest::addColumn<double>("energy"); // meV
    QTest::addColumn<double>("T");
    QTest::addColumn<double>("fermiLevel"); // eV above Ev
    QTest::newRow("donor 45 meV 300 K Ef 1.0 eV") << true << 45.0 << 300.0 << 1.0;
    QTest::newRow("donor 45 meV 300 K Ef at its level") << true << 45.0 << 300.0 << 1.079;
    QTest::newRow("donor 45 meV 20 K frozen out to 1e-38") << true << 45.0 << 20.0 << 1.2745;
    QTest::newRow("acceptor 45 meV 300 K Ef 0.2 eV") << false << 45.0 << 300.0 << 0.2;
    QTest::newRow("acceptor 45 meV 10 K frozen out to 1e-18") << false << 45.0 << 10.0 << 0.01;
}

void TestFermiDirac::ionizedFractionsAtAFermiLevel()
{
    QFETCH(bool, donor);
    QFETCH(double, energy);
    QFETCH(double, T);
    QFETCH(double, fermiLevel);
    const DopantLevel level {energy, 1e16};
    const SolverInputs inputs = donor ? siliconInputs({level}, {}) : siliconInputs({}, {level});
    const ReferenceCarriers reference(inputs, T);
    const long double q = PhysicalConstants::q;
    const long double Ef = fermiLevel * q;
    const long double levelEnergy
        = donor ? reference.bandGap() - energy * q / 1000 : energy * q / 1000;
    const long double expected = donor ? 1 / (1 + 2 * std::exp((Ef - levelEnergy) * reference.B()))
                                       : 1 / (1 + 4 * std::exp((levelEnergy - Ef) * reference.B()));
    const CarrierSolver::IonizedFractions fractions
        = CarrierSolver(inputs).ionizedFractionsAt(T, fermiLevel);
    QCOMPARE(fractions.donors.size(), std::size_t(donor ? 1 : 0));
    QCOMPARE(fractions.acceptors.size(), std::size_t(donor ? 0 : 1));
    const double actual = donor ? fractions.donors[0] : fractions.acceptors[0];
    QVERIFY2(std::fabs(actual - expected) <= 1e-12L * expected,
             qPrintable(QStringLiteral("fraction %1, expected %2")
                            .arg(actual, 0, 'g', 17)
                            .arg(double(expected), 0, 'g', 17)));
}

#include "tst_fermi_dirac.moc"
