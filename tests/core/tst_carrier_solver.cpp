// SPDX-License-Identifier: GPL-3.0-or-later
// Expected values: the worked examples of the program's reference results for the Si, Ge and
// GaAs presets (six significant digits for the physics).

#include "core/carrier_solver.h"
#include "test_helpers.h"
#include "testing/solver_inputs.h"

#include <QTest>

#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

using namespace quorvane;
using quorvane::test::agreesToShownDigits;
using quorvane::test::describe;
using quorvane::test::galliumArsenideInputs;
using quorvane::test::germaniumInputs;
using quorvane::test::siliconInputs;

namespace {

// Checks the carrier-density solver against reference rows, against formulas worked out in the
// test and against itself. A data function fills a table of named rows; its partner fetches each
// one, builds a CarrierSolver from the SolverInputs and compares the row from solveAt, or the
// levels, with what is expected. The AllPasses search is the yardstick for the two shorter
// Bisection modes, evaluation counters measure the work they save, and a stop request must end
// work early yet change nothing while unset. Solvers and inputs are local to each test, so the
// tests do not depend on their order.
SolverInputs withLevels(SolverInputs inputs, std::vector<DopantLevel> donors,
                        std::vector<DopantLevel> acceptors)
{
    // Both lists are replaced, not extended, so an empty {} leaves that side undoped. The inputs
    // came by value, which keeps the caller's copy as it was.
    inputs.donors = std::move(donors);
    inputs.acceptors = std::move(acceptors);
    return inputs;
}

bool bitwiseEqual(double a, double b)
{
    // Stricter than ==, which takes 0.0 and -0.0 for equal; two NaNs of the same bits pass here
    // though == would refuse them.
    return std::memcmp(&a, &b, sizeof a) == 0;
}

} // namespace

// QTest carries column values by metatype, so these types must be declared, outside any namespace,
// before addColumn and QFETCH use them.
Q_DECLARE_METATYPE(quorvane::SolverInputs)
Q_DECLARE_METATYPE(quorvane::ConductionType)
Q_DECLARE_METATYPE(quorvane::CarrierSolver::Bisection)
Q_DECLARE_METATYPE(quorvane::IonizationModel)
Q_DECLARE_METATYPE(quorvane::DopantSpecies)

class TestCarrierSolver : public QObject
{
    Q_OBJECT

private slots:
    // QTest pairs a slot with its table by the _data suffix and fills the table first; rename the
    // two together or the test runs without its rows.
    void workedExamples_data();
    void workedExamples();
    void densitiesOfStates();
    void equalTotalsAreIntrinsic();
    void intrinsicFormulaOnlyForBoltzmannWithEqualTotals_data();
    void intrinsicFormulaOnlyForBoltzmannWithEqualTotals();
    void shortcutsChangeNothing_data();
    void shortcutsChangeNothing();
    void skippingEvaluatesFewerTimes_data();
    void skippingEvaluatesFewerTimes();
    void aStopEndsTheSearchAndNothingElse_data();
    void aStopEndsTheSearchAndNothingElse();
    void aStopEndsTheMakingOfManyLevels();
    void everyLevelIsUsedBeyondFifty();
    void underflowGivesZero();
    void negativeGapKeepsFermiLevelInsideIt();
    void levelsStandWhereTheIonizationModelPutsThem_data();
    void levelsStandWhereTheIonizationModelPutsThem();
};

// Energies are in eV and densities in cm^-3. The expected values stay texts because the digits
// written set how closely each is compared: the zeros of "3770.00" count.
void TestCarrierSolver::workedExamples_data()
{
    QTest::addColumn<SolverInputs>("inputs");
    QTest::addColumn<double>("T");
    QTest::addColumn<ConductionType>("type");
    QTest::addColumn<QString>("Eg");
    QTest::addColumn<QString>("Ef");
    QTest::addColumn<QString>("n");
    QTest::addColumn<QString>("p");

    const DopantLevel donor45 {45, 1e16};
    QTest::newRow("Si intrinsic 300K")
        << siliconInputs() << 300.0 << ConductionType::Intrinsic << "1.124519"
        << "0.549004"
        << "6.12786e9"
        << "6.12786e9";
    QTest::newRow("Si intrinsic 100K")
        << siliconInputs() << 100.0 << ConductionType::Intrinsic << "1.163573"
        << "0.577368"
        << "1.57228e-11"
        << "1.57228e-11";
    // Mass action ties this row to the intrinsic one: 9.96037e15 * 3770.00 is 3.755e19, the square
    // of 6.12786e9.
    QTest::newRow("Si donor 45meV 1e16 300K") << withLevels(siliconInputs(), {donor45}, {}) << 300.0
                                              << ConductionType::NType << "1.124519"
                                              << "0.918722"
                                              << "9.96037e15"
                                              << "3770.00";
    // Only about 5 % of the donors are ionized here, 5.178e14 of 1e16. The Fermi level lies 35 meV
    // below the conduction band (1.168276 - 1.132817), thus above the donor level at 45 meV.
    QTest::newRow("Si donor 45meV 1e16 50K freeze-out")
        << withLevels(siliconInputs(), {donor45}, {}) << 50.0 << ConductionType::NType << "1.168276"
        << "1.132817"
        << "5.17825e14"
        << "4.5771e-97";
    QTest::newRow("Si acceptor 45meV 1e16 300K") << withLevels(siliconInputs(), {}, {{45, 1e16}})
                                                 << 300.0 << ConductionType::PType << "1.124519"
                                                 << "0.179740"
                                                 << "3836.94"
                                                 << "9.78661e15";
    // Full ionization would leave 1e16 + 1e15 - 1e14 = 1.09e16 electrons; the expected n is
    // slightly less because some donors keep theirs.
    QTest::newRow("Si two donors one acceptor 300K")
        << withLevels(siliconInputs(), {donor45, {54, 1e15}}, {{45, 1e14}}) << 300.0
        << ConductionType::NType << "1.124519"
        << "0.920936"
        << "1.08507e16"
        << "3460.65";
    QTest::newRow("Ge intrinsic 300K")
        << germaniumInputs() << 300.0 << ConductionType::Intrinsic << "0.663390"
        << "0.319132"
        << "1.70614e13"
        << "1.70614e13";
    QTest::newRow("GaAs intrinsic 300K")
        << galliumArsenideInputs() << 300.0 << ConductionType::Intrinsic << "1.422482"
        << "0.749012"
        << "2.11320e6"
        << "2.11320e6";
}

void TestCarrierSolver::workedExamples()
{
    QFETCH(SolverInputs, inputs);
    QFETCH(double, T);
    QFETCH(ConductionType, type);
    QFETCH(QString, Eg);
    QFETCH(QString, Ef);
    QFETCH(QString, n);
    QFETCH(QString, p);

    const CarrierSolver solver(inputs);
    // The type is asked for before any solveAt: it follows from the levels alone, not from a
    // temperature.
    QCOMPARE(solver.conductionType(), type);
    const ResultRow row = solver.solveAt(T);
    QCOMPARE(row.T, T);
    QVERIFY2(agreesToShownDigits(row.Eg, Eg), qPrintable(describe(row.Eg, Eg)));
    QVERIFY2(agreesToShownDigits(row.Ef, Ef), qPrintable(describe(row.Ef, Ef)));
    QVERIFY2(agreesToShownDigits(row.n, n), qPrintable(describe(row.n, n)));
    QVERIFY2(agreesToShownDigits(row.p, p), qPrintable(describe(row.p, p)));
}

void TestCarrierSolver::densitiesOfStates()
{
    const CarrierSolver solver(siliconInputs());
    // These are per m^3, unlike the densities of a ResultRow: 2.85422e25 m^-3 is 2.85422e19 cm^-3.
    const double Nc = solver.conductionBandDensityOfStates(300);
    const double Nv = solver.valenceBandDensityOfStates(300);
    QVERIFY2(agreesToShownDigits(Nc, "2.85422e25"), qPrintable(describe(Nc, "2.85422e25")));
    QVERIFY2(agreesToShownDigits(Nv, "1.02355e25"), qPrintable(describe(Nv, "1.02355e25")));
}

void TestCarrierSolver::equalTotalsAreIntrinsic()
{
    // Equal totals make the impurities drop out whatever their energies.
    const CarrierSolver doped(withLevels(siliconInputs(), {{45, 1e16}}, {{160, 1e16}}));
    const CarrierSolver pure(siliconInputs());
    QCOMPARE(doped.conductionType(), ConductionType::Intrinsic);
    const ResultRow a = doped.solveAt(300);
    const ResultRow b = pure.solveAt(300);
    // QCOMPARE allows doubles a small relative difference, so this asks for agreement, not for the
    // identical bits that bitwiseEqual demands.
    QCOMPARE(a.n, b.n);
    QCOMPARE(a.p, b.p);
    QCOMPARE(a.Ef, b.Ef);
}

// The two flags part in one row only: with no levels the formula is taken, but there is nothing
// for it to leave out.
void TestCarrierSolver::intrinsicFormulaOnlyForBoltzmannWithEqualTotals_data()
{
    QTest::addColumn<SolverInputs>("inputs");
    QTest::addColumn<bool>("takes");
    QTest::addColumn<bool>("leavesOutLevels");
    SolverInputs fermiDirac = withLevels(siliconInputs(), {{45, 1e16}}, {{160, 1e16}});
    fermiDirac.models.statistics = Statistics::FermiDirac;
    QTest::newRow("Boltzmann Nd 1e16 Na 1e16")
        << withLevels(siliconInputs(), {{45, 1e16}}, {{160, 1e16}}) << true << true;
    // The totals count, not the single levels: 5e15 + 5e15 equals the one acceptor level of 1e16.
    QTest::newRow("Boltzmann Nd 5e15+5e15 Na 1e16")
        << withLevels(siliconInputs(), {{45, 5e15}, {39, 5e15}}, {{160, 1e16}}) << true << true;
    QTest::newRow("Boltzmann no levels") << siliconInputs() << true << false;
    // A difference of one part in 10000 is already enough to send the solver to the charge
    // balance.
    QTest::newRow("Boltzmann Nd 1e16 Na 9.999e15")
        << withLevels(siliconInputs(), {{45, 1e16}}, {{160, 9.999e15}}) << false << false;
    // Equal totals do not suffice under Fermi-Dirac statistics, so the levels stay in the
    // calculation.
    QTest::newRow("Fermi-Dirac Nd 1e16 Na 1e16") << fermiDirac << false << false;
}

void TestCarrierSolver::intrinsicFormulaOnlyForBoltzmannWithEqualTotals()
{
    QFETCH(SolverInputs, inputs);
    QFETCH(bool, takes);
    QFETCH(bool, leavesOutLevels);
    const CarrierSolver solver(inputs);
    QCOMPARE(solver.takesIntrinsicFormula(), takes);
    QCOMPARE(solver.intrinsicFormulaLeavesOutLevels(), leavesOutLevels);
    // The formula the condition names: n = p = ni, from Nc, Nv and Eg directly, cold enough
    // that Fermi-Dirac statistics with its levels gives another n.
    const double T = 20;
    const ResultRow row = solver.solveAt(T);
    // The program's Boltzmann constant, J/K.
    const long double kT = 1.38066e-23L * T;
    const long double Nc = solver.conductionBandDensityOfStates(T);
    const long double Nv = solver.valenceBandDensityOfStates(T);
    // The band gap is divided by kT in joules, so bandGap gives joules where ResultRow::Eg is in
    // eV. The factor 1e-6 turns m^-3 into cm^-3. T must not go much lower: at 5 K the density
    // underflows a double, and the ratio below would divide by zero.
    const long double ni = std::sqrt(Nc * Nv)
        * std::exp(-static_cast<long double>(solver.bandGap(T)) / (2 * kT)) * 1e-6L;
    // n and p must be exactly equal, as the formula makes them one number; the ratio to ni allows
    // for the rounding of a separate calculation.
    const bool intrinsicRow = std::fabs(row.n / double(ni) - 1) < 1e-9 && row.n == row.p;
    // Checked both ways: a row that takes the formula must match it, and a row that does not must
    // differ, so a flag that disagrees with the calculation fails.
    QCOMPARE(intrinsicRow, takes);
}

void TestCarrierSolver::shortcutsChangeNothing_data()
{
    QTest::addColumn<SolverInputs>("inputs");
    QTest::addColumn<CarrierSolver::Bisection>("bisection");
    // None of these cases has equal totals under Boltzmann statistics; such inputs would take the
    // intrinsic formula and leave the bisection untested.
    const std::pair<const char *, SolverInputs> cases[] = {
        {"Si donor", withLevels(siliconInputs(), {{45, 1e16}}, {})},
        {"Si acceptor", withLevels(siliconInputs(), {}, {{45, 1e16}})},
        {"Si compensated",
         withLevels(siliconInputs(), {{45, 1e16}, {54, 1e15}}, {{45, 1e14}, {160, 3e15}})},
        {"GaAs deep Cr", withLevels(galliumArsenideInputs(), {{5.8, 1e15}}, {{630, 1e17}})},
        // Both sides underflow to 0 in the cold: the first pass is already a fixed point.
        {"Si deep donor", withLevels(siliconInputs(), {{1000, 1e15}}, {})},
        // A negative density: the charges are no longer monotone, so nothing may be skipped.
        {"Si negative acceptor density", withLevels(siliconInputs(), {{45, 1e16}}, {{45, -1e15}})},
    };
    // Every case gives two rows, one for each shortcut, and the test compares both with AllPasses.
    for (const auto &[name, inputs] : cases) {
        QTest::addRow("%s fixed point", name)
            << inputs << CarrierSolver::Bisection::StopAtFixedPoint;
        QTest::addRow("%s skipping", name) << inputs << CarrierSolver::Bisection::SkipDecidedPasses;
    }
}

void TestCarrierSolver::shortcutsChangeNothing()
{
    QFETCH(SolverInputs, inputs);
    QFETCH(CarrierSolver::Bisection, bisection);
    const CarrierSolver solver(inputs);
    // Evenly up to 3000 K, then on to 30000 K, where the gap has turned negative and nothing
    // may be skipped.
    std::vector<double> temperatures;
    for (double T = 1; T <= 3000; T += 7.3)
        temperatures.push_back(T);
    // Steps of 1 % crowd the cold end: more than 200 temperatures lie between 1 K and 10 K, where
    // the even steps above give only 1 K and 8.3 K.
    for (double T = 1; T <= 30000; T *= 1.01)
        temperatures.push_back(T);
    for (double T : temperatures) {
        const ResultRow fast = solver.solveAt(T, bisection);
        const ResultRow full = solver.solveAt(T, CarrierSolver::Bisection::AllPasses);
        // Identical bits, not closeness: a shortcut may leave out only passes that could not have
        // altered the result, so even a change in the last digit is a failure.
        QVERIFY2(bitwiseEqual(fast.Ef, full.Ef) && bitwiseEqual(fast.n, full.n)
                     && bitwiseEqual(fast.p, full.p),
                 qPrintable(QStringLiteral("T = %1").arg(T)));
    }
}

void TestCarrierSolver::skippingEvaluatesFewerTimes_data()
{
    QTest::addColumn<SolverInputs>("inputs");
    QTest::newRow("Si donor 39meV acceptor 45meV")
        << withLevels(siliconInputs(), {{39, 1e16}}, {{45, 1e10}});
    QTest::newRow("Si compensated")
        << withLevels(siliconInputs(), {{45, 1e16}, {54, 1e15}}, {{45, 1e14}, {160, 3e15}});
    QTest::newRow("GaAs deep Cr") << withLevels(galliumArsenideInputs(), {{5.8, 1e15}},
                                                {{630, 1e17}});
}

// Counted, not timed: over 10 K to 1000 K, skipping the decided passes evaluates the charge
// balance at most a third as often as the fixed-point exit does (about a quarter, as made).
void TestCarrierSolver::skippingEvaluatesFewerTimes()
{
    QFETCH(SolverInputs, inputs);
    const CarrierSolver solver(inputs);
    // Each counter is handed to all 100 calls of its mode and not reset between them, so the
    // comparison is of totals and one unfavourable temperature does not decide it.
    int skipping = 0;
    int fixedPoint = 0;
    for (double T = 10; T <= 1000; T += 10) {
        solver.solveAt(T, CarrierSolver::Bisection::SkipDecidedPasses, &skipping);
        solver.solveAt(T, CarrierSolver::Bisection::StopAtFixedPoint, &fixedPoint);
    }
    // Multiplying keeps the ratio in whole numbers: 100 against 300 passes, 101 against 300 fails,
    // as 303 > 300.
    QVERIFY2(3 * skipping <= fixedPoint,
             qPrintable(QStringLiteral("%1 evaluations skipping, %2 with the fixed-point exit")
                            .arg(skipping)
                            .arg(fixedPoint)));
}

void TestCarrierSolver::aStopEndsTheSearchAndNothingElse_data()
{
    QTest::addColumn<SolverInputs>("inputs");
    QTest::addColumn<CarrierSolver::Bisection>("bisection");
    QTest::addColumn<double>("T");

    // The totals are 1.1e16 and 3.1e15, hence unequal. Equal ones would let the Boltzmann rows
    // bypass the search that is to be stopped.
    const SolverInputs compensated
        = withLevels(siliconInputs(), {{45, 1e16}, {54, 1e15}}, {{45, 1e14}, {160, 3e15}});
    SolverInputs fermiDirac = compensated;
    fermiDirac.models.statistics = Statistics::FermiDirac;
    SolverInputs degenerate = withLevels(siliconInputs(), {{45, 1e20}}, {{45, 1e10}});
    degenerate.models.statistics = Statistics::FermiDirac;
    using enum CarrierSolver::Bisection;
    // Together the rows take in all three Bisection modes and both statistics, since each path
    // through the search has to heed the request.
    QTest::newRow("Boltzmann skipping 300 K") << compensated << SkipDecidedPasses << 300.0;
    QTest::newRow("Boltzmann fixed point 300 K") << compensated << StopAtFixedPoint << 300.0;
    QTest::newRow("Boltzmann all passes 40 K") << compensated << AllPasses << 40.0;
    QTest::newRow("Fermi-Dirac 300 K") << fermiDirac << SkipDecidedPasses << 300.0;
    // At 0.5 K kT is about 0.043 meV, so the exponents are extreme while the donors, at 1e20, are
    // very dense.
    QTest::newRow("Fermi-Dirac degenerate 0.5 K") << degenerate << SkipDecidedPasses << 0.5;
}

// Unset, the stop request changes no bit and no evaluation; set, the search evaluates the
// charges no more.
void TestCarrierSolver::aStopEndsTheSearchAndNothingElse()
{
    QFETCH(SolverInputs, inputs);
    QFETCH(CarrierSolver::Bisection, bisection);
    QFETCH(double, T);

    const CarrierSolver plain(inputs);
    int plainEvaluations = 0;
    const ResultRow expected = plain.solveAt(T, bisection, &plainEvaluations);
    // Without this the zero expected at the end would prove nothing, as a counter that never moved
    // would pass too.
    QVERIFY(plainEvaluations > 0);

    const CarrierSolver::StopRequest unset = false;
    const CarrierSolver watched(inputs, &unset);
    int watchedEvaluations = 0;
    // The request is given twice: the constructor reads it while converting levels, solveAt during
    // the search.
    const ResultRow row = watched.solveAt(T, bisection, &watchedEvaluations, &unset);
    QCOMPARE(watchedEvaluations, plainEvaluations);
    QVERIFY(bitwiseEqual(row.n, expected.n));
    QVERIFY(bitwiseEqual(row.p, expected.p));
    QVERIFY(bitwiseEqual(row.Ef, expected.Ef));
    QVERIFY(bitwiseEqual(row.Eg, expected.Eg));

    const CarrierSolver::StopRequest set = true;
    int stoppedEvaluations = 0;
    // Uses the solver made without a request, so all its levels are in place and only the search
    // is cut. The returned row is not looked at: a stopped search has no result to rely on.
    plain.solveAt(T, bisection, &stoppedEvaluations, &set);
    // Zero, not merely fewer: a request set beforehand must be seen before the first evaluation.
    QCOMPARE(stoppedEvaluations, 0);
}

// A solver of very many levels is itself long to make: a stop leaves most of them unconverted.
void TestCarrierSolver::aStopEndsTheMakingOfManyLevels()
{
    constexpr std::size_t count = 10 * CarrierSolver::StopCheckLevels;
    const SolverInputs inputs
        = withLevels(siliconInputs(), std::vector<DopantLevel>(count, {45, 1e12}),
                     std::vector<DopantLevel>(count, {45, 1e11}));
    const CarrierSolver::StopRequest unset = false;
    // The fractions hold one entry per converted level, so their number shows how far the
    // constructor got; the temperature and Fermi level given here do not matter.
    const CarrierSolver::IonizedFractions whole
        = CarrierSolver(inputs, &unset).ionizedFractionsAt(300, 0.5);
    QCOMPARE(whole.donors.size(), count);
    QCOMPARE(whole.acceptors.size(), count);

    const CarrierSolver::StopRequest set = true;
    const CarrierSolver::IonizedFractions cut
        = CarrierSolver(inputs, &set).ionizedFractionsAt(300, 0.5);
    // The bound leaves room for one batch converted before the request is noticed, a tenth of the
    // levels given.
    QVERIFY(cut.donors.size() <= CarrierSolver::StopCheckLevels);
    QVERIFY(cut.acceptors.size() <= CarrierSolver::StopCheckLevels);
}

void TestCarrierSolver::everyLevelIsUsedBeyondFifty()
{
    // Sixty donors of 1e14 each hold as many electrons as one donor of 6e15.
    const std::vector<DopantLevel> sixty(60, DopantLevel {45, 1e14});
    const CarrierSolver many(withLevels(siliconInputs(), sixty, {}));
    const CarrierSolver one(withLevels(siliconInputs(), {{45, 6e15}}, {}));
    const ResultRow a = many.solveAt(300);
    const ResultRow b = one.solveAt(300);
    // Sixty rounded terms need not sum to the same bits as one, hence the tolerance. A solver
    // stopping at fifty levels would see 5e15 donors, about 17 % too few, and fail clearly.
    QVERIFY(std::fabs(a.n - b.n) <= 1e-9 * b.n);
}

void TestCarrierSolver::underflowGivesZero()
{
    // At 5 K the exponent -Eg / 2kT is near -1360, a factor around 1e-590, far below the smallest
    // double.
    const ResultRow intrinsic = CarrierSolver(siliconInputs()).solveAt(5);
    QCOMPARE(intrinsic.n, 0.0);
    QCOMPARE(intrinsic.p, 0.0);

    const ResultRow doped = CarrierSolver(withLevels(siliconInputs(), {{45, 1e16}}, {})).solveAt(2);
    QCOMPARE(doped.p, 0.0);
    // The hole density is gone, yet the Fermi level must come out as a number inside the gap; a
    // logarithm or quotient of an underflowed density would give an infinity or NaN.
    QVERIFY(std::isfinite(doped.Ef));
    QVERIFY(doped.Ef > 0 && doped.Ef < doped.Eg);
}

void TestCarrierSolver::negativeGapKeepsFermiLevelInsideIt()
{
    // Far above any real material's range the Varshni law turns the gap negative; the search
    // interval is then [Eg, 0].
    const ResultRow row = CarrierSolver(withLevels(siliconInputs(), {{45, 1e16}}, {})).solveAt(1e5);
    QVERIFY(row.Eg < 0);
    // The order is the reverse of the usual 0 to Eg, and the ends themselves are allowed.
    QVERIFY(row.Ef >= row.Eg && row.Ef <= 0);
}


// Altermatt et al. 2006, Table 1: E(N) = E0 / (1 + (N / Nref)^c), worked out here in extended
// precision from the paper's Nref and c; the designed model and elements outside the table keep E0.
void TestCarrierSolver::levelsStandWhereTheIonizationModelPutsThem_data()
{
    QTest::addColumn<IonizationModel>("model");
    QTest::addColumn<bool>("donor");
    QTest::addColumn<DopantSpecies>("species");
    QTest::addColumn<double>("density");
    QTest::addColumn<double>("expectedMeV");
    // Worked out in long double and rounded to double once, at the end. E0 is fixed at 45 meV,
    // matching the level the test builds.
    const auto altermatt = [](long double density, long double reference, long double exponent) {
        return double(45.0L / (1 + std::pow(density / reference, exponent)));
    };
    QTest::newRow("constant, P 3E18")
        << IonizationModel::Constant << true << DopantSpecies::Phosphorus << 3e18 << 45.0;
    // With N = Nref the ratio is 1 whatever the exponent, so E0 is exactly halved and the row
    // needs no formula.
    QTest::newRow("Altermatt, P 3E18: half")
        << IonizationModel::Altermatt2006 << true << DopantSpecies::Phosphorus << 3e18 << 22.5;
    QTest::newRow("Altermatt, P 1E16")
        << IonizationModel::Altermatt2006 << true << DopantSpecies::Phosphorus << 1e16
        << altermatt(1e16L, 3e18L, 2.0L);
    // 1e19 / 4e18 = 2.5, and 2.5^1.5 is about 3.95, which brings the level to some 9.1 meV.
    QTest::newRow("Altermatt, As 1E19")
        << IonizationModel::Altermatt2006 << true << DopantSpecies::Arsenic << 1e19
        << altermatt(1e19L, 4e18L, 1.5L);
    QTest::newRow("Altermatt, B 5E18")
        << IonizationModel::Altermatt2006 << false << DopantSpecies::Boron << 5e18
        << altermatt(5e18L, 1.7e18L, 1.4L);
    // A density this high would shift a listed element strongly, so an unchanged 45 shows that the
    // species decides.
    QTest::newRow("Altermatt, Sb 1E19: not in the table")
        << IonizationModel::Altermatt2006 << true << DopantSpecies::Other << 1e19 << 45.0;
}

void TestCarrierSolver::levelsStandWhereTheIonizationModelPutsThem()
{
    QFETCH(IonizationModel, model);
    QFETCH(bool, donor);
    QFETCH(DopantSpecies, species);
    QFETCH(double, density);
    QFETCH(double, expectedMeV);
    const DopantLevel level {45, density, species};
    // Another level beside it, of the designed kind, keeps its place in the order.
    const DopantLevel other {39, 1e15, DopantSpecies::Other};
    // The level under test comes second on its own side, and the opposite side holds only the
    // other one; index 1 below relies on that.
    SolverInputs inputs
        = donor ? siliconInputs({other, level}, {other}) : siliconInputs({other}, {other, level});
    inputs.models.ionization = model;
    const CarrierSolver::LevelEnergies energies = CarrierSolver(inputs).ionizationEnergiesMeV();
    const std::vector<double> &placed = donor ? energies.donors : energies.acceptors;
    const std::vector<double> &others = donor ? energies.acceptors : energies.donors;
    // A failed QCOMPARE returns from the test, so the sizes are checked before the lists are
    // indexed.
    QCOMPARE(placed.size(), std::size_t(2));
    QCOMPARE(others.size(), std::size_t(1));
    QCOMPARE(placed[0], 39.0);
    QCOMPARE(others[0], 39.0);
    // Tighter than QCOMPARE on doubles, with room only for the rounding of the power. A failure
    // prints 17 digits, enough to tell any two doubles apart.
    QVERIFY2(std::abs(placed[1] - expectedMeV) <= 1e-13 * expectedMeV,
             qPrintable(QString::number(placed[1], 'g', 17)));
}

// The tests need no application object. The moc include must follow because the Q_OBJECT class is
// defined in this source file.
QTEST_APPLESS_MAIN(TestCarrierSolver)
#include "tst_carrier_solver.moc"
