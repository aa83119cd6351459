// SPDX-License-Identifier: GPL-3.0-or-later
// The published silicon models against evaluations written here another way, in many digits
// (MPFR) or by a root search of their own, and against the numbers their papers give.
#include "core/carrier_solver.h"
#include "core/fermi_dirac_reference.h"
#include "core/many_digits.h"
#include "core/physical_constants.h"
#include "core/silicon_models.h"
#include "testing/solver_inputs.h"

#include <QTest>

#include <cmath>
#include <numbers>

using namespace quorvane;
using namespace quorvane::test;

// Tests the silicon models at two levels: the free functions in SiliconModels, and the
// CarrierSolver that combines them. Reference values come from the same formulas evaluated in
// ManyDigits, or from a bisection for the Fermi level, so agreement does not rest on the solver's
// own arithmetic. The helpers work in eV and per cubic metre, while dopings and result rows are
// per cubic centimetre, hence the factors 1e-6 and the divisions by q. The anchor tests compare
// with single published numbers.
Q_DECLARE_METATYPE(quorvane::DensityOfStatesModel)
Q_DECLARE_METATYPE(quorvane::DopantSpecies)
Q_DECLARE_METATYPE(quorvane::NarrowingModel)
Q_DECLARE_METATYPE(quorvane::Statistics)

namespace {

// 160 bits are about 48 decimal digits, enough to absorb the cancellation in the formulas below.
// Constants still enter as long double, so the reference is no more exact than they are.
constexpr mpfr_prec_t Bits = 160;

ManyDigits many(long double value)
{
    return ManyDigits(Bits, value);
}

ManyDigits sqrt(const ManyDigits &a)
{
    // The exponent 0.5 is exact in binary, so going through pow costs no accuracy. The argument
    // must not be negative.
    return pow(a, 0.5L);
}

// 2 (2 pi m0 k T / h^2)^(3/2) with the mass ratio `mass`, m^-3.
ManyDigits bandStates(long double T, const ManyDigits &mass)
{
    using namespace PhysicalConstants;
    const ManyDigits pi = many(std::numbers::pi_v<long double>);
    // Because the mass sits inside the power 1.5, a caller that has a factor on the states
    // themselves must raise it to 2/3 first, or multiply it in outside.
    return many(2)
        * pow(many(2) * pi * mass * many(m0) * many(k) * many(T) / (many(h) * many(h)), 1.5L);
}

ManyDigits passlerGap(long double eg0, long double T)
{
    // The result is in eV, as `eg0` is. T must be above zero, since theta is divided by it.
    const ManyDigits a = many(3.23e-4L);
    const ManyDigits theta = many(446);
    const ManyDigits delta = many(0.51L);
    const ManyDigits d2 = delta * delta;
    const ManyDigits x = many(2) * many(T) / theta;
    const ManyDigits pi = many(std::numbers::pi_v<long double>);
    // At 0.5 K the exponent is 892 and at 1 mK it is 446000. Both overflow a double, whose limit
    // is near 709, but not MPFR's much wider exponent range.
    const ManyDigits g = (many(1) - many(3) * d2) / (exp(theta / many(T)) - many(1));
    // The sixth root of this sum is taken below. At low T the sum is barely above 1, and
    // subtracting 1 again would cancel nearly all digits in double precision.
    const ManyDigits inner = many(1) + pi * pi * x * x / (many(3) * (many(1) + d2))
        + (many(3) * d2 - many(1)) * pow(x, 3) / many(4) + many(8) * pow(x, 4) / many(3)
        + pow(x, 6);
    return many(eg0) - a * theta * (g + many(3) * d2 / many(2) * (pow(inner, 1.0L / 6) - many(1)));
}

double relativeError(double actual, const ManyDigits &expected)
{
    // The reference is the divisor, so it must not be zero.
    const long double reference = expected.toLongDouble();
    return static_cast<double>(std::fabs((actual - reference) / reference));
}

SolverInputs siliconWith(ModelOptions models, std::vector<DopantLevel> donors = {},
                         std::vector<DopantLevel> acceptors = {})
{
    SolverInputs inputs = siliconInputs(std::move(donors), std::move(acceptors));
    // This replaces the whole set of options. A model the caller does not name takes the default
    // of ModelOptions, not a choice made by siliconInputs.
    inputs.models = models;
    return inputs;
}

} // namespace

class TestSiliconModels : public QObject
{
    Q_OBJECT

private slots:
    void passlerBandGap_data();
    void passlerBandGap();
    void passlerAnchor();
    void densitiesOfStates_data();
    void densitiesOfStates();
    void green1990ParametrisedAnchor();
    void couderc2014PasslerIntrinsicAnchor();
    void altermattLevels_data();
    void altermattLevels();
    void ionizedFraction_data();
    void ionizedFraction();
    void narrowing_data();
    void narrowing();
    void designedModelUntouched();
};

void TestSiliconModels::passlerBandGap_data()
{
    QTest::addColumn<double>("T");
    // The list runs from far below the model's stated 2 K to well above its 415 K, because the
    // formula must stay accurate outside its range as well.
    for (const double T : {1e-3, 0.5, 2.0, 20.0, 77.0, 300.0, 415.0, 1000.0})
        QTest::newRow(qPrintable(QStringLiteral("T %1").arg(T))) << T;
}

void TestSiliconModels::passlerBandGap()
{
    QFETCH(double, T);
    const double computed = SiliconModels::passlerBandGap(1.17, T);
    // The gap's fall below Eg(0), compared relatively: at a few kelvin it is all that differs.
    const ManyDigits fall = many(1.17L) - passlerGap(1.17L, T);
    const double computedFall = 1.17 - computed;
    // Near 1.17 neighbouring doubles are about 2e-16 apart, so the difference cannot be better
    // than that, and the absolute 1e-15 allows for it. At 1 mK the fall is only about 5e-13 eV,
    // where the relative part alone would ask for the impossible.
    QVERIFY2(std::fabs(computedFall - static_cast<double>(fall.toLongDouble()))
                 <= 1e-15 + 1e-9 * std::fabs(static_cast<double>(fall.toLongDouble())),
             qPrintable(QStringLiteral("fall %1").arg(computedFall, 0, 'g', 17)));
    QVERIFY(relativeError(computed, passlerGap(1.17L, T)) < 1e-14);
    // The solver takes the same gap.
    const CarrierSolver solver(siliconWith({.bandGap = BandGapModel::Passler2002}));
    // The solver holds energies in joules, and dividing by q brings them to eV.
    QVERIFY(relativeError(solver.bandGap(T) / PhysicalConstants::q, passlerGap(1.17L, T)) < 1e-14);
}

void TestSiliconModels::passlerAnchor()
{
    // Rounding to ten decimals brings the computed gap to the number of digits the expected value
    // has.
    QCOMPARE(std::round(SiliconModels::passlerBandGap(1.17, 300) * 1e10) / 1e10, 1.1241623814);
    // The reference formula divides by T, so absolute zero is compared with Eg(0) itself.
    QCOMPARE(SiliconModels::passlerBandGap(1.17, 0), 1.17);
}

void TestSiliconModels::densitiesOfStates_data()
{
    QTest::addColumn<DensityOfStatesModel>("model");
    QTest::addColumn<double>("T");
    // 4 K and 500 K lie outside some of the models' ranges. The solver must evaluate the formulas
    // there too and not clamp or refuse.
    for (const double T : {4.0, 77.0, 200.0, 300.0, 500.0}) {
        QTest::newRow(qPrintable(QStringLiteral("Green 1990 param T %1").arg(T)))
            << DensityOfStatesModel::Green1990Parametrised << T;
        QTest::newRow(qPrintable(QStringLiteral("Green 1990 T %1").arg(T)))
            << DensityOfStatesModel::Green1990 << T;
        QTest::newRow(qPrintable(QStringLiteral("Couderc 2014 T %1").arg(T)))
            << DensityOfStatesModel::Couderc2014 << T;
    }
}

void TestSiliconModels::densitiesOfStates()
{
    QFETCH(DensityOfStatesModel, model);
    QFETCH(double, T);
    const long double t = T;
    ManyDigits conduction(Bits);
    ManyDigits valence(Bits);
    switch (model) {
    case DensityOfStatesModel::Designed:
        QFAIL("not a published model");
    case DensityOfStatesModel::Green1990Parametrised:
        // A plain power law anchored at 300 K, where the ratio is 1 and the prefactor remains. It
        // is the only model here that bypasses bandStates.
        conduction = many(2.86e25L) * pow(many(t) / many(300), 1.58L);
        valence = many(3.10e25L) * pow(many(t) / many(300), 1.85L);
        break;
    case DensityOfStatesModel::Green1990: {
        // Here the gap is Varshni's, the silicon preset's.
        const ManyDigits varshni
            = many(1.17L) - many(4.73e-4L) * many(t) * many(t) / (many(t) + many(636));
        // The transverse mass grows as the gap shrinks. At 300 K the gap is about 1.1245 eV, which
        // gives 0.1905 * 1.17 / 1.1245, or about 0.198.
        const ManyDigits transverse = many(0.1905L) * many(1.17L) / varshni;
        // The factor 6^(2/3) turns into 6 under the power 1.5 in bandStates and so counts the six
        // conduction band valleys. At 300 K the combined mass is about 1.09.
        const ManyDigits mass
            = pow(many(6), 2.0L / 3) * pow(transverse * transverse * many(0.9163L), 1.0L / 3);
        conduction = bandStates(t, mass);
        // Coefficients are listed from the constant term upwards, so the index is also the power
        // of T in the loop below.
        const long double numerator[]
            = {0.4435870L, 0.3609528e-2L, 0.1173515e-3L, 0.1263218e-5L, 0.3025581e-8L};
        const long double denominator[]
            = {1, 0.4683382e-2L, 0.2286895e-3L, 0.7469271e-6L, 0.1727481e-8L};
        ManyDigits top(Bits);
        ManyDigits bottom(Bits);
        for (int power = 0; power < 5; ++power) {
            top = top + many(numerator[power]) * pow(many(t), power);
            bottom = bottom + many(denominator[power]) * pow(many(t), power);
        }
        // The quotient is raised to 2/3 because bandStates raises its mass to 3/2. The two cancel,
        // and the quotient scales the density of states linearly.
        valence = bandStates(t, pow(top / bottom, 2.0L / 3));
        break;
    }
    case DensityOfStatesModel::Couderc2014: {
        // Here the coefficients run from the cubic term down to the constant, the reverse of the
        // Green arrays above.
        const auto cubic = [&](long double A, long double B, long double C, long double D) {
            return many(A) * pow(many(t), 3) + many(B) * pow(many(t), 2) + many(C) * many(t)
                + many(D);
        };
        // The polynomial multiplies the states for a mass ratio of 1. It is a factor on the
        // density and not a mass, so it stays outside the power 1.5.
        conduction = bandStates(t, many(1)) * cubic(-4.609e-10L, 6.7523e-7L, -1.312e-5L, 1.094L);
        valence = bandStates(t, many(1)) * cubic(2.525e-9L, -4.689e-6L, 3.376e-3L, 0.3426L);
        break;
    }
    }
    // Only the density of states is chosen. The gap stays at the default, which the Green 1990
    // reference above depends on through its Varshni term.
    const CarrierSolver solver(siliconWith({.densityOfStates = model}));
    QVERIFY2(relativeError(solver.conductionBandDensityOfStates(T), conduction) < 1e-13,
             qPrintable(QString::number(solver.conductionBandDensityOfStates(T), 'g', 17)));
    QVERIFY2(relativeError(solver.valenceBandDensityOfStates(T), valence) < 1e-13,
             qPrintable(QString::number(solver.valenceBandDensityOfStates(T), 'g', 17)));
}

void TestSiliconModels::green1990ParametrisedAnchor()
{
    const CarrierSolver solver(
        siliconWith({.densityOfStates = DensityOfStatesModel::Green1990Parametrised}));
    // The solver returns states per cubic metre, and 1e-6 converts them to the per cubic
    // centimetre of the expected numbers.
    QCOMPARE(solver.conductionBandDensityOfStates(300) * 1e-6, 2.86e19);
    QCOMPARE(solver.valenceBandDensityOfStates(300) * 1e-6, 3.10e19);
}

// ni = sqrt(Nc Nv) exp(-Eg / 2kT), evaluated here in many digits, and the paper's 9.673e9.
void TestSiliconModels::couderc2014PasslerIntrinsicAnchor()
{
    using namespace PhysicalConstants;
    const long double T = 300;
    const ManyDigits states = bandStates(T, many(1));
    const auto cubic = [&](long double A, long double B, long double C, long double D) {
        return many(A) * pow(many(T), 3) + many(B) * pow(many(T), 2) + many(C) * many(T) + many(D);
    };
    const ManyDigits Nc = states * cubic(-4.609e-10L, 6.7523e-7L, -1.312e-5L, 1.094L);
    const ManyDigits Nv = states * cubic(2.525e-9L, -4.689e-6L, 3.376e-3L, 0.3426L);
    // The gap is in eV, so it is multiplied by q before the division by 2kT. The final factor 1e-6
    // makes the result comparable with a result row.
    const ManyDigits ni = sqrt(Nc * Nv)
        * exp(many(0) - passlerGap(1.17L, T) * many(q) / (many(2) * many(k) * many(T)))
        * many(1e-6L);
    const CarrierSolver solver(siliconWith({.densityOfStates = DensityOfStatesModel::Couderc2014,
                                            .bandGap = BandGapModel::Passler2002}));
    for (const Statistics statistics : {Statistics::Boltzmann, Statistics::FermiDirac}) {
        SolverInputs inputs = siliconWith({.densityOfStates = DensityOfStatesModel::Couderc2014,
                                           .bandGap = BandGapModel::Passler2002});
        inputs.models.statistics = statistics;
        // Without dopants n equals p, so n is the intrinsic density itself.
        const ResultRow row = CarrierSolver(inputs).solveAt(300);
        // Fermi-Dirac differs from Boltzmann by far less than this far inside the gap.
        QVERIFY2(relativeError(row.n, ni) < (statistics == Statistics::Boltzmann ? 1e-12 : 1e-8),
                 qPrintable(QString::number(row.n, 'g', 17)));
        // Rounding to a multiple of 1e6 leaves the four digits of the published 9.673e9.
        QCOMPARE(std::round(row.n * 1e-6) * 1e6, 9.673e9);
    }
    // The reference must round to the same number, which shows that the formula as written here is
    // the paper's, apart from what the solver does.
    QCOMPARE(std::round(static_cast<double>(ni.toLongDouble()) * 1e-6) * 1e6, 9.673e9);
}

void TestSiliconModels::altermattLevels_data()
{
    QTest::addColumn<DopantSpecies>("species");
    QTest::addColumn<double>("N");
    QTest::addColumn<double>("Nref");
    QTest::addColumn<double>("c");
    QTest::addColumn<double>("Nb");
    QTest::addColumn<double>("d");
    // The dopings lie both far below and far above each reference density, so both limits of the
    // factors are covered.
    for (const double N : {1e10, 1e16, 3e18, 1e19, 1e21}) {
        // After the doping come the four parameters for this species, in column order: Nref and c
        // for the energy, Nb and d for the neutral share.
        QTest::newRow(qPrintable(QStringLiteral("P %1").arg(N)))
            << DopantSpecies::Phosphorus << N << 3e18 << 2.0 << 6e18 << 2.3;
        QTest::newRow(qPrintable(QStringLiteral("As %1").arg(N)))
            << DopantSpecies::Arsenic << N << 4e18 << 1.5 << 1.4e19 << 3.0;
        QTest::newRow(qPrintable(QStringLiteral("B %1").arg(N)))
            << DopantSpecies::Boron << N << 1.7e18 << 1.4 << 6e18 << 2.4;
    }
}

void TestSiliconModels::altermattLevels()
{
    QFETCH(DopantSpecies, species);
    QFETCH(double, N);
    QFETCH(double, Nref);
    QFETCH(double, c);
    QFETCH(double, Nb);
    QFETCH(double, d);
    const SiliconModels::AltermattLevel level = SiliconModels::altermatt2006(species, N);
    // The factor is near 1 at low doping, 1/2 where N equals Nref, and falls towards 0 beyond. The
    // phosphorus row at 3e18 sits on that midpoint.
    const ManyDigits energy = many(1) / (many(1) + pow(many(N) / many(Nref), c));
    const ManyDigits neutral = many(1) / (many(1) + pow(many(N) / many(Nb), d));
    QVERIFY(relativeError(level.energyFactor, energy) < 1e-14);
    QVERIFY(relativeError(level.neutralFactor, neutral) < 1e-14);
    // The charged share is checked on its own because 1 minus the neutral share would lose it. For
    // phosphorus at 1e10 it is about 6e-21, so a double subtraction from 1 gives 0, while 160 bits
    // still resolve it.
    QVERIFY(relativeError(level.chargedFactor, many(1) - neutral) < 1e-14);
}

void TestSiliconModels::ionizedFraction_data()
{
    QTest::addColumn<Statistics>("statistics");
    QTest::addColumn<QString>("element");
    QTest::addColumn<double>("E0");
    QTest::addColumn<double>("N");
    QTest::addColumn<double>("publishedFraction"); // 0: none to compare with
    const struct
    {
        const char *element;
        double E0;
    } dopants[] = {{"P", 45.5}, {"As", 53.7}, {"B", 44.39}};
    for (const Statistics statistics : {Statistics::Boltzmann, Statistics::FermiDirac}) {
        const char *name = statistics == Statistics::Boltzmann ? "Boltzmann" : "Fermi-Dirac";
        for (const auto &dopant : dopants) {
            // Boltzmann statistics keeps the Fermi level inside the gap: at 1e20 it is not.
            for (const double N : {1e15, 1e18, 1e19, 1e20}) {
                if (statistics == Statistics::Boltzmann && N > 1e19)
                    continue;
                double published = 0;
                // Published fractions are compared for phosphorus with Fermi-Dirac statistics
                // only, at 1e18 and 1e19. Other rows keep 0, which the test takes as no
                // comparison.
                if (statistics == Statistics::FermiDirac && QByteArray(dopant.element) == "P")
                    published = N == 1e19 ? 0.90 : N == 1e18 ? 0.80 : 0;
                QTest::newRow(
                    qPrintable(QStringLiteral("%1 %2 %3").arg(name, dopant.element).arg(N)))
                    << statistics << QString(dopant.element) << dopant.E0 << N << published;
            }
        }
    }
}

// Neutrality solved here by bisection on Ef in long double, Green 1990's full states over the
// Varshni gap, the level written as published: N+ = N (1 - b / (1 + e^((Ef - E) / kT) / g)).
void TestSiliconModels::ionizedFraction()
{
    using namespace PhysicalConstants;
    QFETCH(Statistics, statistics);
    QFETCH(QString, element);
    QFETCH(double, E0);
    QFETCH(double, N);
    QFETCH(double, publishedFraction);
    // Boron is the one acceptor in the table, so any other element counts as a donor.
    const bool donor = element != QLatin1String("B");
    const DopantSpecies species = dopantSpecies(element.toStdString(), donor);
    const SiliconModels::AltermattLevel level = SiliconModels::altermatt2006(species, N);
    const ModelOptions models {.densityOfStates = DensityOfStatesModel::Green1990,
                               .ionization = IonizationModel::Altermatt2006};
    const std::vector<DopantLevel> levels {{E0, N, species}};
    // The same level list goes in as donors or as acceptors, and the other side stays empty.
    SolverInputs inputs = donor ? siliconWith(models, levels) : siliconWith(models, {}, levels);
    inputs.models.statistics = statistics;
    const CarrierSolver solver(inputs);
    const double T = 300;
    const ResultRow row = solver.solveAt(T);

    // Dividing by q gives eV, the unit of the gap, the level and the Fermi level in this search.
    // Energies count from the valence band edge.
    const long double kT = static_cast<long double>(k) * T / q; // eV
    const long double Eg = 1.17L - 4.73e-4L * T * T / (T + 636);
    // The densities are taken from the solver, so this test does not judge them. densitiesOfStates
    // does that against its own formulas.
    const long double Nc = solver.conductionBandDensityOfStates(T) * 1e-6L;
    const long double Nv = solver.valenceBandDensityOfStates(T) * 1e-6L;
    // The level's energy and neutral factor are checked against the paper's formula above.
    const long double E = E0 * 1e-3L * level.energyFactor;
    const auto carriers = [&](long double eta) {
        return statistics == Statistics::Boltzmann ? std::exp(eta) : referenceFermiDiracHalf(eta);
    };
    // The balance only rises with Ef: n grows, p shrinks, fewer donors are ionized and more
    // acceptors are. It therefore has one zero, which bisection cannot miss.
    const auto balance = [&](long double Ef) { // negative minus positive charge
        const long double n = Nc * carriers((Ef - Eg) / kT);
        const long double p = Nv * carriers(-Ef / kT);
        if (donor) {
            // The donor level lies E below the conduction band edge, at Eg - E, and has degeneracy
            // 2. With Ef far below it the exponential is huge and every donor is charged.
            const long double ionized
                = N * (1 - level.neutralFactor / (1 + std::exp((Eg - E - Ef) / kT) / 2));
            return n - p - ionized;
        }
        // The acceptor level is measured from the valence band edge and has degeneracy 4. The sign
        // of the exponent is the reverse of the donor's.
        const long double ionized
            = N * (1 - level.neutralFactor / (1 + std::exp((Ef - E) / kT) / 4));
        return n + ionized - p;
    };
    // The bracket from -1 to 2 eV contains the whole gap of about 1.12 eV with room on either
    // side, so a Fermi level pushed into a band is still found.
    long double low = -1;
    long double high = 2;
    // The 3 eV bracket shrinks to the resolution of long double well before 200 halvings, and the
    // remaining passes change nothing that matters.
    for (int pass = 0; pass < 200; ++pass) {
        // A positive balance means too much negative charge, so the root lies lower and the upper
        // end moves down. Otherwise the lower end moves up.
        const long double middle = (low + high) / 2;
        (balance(middle) > 0 ? high : low) = middle;
    }
    const long double Ef = (low + high) / 2;
    // The compared fraction is the free majority density over the doping, not the occupation of
    // the level. The level's own fraction is checked separately below.
    const long double majority = donor ? Nc * carriers((Ef - Eg) / kT) : Nv * carriers(-Ef / kT);
    const double fraction = static_cast<double>(majority / N);
    QVERIFY2(std::fabs(row.Ef - static_cast<double>(Ef)) < 1e-12,
             qPrintable(QStringLiteral("%1 against %2")
                            .arg(row.Ef, 0, 'g', 17)
                            .arg(static_cast<double>(Ef), 0, 'g', 17)));
    const double solved = (donor ? row.n : row.p) / N;
    QVERIFY2(
        std::fabs(solved - fraction) < 1e-9 * fraction,
        qPrintable(
            QStringLiteral("%1 against %2").arg(solved, 0, 'g', 17).arg(fraction, 0, 'g', 17)));
    // The level's own ionized fraction at that Fermi level counts its part always charged.
    const CarrierSolver::IonizedFractions levelFractions = solver.ionizedFractionsAt(T, row.Ef);
    // There is a single dopant level, so its fraction is the first entry on its side.
    const double levelFraction
        = donor ? levelFractions.donors.at(0) : levelFractions.acceptors.at(0);
    const long double minority = donor ? Nv * carriers(-Ef / kT) : Nc * carriers((Ef - Eg) / kT);
    // Neutrality gives the charged dopants as the difference of the two carrier densities, for
    // donors n - p. This reaches the level's fraction without using the occupation formula again.
    const double expectedLevelFraction = static_cast<double>((majority - minority) / N);
    QVERIFY2(std::fabs(levelFraction - expectedLevelFraction) < 1e-9 * expectedLevelFraction,
             qPrintable(QStringLiteral("level %1 against %2")
                            .arg(levelFraction, 0, 'g', 17)
                            .arg(expectedLevelFraction, 0, 'g', 17)));
    // The published values are given to two digits, so this comparison is loose, and it uses the
    // fraction from the search, not the solver's.
    if (publishedFraction > 0)
        QVERIFY2(std::fabs(fraction - publishedFraction) < 0.03,
                 qPrintable(QString::number(fraction)));
}

void TestSiliconModels::narrowing_data()
{
    QTest::addColumn<NarrowingModel>("model");
    QTest::addColumn<double>("V1");
    QTest::addColumn<double>("Nref");
    QTest::addColumn<double>("N");
    // The dopings include both reference densities, 1e17 and 1.3e17. There the logarithm is zero
    // and the narrowing is V1 times the root of 0.5, for Slotboom about 6.36 meV.
    for (const double N : {1e5, 1e14, 1e17, 1.3e17, 1e19, 1e21}) {
        QTest::newRow(qPrintable(QStringLiteral("Slotboom %1").arg(N)))
            << NarrowingModel::Slotboom1976 << 9e-3 << 1e17 << N;
        QTest::newRow(qPrintable(QStringLiteral("Klaassen %1").arg(N)))
            << NarrowingModel::Klaassen1992 << 6.92e-3 << 1.3e17 << N;
    }
}

void TestSiliconModels::narrowing()
{
    using namespace PhysicalConstants;
    QFETCH(NarrowingModel, model);
    QFETCH(double, V1);
    QFETCH(double, Nref);
    QFETCH(double, N);
    const ManyDigits logarithm = log(many(N) / many(Nref));
    // Far below Nref the two terms nearly cancel. For Slotboom at 1e5 the logarithm is about -27.6
    // and the sum about 0.009, so rounding errors grow some 3000 times. The extra digits of the
    // reference absorb that.
    const ManyDigits expected = many(V1) * (logarithm + sqrt(logarithm * logarithm + many(0.5L)));
    QVERIFY2(relativeError(SiliconModels::bandGapNarrowing(model, N), expected) < 1e-13,
             qPrintable(QString::number(SiliconModels::bandGapNarrowing(model, N), 'g', 17)));
    // Split between a donor and an acceptor: the solver narrows by the sum of both.
    const CarrierSolver solver(
        siliconWith({.narrowing = model}, {{45.0, N / 4}}, {{45.0, N - N / 4}}));
    // The unnarrowed gap at 300 K in eV, where 936 is 300 + 636. It comes to about 1.1245.
    const ManyDigits varshni = many(1.17L) - many(4.73e-4L) * many(300) * many(300) / many(936);
    // The narrowing is subtracted from the gap. A doubled or omitted dopant side would show here,
    // because a quarter of N is in the donors and three quarters in the acceptors.
    QVERIFY(relativeError(solver.bandGap(300) / q, varshni - expected) < 1e-12);
}

// With every default, the published code paths leave the designed numbers bit for bit.
void TestSiliconModels::designedModelUntouched()
{
    using namespace PhysicalConstants;
    const CarrierSolver solver(siliconInputs({{45.0, 1e17, DopantSpecies::Phosphorus}}));
    const double T = 300;
    // The designed model has one mass ratio, 0.33, inside the power and the count 2 * 6 outside
    // it, unlike bandStates, which takes any valley count through its mass.
    QCOMPARE(solver.conductionBandDensityOfStates(T),
             std::pow(2 * pi * 0.33 * m0 * k * T / (h * h), 1.5) * (2 * 6.0));
    // The comparison stays in joules, with q multiplied into both terms, as the solver returns the
    // gap.
    QCOMPARE(solver.bandGap(T), 1.17 * q - 4.73 * 0.0001 * T * T * q / (T + 636));
    // The species alone changes nothing: the constant model ignores it.
    const ResultRow tagged = solver.solveAt(T);
    // The same doping without a species, so a difference between the two rows could come from the
    // tag alone.
    const ResultRow plain = CarrierSolver(siliconInputs({{45.0, 1e17}})).solveAt(T);
    QCOMPARE(tagged.n, plain.n);
    QCOMPARE(tagged.Ef, plain.Ef);
}

QTEST_GUILESS_MAIN(TestSiliconModels)
#include "tst_silicon_models.moc"
