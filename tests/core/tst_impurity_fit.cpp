// SPDX-License-Identifier: GPL-3.0-or-later
// The fit of impurity levels to a Hall measurement. Its data are made by an independent
// evaluation of the model (hall_reference.h: Boltzmann neutrality by bisection in long double)
// with noise of fixed seeds; the fit, started away from the truth, must find the truth within
// two of its standard errors for most seeds, with chi^2 per degree of freedom near 1 when the
// file states the noise. Then a start whose minority density lies far below the double range, an
// energy the data push out of the gap, its parameter names and lists, the checks before a fit,
// and cancel.

#include "core/data_file_fixtures.h"
#include "core/hall_reference.h"
#include "core/impurity_fit.h"
#include "testing/solver_inputs.h"

#include <QTest>

#include <atomic>
#include <cmath>
#include <limits>
#include <vector>

using namespace quorvane;
using namespace quorvane::test;

Q_DECLARE_METATYPE(quorvane::SolverInputs)
Q_DECLARE_METATYPE(quorvane::FitParameter)
Q_DECLARE_METATYPE(std::vector<quorvane::FitParameter>)
Q_DECLARE_METATYPE(quorvane::test::SyntheticMeasurement)
Q_DECLARE_METATYPE(quorvane::DataFileSettings)
Q_DECLARE_METATYPE(quorvane::Measurement)
Q_DECLARE_METATYPE(quorvane::FitRange)

namespace {

constexpr FitParameter Nd1 {FitParameterKind::DonorDensity, 0};
constexpr FitParameter dEd1 {FitParameterKind::DonorEnergy, 0};
constexpr FitParameter Nd2 {FitParameterKind::DonorDensity, 1};
constexpr FitParameter dEd2 {FitParameterKind::DonorEnergy, 1};
constexpr FitParameter Na1 {FitParameterKind::AcceptorDensity, 0};
constexpr FitParameter dEa1 {FitParameterKind::AcceptorEnergy, 0};
constexpr FitParameter rH {FitParameterKind::HallFactor, 0};

// The true value of a parameter in `truth`.
double trueValue(const SolverInputs &truth, double trueHallFactor, const FitParameter &parameter)
{
    switch (parameter.kind) {
    case FitParameterKind::DonorDensity:
        return truth.donors[parameter.index].densityPerCm3;
    case FitParameterKind::DonorEnergy:
        return truth.donors[parameter.index].ionizationEnergyMeV;
    case FitParameterKind::AcceptorDensity:
        return truth.acceptors[parameter.index].densityPerCm3;
    case FitParameterKind::AcceptorEnergy:
        return truth.acceptors[parameter.index].ionizationEnergyMeV;
    case FitParameterKind::HallFactor:
        break;
    }
    return trueHallFactor;
}

FitRequest requestOf(const SolverInputs &start, std::vector<FitParameter> varied,
                     Measurement measurement)
{
    FitRequest request;
    request.start = start;
    request.varied = std::move(varied);
    request.measurement = std::move(measurement);
    return request;
}

// Silicon's gap at T by the Varshni formula with the preset's constants, meV.
double siliconGapMeV(double T)
{
    return 1000 * (1.17 - 4.73e-4 * T * T / (T + 636));
}

} // namespace

class TestImpurityFit : public QObject
{
    Q_OBJECT

private slots:
    void recoversTruth_data();
    void recoversTruth();
    void minorityFarBelowDoubles();
    void rangeLeavesHoppingOut_data();
    void rangeLeavesHoppingOut();
    void rangeTexts_data();
    void rangeTexts();
    void rangeChecks_data();
    void rangeChecks();
    void validityWarning_data();
    void validityWarning();
    void energyPushedOutOfGap_data();
    void energyPushedOutOfGap();
    void parameterNames_data();
    void parameterNames();
    void parameterLists_data();
    void parameterLists();
    void checksBeforeFitting_data();
    void checksBeforeFitting();
    void hallFactorText_data();
    void hallFactorText();
    void cancel_data();
    void cancel();
    void fittedValuesAsTableTexts();
};

void TestImpurityFit::recoversTruth_data()
{
    QTest::addColumn<SolverInputs>("truth");
    QTest::addColumn<double>("trueHallFactor");
    QTest::addColumn<SolverInputs>("start");
    QTest::addColumn<std::vector<FitParameter>>("varied");
    QTest::addColumn<SyntheticMeasurement>("how");
    QTest::addColumn<double>("lowestT");
    QTest::addColumn<double>("highestT");
    QTest::addColumn<int>("points"); // temperatures

    // Phosphorus 45 meV compensated by boron: the compensation shows in the freeze-out slope.
    const SolverInputs compensatedN = siliconInputs({{45, 1e16}}, {{45, 1e15}});
    const SolverInputs compensatedNStart = siliconInputs({{30, 3e16}}, {{45, 3e14}});
    SyntheticMeasurement electrons;
    SyntheticMeasurement electronsWithSigmas;
    electronsWithSigmas.sigmas = true;
    QTest::newRow("Nd1 dEd1 Na1, equal weights")
        << compensatedN << 1.0 << compensatedNStart << std::vector {Nd1, dEd1, Na1} << electrons
        << 25.0 << 400.0 << 40;
    QTest::newRow("Nd1 dEd1 Na1, sigmas")
        << compensatedN << 1.0 << compensatedNStart << std::vector {Nd1, dEd1, Na1}
        << electronsWithSigmas << 25.0 << 400.0 << 40;
    SolverInputs fermiDiracStart = compensatedNStart;
    fermiDiracStart.models.statistics = Statistics::FermiDirac;
    // Far inside the gap Fermi-Dirac gives Boltzmann's densities to 1e-3, well inside the noise.
    QTest::newRow("Nd1 dEd1 Na1, Fermi-Dirac")
        << compensatedN << 1.0 << fermiDiracStart << std::vector {Nd1, dEd1, Na1} << electrons
        << 25.0 << 400.0 << 40;

    // Boron 45 meV compensated by phosphorus, measured as p.
    SyntheticMeasurement holes;
    holes.electrons = false;
    holes.holes = true;
    QTest::newRow("Na1 dEa1 Nd1, holes")
        << siliconInputs({{45, 2e15}}, {{45, 3e16}}) << 1.0
        << siliconInputs({{45, 5e15}}, {{70, 1e16}}) << std::vector {Na1, dEa1, Nd1} << holes
        << 25.0 << 400.0 << 40;

    // The Hall factor against the saturation density; the compensation held at its value.
    SyntheticMeasurement hall = electrons;
    hall.hallFactor = 1.18;
    QTest::newRow("Nd1 dEd1 rH") << compensatedN << 1.18
                                 << siliconInputs({{35, 2e16}}, {{45, 1e15}})
                                 << std::vector {Nd1, dEd1, rH} << hall << 25.0 << 400.0 << 40;

    // Phosphorus of 1e18 cm^-3 under Altermatt et al.'s ionization: its level lies at 0.9 E0,
    // 41 meV, yet the energy fitted is E0, 45.5 meV (a fit in the constant model would give
    // about 41). Started within some 20 % of the truth: from far off (30 meV, 3e18) the energy
    // that falls with the density leaves a second minimum to fall into.
    SolverInputs altermattTruth
        = siliconInputs({{45.5, 1e18, DopantSpecies::Phosphorus}}, {{45, 1e16}});
    altermattTruth.models.ionization = IonizationModel::Altermatt2006;
    SolverInputs altermattStart
        = siliconInputs({{38, 2e18, DopantSpecies::Phosphorus}}, {{45, 1e16}});
    altermattStart.models.ionization = IonizationModel::Altermatt2006;
    QTest::newRow("Nd1 dEd1, Altermatt 2006 phosphorus")
        << altermattTruth << 1.0 << altermattStart << std::vector {Nd1, dEd1} << electronsWithSigmas
        << 25.0 << 400.0 << 40;

    // Two donors, a shallow and a deep one, each freezing out in its own range.
    SyntheticMeasurement twoDonorData = electronsWithSigmas;
    twoDonorData.scatter = 0.03;
    QTest::newRow("two donors") << siliconInputs({{45, 1e16}, {150, 5e15}}, {{45, 1e14}}) << 1.0
                                << siliconInputs({{60, 5e15}, {120, 1e16}}, {{45, 1e14}})
                                << std::vector {Nd1, dEd1, Nd2, dEd2} << twoDonorData << 25.0
                                << 700.0 << 50;
}

void TestImpurityFit::recoversTruth()
{
    QFETCH(SolverInputs, truth);
    QFETCH(double, trueHallFactor);
    QFETCH(SolverInputs, start);
    QFETCH(std::vector<FitParameter>, varied);
    QFETCH(SyntheticMeasurement, how);
    QFETCH(double, lowestT);
    QFETCH(double, highestT);
    QFETCH(int, points);

    // Coverage of two standard errors is about 95 % per parameter; ten seeds.
    constexpr int Seeds = 10;
    constexpr int LeastWithinTwoErrors = 8;
    std::vector<int> withinTwoErrors(varied.size(), 0);
    std::vector<double> squaredDeviations(varied.size(), 0.0); // in standard errors
    const std::atomic<bool> cancel = false;
    for (unsigned seed = 1; seed <= Seeds; ++seed) {
        const Measurement measurement = syntheticMeasurement(
            truth, inverseTemperatureGrid(lowestT, highestT, points), how, seed);
        const FitResult result = fitImpurities(requestOf(start, varied, measurement), cancel);
        QVERIFY2(result.converged, (std::to_string(seed) + ": " + result.reason).c_str());
        QCOMPARE(result.parameters.size(), varied.size());
        QCOMPARE(result.pointCount, measurement.pointCount());
        QCOMPARE(result.degreesOfFreedom, measurement.pointCount() - varied.size());
        QCOMPARE(result.weighted, how.sigmas);
        QVERIFY(result.iterations > 0);
        if (how.sigmas) {
            // The stated sigmas are the true scatter: chi^2 / dof near 1 (its spread for some
            // 40 degrees of freedom is about 0.22; a seed here gives 1.89). Without the weights
            // it would be the scatter squared, 0.0025.
            QVERIFY2(result.chiSquaredPerDegreeOfFreedom > 0.4
                         && result.chiSquaredPerDegreeOfFreedom < 2,
                     std::to_string(result.chiSquaredPerDegreeOfFreedom).c_str());
        }
        for (std::size_t i = 0; i < varied.size(); ++i) {
            const FittedParameter &fitted = result.parameters[i];
            QCOMPARE(fitted.parameter, varied[i]);
            QVERIFY(fitted.standardError > 0);
            QVERIFY(!fitted.atRangeEnd);
            const double truthValue = trueValue(truth, trueHallFactor, varied[i]);
            // The errors must mean something: a few per cent of the value at this noise.
            QVERIFY2(
                fitted.standardError < 0.5 * truthValue,
                (fitParameterName(varied[i]) + " error " + std::to_string(fitted.standardError))
                    .c_str());
            const double deviation = (fitted.value - truthValue) / fitted.standardError;
            if (std::fabs(deviation) <= 2)
                ++withinTwoErrors[i];
            squaredDeviations[i] += deviation * deviation;
            QCOMPARE(result.correlations[i][i], 1.0);
            for (std::size_t j = 0; j < varied.size(); ++j) {
                QCOMPARE(result.correlations[i][j], result.correlations[j][i]);
                QVERIFY(std::fabs(result.correlations[i][j]) <= 1 + 1e-12);
            }
        }
        QCOMPARE(result.fitted.models.statistics, start.models.statistics);
    }
    for (std::size_t i = 0; i < varied.size(); ++i) {
        QVERIFY2(withinTwoErrors[i] >= LeastWithinTwoErrors,
                 (fitParameterName(varied[i]) + " within two standard errors in "
                  + std::to_string(withinTwoErrors[i]) + " of " + std::to_string(Seeds) + " seeds")
                     .c_str());
        // Nor are the errors too wide: the deviations' root mean square is near 1 (about
        // +-0.25 for ten seeds).
        const double rootMeanSquare = std::sqrt(squaredDeviations[i] / Seeds);
        QVERIFY2(rootMeanSquare > 0.4 && rootMeanSquare < 1.8,
                 (fitParameterName(varied[i]) + " deviations' root mean square "
                  + std::to_string(rootMeanSquare))
                     .c_str());
    }
}

// p-type data, fitted from an n-type start: at 12 K the start's hole density is about e^-1100,
// far below the smallest double, so ln p taken from p itself would be -inf and end the fit. The
// residuals stay finite, the first steps that leap hundreds of decades are refused, and the fit
// finds the truth.
void TestImpurityFit::minorityFarBelowDoubles()
{
    const SolverInputs truth = siliconInputs({{45, 1e14}}, {{45, 1e16}});
    SyntheticMeasurement holes;
    holes.electrons = false;
    holes.holes = true;
    holes.sigmas = true;
    holes.scatter = 0.02;
    const Measurement measurement
        = syntheticMeasurement(truth, inverseTemperatureGrid(12, 300, 30), holes, 7);
    const std::atomic<bool> cancel = false;
    const FitResult result = fitImpurities(
        requestOf(siliconInputs({{45, 1e16}}, {{45, 1e15}}), {Na1, Nd1}, measurement), cancel);
    QVERIFY2(result.converged, result.reason.c_str());
    for (std::size_t i = 0; i < 2; ++i) {
        const FittedParameter &fitted = result.parameters[i];
        const double truthValue = trueValue(truth, 1.0, fitted.parameter);
        QVERIFY2(
            std::fabs(fitted.value - truthValue) <= 2 * fitted.standardError,
            (fitParameterName(fitted.parameter) + " = " + std::to_string(fitted.value)).c_str());
    }
}

// A freeze-out curve whose coldest points are hopping conduction: there the measured "n" levels
// off far above any carrier-statistics model. Fitted over the range without them, the fit finds
// the truth of the independently made data; fitted over every point it cannot.
void TestImpurityFit::rangeLeavesHoppingOut_data()
{
    QTest::addColumn<FitRange>("range");
    QTest::addColumn<bool>("findsTruth");
    QTest::addColumn<int>("pointsOutside");
    QTest::addColumn<QString>("summary");

    QTest::newRow("25 to 400 K") << FitRange {25.0, 400.0} << true << 6
                                 << "40 points from T = 25 to 400 K (6 outside left out)";
    QTest::newRow("above 25 K") << FitRange {25.0, std::nullopt} << true << 6
                                << "40 points above T = 25 K (6 outside left out)";
    QTest::newRow("every point") << FitRange {} << false << 0 << "46 points";
}

void TestImpurityFit::rangeLeavesHoppingOut()
{
    QFETCH(FitRange, range);
    QFETCH(bool, findsTruth);
    const SolverInputs truth = siliconInputs({{45, 1e16}}, {{45, 1e15}});
    const std::vector<FitParameter> varied {Nd1, dEd1, Na1};
    SyntheticMeasurement how;
    how.sigmas = true;
    Measurement measurement
        = syntheticMeasurement(truth, inverseTemperatureGrid(25, 400, 40), how, 3);
    // Hopping: below 25 K the measured density stays near 1e12 cm^-3, where the model's falls
    // by decades.
    for (const double T : {8.0, 10.0, 12.0, 15.0, 18.0, 21.0}) {
        measurement.temperatures.push_back(T);
        measurement.electrons.push_back(1e12 * (1 + T / 100));
        measurement.electronSigmas.push_back(0.05e12);
    }
    FitRequest request = requestOf(siliconInputs({{30, 3e16}}, {{45, 3e14}}), varied, measurement);
    request.range = range;
    const FitResult result = fitImpurities(request, std::atomic<bool>(false));
    QTEST(int(result.pointsOutsideRange), "pointsOutside");
    QTEST(QString::fromStdString(fittedPointsSummary(result)), "summary");
    QCOMPARE(result.range, range);
    bool allWithinThreeErrors = result.converged;
    for (const FittedParameter &fitted : result.parameters) {
        const double deviation = std::fabs(fitted.value - trueValue(truth, 1.0, fitted.parameter));
        allWithinThreeErrors = allWithinThreeErrors && deviation <= 3 * fitted.standardError;
    }
    QCOMPARE(allWithinThreeErrors, findsTruth);
    if (findsTruth)
        QVERIFY2(result.chiSquaredPerDegreeOfFreedom < 2, result.reason.c_str());
}

// The range as the fit's boxes and the batch tool's TMIN:TMAX give it.
void TestImpurityFit::rangeTexts_data()
{
    QTest::addColumn<QString>("lowest");
    QTest::addColumn<QString>("highest");
    QTest::addColumn<char>("separator");
    QTest::addColumn<FitRange>("range");
    QTest::addColumn<QString>("message"); // empty: read

    QTest::newRow("both empty: every point") << ""
                                             << "  " << '.' << FitRange {} << "";
    QTest::newRow("100 to 400") << "100"
                                << " 400 " << '.' << FitRange {100.0, 400.0} << "";
    QTest::newRow("decimal comma") << "77,5"
                                   << "" << ',' << FitRange {77.5, std::nullopt} << "";
    QTest::newRow("up to 300") << ""
                               << "300" << '.' << FitRange {std::nullopt, 300.0} << "";
    QTest::newRow("lowest not a number")
        << "cold"
        << "300" << '.' << FitRange {}
        << "The lowest temperature of the fit's range, \"cold\", is not a temperature above 0 K";
    QTest::newRow("highest 0") << ""
                               << "0" << '.' << FitRange {}
                               << "The highest temperature of the fit's range, \"0\", is not a "
                                  "temperature above 0 K";
    QTest::newRow("decimal point where a comma is used")
        << "1.5"
        << "" << ',' << FitRange {}
        << "The lowest temperature of the fit's range, \"1.5\", is not a temperature above 0 K";
    QTest::newRow("reversed") << "400"
                              << "100" << '.' << FitRange {}
                              << "The fit's range from 400 to 100 K holds no temperature: its "
                                 "lowest must lie below its highest";
    QTest::newRow("equal ends") << "300"
                                << "300" << '.' << FitRange {}
                                << "The fit's range from 300 to 300 K holds no temperature: its "
                                   "lowest must lie below its highest";
}

void TestImpurityFit::rangeTexts()
{
    QFETCH(QString, lowest);
    QFETCH(QString, highest);
    QFETCH(char, separator);
    QFETCH(QString, message);
    const auto read = readFitRange(lowest.toStdString(), highest.toStdString(), separator);
    if (const auto *failure = std::get_if<InputCheckFailure>(&read)) {
        QCOMPARE(QString::fromStdString(failure->message), message);
        return;
    }
    QVERIFY2(message.isEmpty(), "the range was read");
    QTEST(std::get<FitRange>(read), "range");
}

// The request's checks that depend on the range: its points and the gap at its hottest point.
void TestImpurityFit::rangeChecks_data()
{
    QTest::addColumn<FitRange>("range");
    QTest::addColumn<std::vector<FitParameter>>("varied");
    QTest::addColumn<QString>("message"); // empty: prepared

    QTest::newRow("every point") << FitRange {} << std::vector {Nd1, dEd1} << "";
    QTest::newRow("two of three temperatures")
        << FitRange {150.0, 300.0} << std::vector {Nd1} << "";
    QTest::newRow("too few points in the range")
        << FitRange {150.0, 300.0} << std::vector {Nd1, dEd1}
        << "The measurement from T = 150 to 300 K has 2 points; fitting 2 parameters needs at "
           "least 3";
    QTest::newRow("no point in the range")
        << FitRange {310.0, std::nullopt} << std::vector {Nd1}
        << "The measurement above T = 310 K has 0 points; fitting 1 parameter needs at least 2";
    QTest::newRow("reversed") << FitRange {300.0, 100.0} << std::vector {Nd1}
                              << "The fit's range from 300 to 100 K holds no temperature: its "
                                 "lowest must lie below its highest";
    QTest::newRow("negative lowest")
        << FitRange {-5.0, std::nullopt} << std::vector {Nd1}
        << "The lowest temperature of the fit's range must be above 0 K, not -5";
    // The start's 45 meV lies inside the gap at every temperature; 1130 meV only below the gap
    // at the range's hottest point, 200 K (Varshni: 1147.6 meV), not at 300 K (1124.5 meV).
    QTest::newRow("deep start, the range's gap")
        << FitRange {std::nullopt, 250.0} << std::vector {dEd1} << "";
}

void TestImpurityFit::rangeChecks()
{
    QFETCH(FitRange, range);
    QFETCH(std::vector<FitParameter>, varied);
    QFETCH(QString, message);
    DataFileSettings silicon
        = withImpurities(siliconSettings(), {level("P", "45", "1E16")}, {level("B", "45", "1E15")});
    if (QByteArray(QTest::currentDataTag()).startsWith("deep start"))
        silicon.donors[0].energy = "1130";
    Measurement three; // 100, 200 and 300 K
    three.temperatures = {100, 200, 300};
    three.electrons = {1e15, 8e15, 9e15};
    const auto prepared = prepareFit(silicon, three, varied, 1.0, '.', range);
    if (const auto *failure = std::get_if<InputCheckFailure>(&prepared)) {
        QCOMPARE(QString::fromStdString(failure->message), message);
        return;
    }
    QVERIFY2(message.isEmpty(), "the fit was prepared");
    QCOMPARE(std::get<FitRequest>(prepared).range, range);
    QCOMPARE(fittedPointCount(std::get<FitRequest>(prepared)),
             std::size_t(range.contains(100)) + std::size_t(range.contains(200))
                 + std::size_t(range.contains(300)));
}

// A Boltzmann fit whose fitted model puts the Fermi level within 3 kT of a band edge says so, at
// exactly the temperatures where the independent evaluation of the fitted values puts it there.
void TestImpurityFit::validityWarning_data()
{
    QTest::addColumn<SolverInputs>("truth");
    QTest::addColumn<SolverInputs>("start");
    QTest::addColumn<bool>("warned");

    // 5e18 cm^-3 of phosphorus: above about 150 K the electrons come near Nc.
    QTest::newRow("degenerate at the warm end")
        << siliconInputs({{45, 5e18}}, {{45, 1e15}}) << siliconInputs({{40, 2e18}}, {{45, 1e15}})
        << true;
    QTest::newRow("far inside the gap") << siliconInputs({{45, 1e15}}, {{45, 1e13}})
                                        << siliconInputs({{40, 3e15}}, {{45, 1e13}}) << false;
}

void TestImpurityFit::validityWarning()
{
    QFETCH(SolverInputs, truth);
    QFETCH(SolverInputs, start);
    SyntheticMeasurement how;
    how.scatter = 0.02;
    const Measurement measurement
        = syntheticMeasurement(truth, inverseTemperatureGrid(40, 400, 30), how, 5);
    const FitResult result
        = fitImpurities(requestOf(start, {Nd1, dEd1}, measurement), std::atomic<bool>(false));
    QVERIFY2(result.converged, result.reason.c_str());

    std::vector<double> flagged; // by the reference, at the fitted values
    for (const double T : measurement.temperatures) {
        const ReferenceLogDensities reference = referenceLogDensities(result.fitted, T);
        if (std::max(reference.aboveConductionEdge, reference.belowValenceEdge) > -3)
            flagged.push_back(T);
    }
    std::vector<double> warned; // the measured temperatures the ranges hold
    for (const double T : measurement.temperatures) {
        for (const TemperatureRange &range : result.outsideBoltzmannValidity) {
            if (T >= range.firstT && T <= range.lastT)
                warned.push_back(T);
        }
    }
    QCOMPARE(warned, flagged);
    QTEST(!flagged.empty(), "warned");
    // Not every temperature: the warning names a part of the curve.
    QVERIFY(flagged.size() < measurement.temperatures.size());
    const QString message = QString::fromStdString(fitValidityMessage(result));
    if (flagged.empty()) {
        QCOMPARE(message, QString());
        return;
    }
    QVERIFY2(message.startsWith("Boltzmann statistics is not valid for T = "), qPrintable(message));
    QVERIFY2(message.endsWith(" with the fitted values: fit in Fermi-Dirac statistics"),
             qPrintable(message));

    // The same fit in Fermi-Dirac statistics is valid wherever its Fermi level lies.
    SolverInputs fermiDiracStart = start;
    fermiDiracStart.models.statistics = Statistics::FermiDirac;
    const FitResult fermiDirac = fitImpurities(requestOf(fermiDiracStart, {Nd1, dEd1}, measurement),
                                               std::atomic<bool>(false));
    QVERIFY2(fermiDirac.converged, fermiDirac.reason.c_str());
    QVERIFY(fermiDirac.outsideBoltzmannValidity.empty());
    QCOMPARE(QString::fromStdString(fitValidityMessage(fermiDirac)), QString());
}

// Data that only a level outside the gap explains: the fitted energy ends pressed against 0 or
// the gap at the highest measured temperature, and is flagged (recoversTruth checks that a level
// inside the gap is not).
void TestImpurityFit::energyPushedOutOfGap_data()
{
    QTest::addColumn<SolverInputs>("truth");
    QTest::addColumn<SolverInputs>("start");
    QTest::addColumn<SyntheticMeasurement>("how");
    QTest::addColumn<double>("lowestT");
    QTest::addColumn<double>("highestT");
    QTest::addColumn<double>("rangeEnd"); // meV

    // A donor 10 meV above the conduction band edge: more electrons at 25 K than any donor in
    // the gap gives.
    QTest::newRow("dEd1 to 0") << siliconInputs({{-10, 1e16}}, {{45, 1e15}})
                               << siliconInputs({{30, 1e16}}, {{45, 1e15}})
                               << SyntheticMeasurement {} << 25.0 << 400.0 << 0.0;
    // A donor 1100 meV below the conduction band: inside the gap at 150 K, below the valence
    // band edge at 600 K, where it compensates p-type silicon less than any level in the gap.
    SyntheticMeasurement holes;
    holes.electrons = false;
    holes.holes = true;
    QTest::newRow("dEd1 to the gap")
        << siliconInputs({{1100, 5e17}}, {{45, 1e18}}) << siliconInputs({{600, 5e17}}, {{45, 1e18}})
        << holes << 150.0 << 600.0 << siliconGapMeV(600);
}

void TestImpurityFit::energyPushedOutOfGap()
{
    QFETCH(SolverInputs, truth);
    QFETCH(SolverInputs, start);
    QFETCH(SyntheticMeasurement, how);
    QFETCH(double, lowestT);
    QFETCH(double, highestT);
    QFETCH(double, rangeEnd);

    const Measurement measurement
        = syntheticMeasurement(truth, inverseTemperatureGrid(lowestT, highestT, 30), how, 1);
    const FitResult result
        = fitImpurities(requestOf(start, {dEd1}, measurement), std::atomic<bool>(false));
    // Converged or not: at the gap the energy's Jacobian column vanishes and no error is given.
    QCOMPARE(result.parameters.size(), std::size_t(1));
    const FittedParameter &fitted = result.parameters[0];
    QVERIFY2(fitted.atRangeEnd, (std::to_string(fitted.value) + " meV; " + result.reason).c_str());
    // Within a millionth of the range of its end.
    QVERIFY2(std::fabs(fitted.value - rangeEnd) <= 1e-6 * siliconGapMeV(highestT),
             std::to_string(fitted.value).c_str());
}

void TestImpurityFit::parameterNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<FitParameter>("parameter");

    QTest::newRow("Nd1") << "Nd1" << true << Nd1;
    QTest::newRow("dEd2") << "dEd2" << true << dEd2;
    QTest::newRow("Na1") << "Na1" << true << Na1;
    QTest::newRow("dEa12") << "dEa12" << true
                           << FitParameter {FitParameterKind::AcceptorEnergy, 11};
    QTest::newRow("rH") << "rH" << true << rH;
    for (const char *wrong : {"Nd0", "Nd01", "Nd", "nd1", "Nd1 ", "dEd", "dE1", "rh", "rH1", "Nx1",
                              "Nd-1", "Nd+1", "Nd1x", "", "Nd99999999999999999999999"})
        QTest::newRow(wrong[0] ? wrong : "empty") << wrong << false << FitParameter {};
}

void TestImpurityFit::parameterNames()
{
    QFETCH(QString, name);
    QFETCH(bool, valid);
    QFETCH(FitParameter, parameter);
    const std::optional<FitParameter> parsed = parseFitParameterName(name.toStdString());
    QCOMPARE(parsed.has_value(), valid);
    if (valid) {
        QCOMPARE(*parsed, parameter);
        QCOMPARE(QString::fromStdString(fitParameterName(*parsed)), name);
    }
}

void TestImpurityFit::parameterLists_data()
{
    QTest::addColumn<QString>("list");
    QTest::addColumn<std::vector<FitParameter>>("parameters");
    QTest::addColumn<QString>("message"); // empty: taken

    // Tables of two donors and one acceptor.
    QTest::newRow("three") << "Nd1,dEd1,rH" << std::vector {Nd1, dEd1, rH} << "";
    QTest::newRow("order kept, blanks") << " dEd2 , Na1,Nd1" << std::vector {dEd2, Na1, Nd1} << "";
    QTest::newRow("empty list") << "" << std::vector<FitParameter> {}
                                << "an empty name in the list of parameters to fit";
    QTest::newRow("empty name") << "Nd1,,dEd1" << std::vector<FitParameter> {}
                                << "an empty name in the list of parameters to fit";
    QTest::newRow("trailing comma") << "Nd1," << std::vector<FitParameter> {}
                                    << "an empty name in the list of parameters to fit";
    QTest::newRow("unknown") << "Nd1,Ed1" << std::vector<FitParameter> {}
                             << "unknown parameter \"Ed1\" (Nd1, dEd1, Na1, dEa1, ... counted "
                                "from 1 in table order, or rH)";
    QTest::newRow("beyond the donors") << "Nd3" << std::vector<FitParameter> {}
                                       << "There is no level for Nd3: the donor table has 2 rows";
    QTest::newRow("beyond the acceptors")
        << "dEa2" << std::vector<FitParameter> {}
        << "There is no level for dEa2: the acceptor table has 1 row";
    QTest::newRow("twice") << "Nd1,dEd1,Nd1" << std::vector<FitParameter> {}
                           << "Nd1 is given twice";
}

void TestImpurityFit::parameterLists()
{
    QFETCH(QString, list);
    QFETCH(QString, message);
    const auto parsed = parseFitParameterList(list.toStdString(), 2, 1);
    if (const auto *reason = std::get_if<std::string>(&parsed)) {
        QCOMPARE(QString::fromStdString(*reason), message);
        return;
    }
    QVERIFY2(message.isEmpty(), "the list was taken");
    QTEST(std::get<std::vector<FitParameter>>(parsed), "parameters");
}

void TestImpurityFit::checksBeforeFitting_data()
{
    QTest::addColumn<DataFileSettings>("settings");
    QTest::addColumn<Measurement>("measurement");
    QTest::addColumn<std::vector<FitParameter>>("varied");
    QTest::addColumn<double>("hallFactor");
    QTest::addColumn<QString>("message"); // empty: prepared

    const DataFileSettings silicon
        = withImpurities(siliconSettings(), {level("P", "45", "1E16")}, {level("B", "45", "1E15")});
    Measurement three; // 100, 200 and 300 K
    three.temperatures = {100, 200, 300};
    three.electrons = {1e15, 8e15, 9e15};
    const std::vector<FitParameter> two {Nd1, dEd1};

    QTest::newRow("good") << silicon << three << two << 1.0 << "";
    DataFileSettings noMc = silicon;
    noMc.mc = "";
    QTest::newRow("a material check first")
        << noMc << three << two << 1.0 << "Please input the number of Mc";
    QTest::newRow("nothing varied") << silicon << three << std::vector<FitParameter> {} << 1.0
                                    << "Choose at least one parameter to fit";
    QTest::newRow("beyond the table") << silicon << three << std::vector {Nd1, Nd2} << 1.0
                                      << "There is no level for Nd2: the donor table has 1 row";
    DataFileSettings noAcceptors = silicon;
    noAcceptors.acceptors.clear();
    QTest::newRow("empty table") << noAcceptors << three << std::vector {dEa1} << 1.0
                                 << "There is no level for dEa1: the acceptor table is empty";
    QTest::newRow("twice") << silicon << three << std::vector {Nd1, Nd1} << 1.0
                           << "Nd1 is chosen twice";
    QTest::newRow("too few points")
        << silicon << three << std::vector {Nd1, dEd1, Na1} << 1.0
        << "The measurement has 3 points; fitting 3 parameters needs at least 4";
    Measurement mixedSigmas = three;
    mixedSigmas.holes = {1, 2, 3};
    mixedSigmas.electronSigmas = {1e14, 1e14, 1e14};
    QTest::newRow("sigma_n without sigma_p")
        << silicon << mixedSigmas << two << 1.0
        << "The measurement gives sigma_n but not sigma_p: the fit needs the sigmas of every "
           "measured column or of none";
    Measurement unequal = three;
    unequal.electrons.pop_back();
    QTest::newRow("columns of unequal length")
        << silicon << unequal << two << 1.0 << "The measurement's columns differ in length";
    QTest::newRow("no points") << silicon << Measurement {} << two << 1.0
                               << "The measurement has no points";
    const QString hallFactor = "Please input a Hall factor from 0.5 to 2";
    QTest::newRow("Hall factor 0") << silicon << three << two << 0.0 << hallFactor;
    QTest::newRow("Hall factor 1e-300") << silicon << three << two << 1e-300 << hallFactor;
    QTest::newRow("Hall factor 0.49") << silicon << three << two << 0.49 << hallFactor;
    QTest::newRow("Hall factor 0.5") << silicon << three << two << 0.5 << "";
    QTest::newRow("Hall factor 2") << silicon << three << two << 2.0 << "";
    QTest::newRow("Hall factor 2.01") << silicon << three << two << 2.01 << hallFactor;
    QTest::newRow("Hall factor 1e300 varied")
        << silicon << three << std::vector {Nd1, rH} << 1e300 << hallFactor;
    QTest::newRow("Hall factor infinite")
        << silicon << three << two << std::numeric_limits<double>::infinity() << hallFactor;
    QTest::newRow("Hall factor NaN")
        << silicon << three << two << std::numeric_limits<double>::quiet_NaN() << hallFactor;
    DataFileSettings noDensity = silicon;
    noDensity.donors[0].density = "0";
    QTest::newRow("density 0 varied")
        << noDensity << three << two << 1.0
        << "The start value of Nd1 must be above 0 cm^-3 to be fitted, not 0";
    QTest::newRow("density 0 held") << noDensity << three << std::vector {dEd1} << 1.0 << "";
    DataFileSettings deep = silicon;
    deep.donors[0].energy = "1200";
    QTest::newRow("energy beyond the gap")
        << deep << three << two << 1.0
        << "The start value of dEd1, 1200 meV, must lie above 0 and below 1124.519231 meV (the "
           "gap at 300 K, the highest measured temperature)";
    // Eg(300 K) = 1.17 - 4.73e-4 * 300^2 / (300 + 636) eV = 1124.5192307... meV: a start of
    // 1124.5195 is above it, though below the gap's six-digit text 1124.52.
    deep.donors[0].energy = "1124.5195";
    QTest::newRow("energy just above the gap")
        << deep << three << two << 1.0
        << "The start value of dEd1, 1124.52 meV, must lie above 0 and below 1124.519231 meV (the "
           "gap at 300 K, the highest measured temperature)";
    deep.donors[0].energy = "0";
    QTest::newRow("energy 0")
        << deep << three << two << 1.0
        << "The start value of dEd1, 0 meV, must lie above 0 and below 1124.519231 meV (the gap "
           "at 300 K, the highest measured temperature)";
}

void TestImpurityFit::checksBeforeFitting()
{
    QFETCH(DataFileSettings, settings);
    QFETCH(Measurement, measurement);
    QFETCH(std::vector<FitParameter>, varied);
    QFETCH(double, hallFactor);
    QFETCH(QString, message);
    const auto prepared = prepareFit(settings, measurement, varied, hallFactor);
    if (const auto *failure = std::get_if<InputCheckFailure>(&prepared)) {
        QCOMPARE(QString::fromStdString(failure->message), message);
        // A request made by hand is refused the same way by the fit itself, which never starts.
        auto inputs = prepareSolverInputs(settings);
        if (const auto *start = std::get_if<SolverInputs>(&inputs)) {
            FitRequest request = requestOf(*start, varied, measurement);
            request.hallFactor = hallFactor;
            const FitResult result = fitImpurities(request, std::atomic<bool>(false));
            QVERIFY(!result.converged);
            QCOMPARE(QString::fromStdString(result.reason), message);
            QCOMPARE(result.modelEvaluations, std::size_t(0));
        }
        return;
    }
    QVERIFY2(message.isEmpty(), "the fit was prepared");
    const FitRequest &request = std::get<FitRequest>(prepared);
    QCOMPARE(request.varied, varied);
    QVERIFY(request.texts == settings);
    QCOMPARE(request.start.donors.at(0).ionizationEnergyMeV, 45.0);
    QCOMPARE(request.hallFactor, hallFactor);
}

void TestImpurityFit::hallFactorText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<char>("separator");
    QTest::addColumn<double>("hallFactor"); // 0: refused

    QTest::newRow("1") << "1" << '.' << 1.0;
    QTest::newRow("1.18 with blanks") << " 1.18 " << '.' << 1.18;
    QTest::newRow("0,5 decimal comma") << "0,5" << ',' << 0.5;
    QTest::newRow("2") << "2" << '.' << 2.0;
    QTest::newRow("empty") << "" << '.' << 0.0;
    QTest::newRow("letters") << "abc" << '.' << 0.0;
    QTest::newRow("1.18 decimal point under a comma") << "1.18" << ',' << 0.0;
    QTest::newRow("1e-300") << "1e-300" << '.' << 0.0;
    QTest::newRow("1e-400, below a double") << "1e-400" << '.' << 0.0;
    QTest::newRow("1e400, beyond a double") << "1e400" << '.' << 0.0;
    QTest::newRow("-1") << "-1" << '.' << 0.0;
    QTest::newRow("2.0000000001") << "2.0000000001" << '.' << 0.0;
}

// The box's text: its number, or the one message that names the box.
void TestImpurityFit::hallFactorText()
{
    QFETCH(QString, text);
    QFETCH(char, separator);
    QFETCH(double, hallFactor);
    const auto read = readHallFactor(text.toStdString(), separator);
    if (hallFactor == 0) {
        const auto *failure = std::get_if<InputCheckFailure>(&read);
        QVERIFY(failure);
        QCOMPARE(QString::fromStdString(failure->message),
                 QStringLiteral("Please input a Hall factor from 0.5 to 2"));
        return;
    }
    QVERIFY(std::holds_alternative<double>(read));
    QVERIFY(std::get<double>(read) == hallFactor);
}

void TestImpurityFit::cancel_data()
{
    QTest::addColumn<int>("cancelAfter"); // iterations; 0: set before the fit
    QTest::newRow("before the fit") << 0;
    QTest::newRow("after two iterations") << 2;
}

void TestImpurityFit::cancel()
{
    QFETCH(int, cancelAfter);
    const SolverInputs truth = siliconInputs({{45, 1e16}}, {{45, 1e15}});
    const SolverInputs start = siliconInputs({{20, 1e17}}, {{45, 1e13}});
    const Measurement measurement = syntheticMeasurement(truth, inverseTemperatureGrid(25, 400, 40),
                                                         SyntheticMeasurement {}, 3);
    std::atomic<bool> cancelled = cancelAfter == 0;
    int lastIteration = 0;
    const FitResult result = fitImpurities(requestOf(start, {Nd1, dEd1, Na1}, measurement),
                                           cancelled, [&](int iteration) {
                                               lastIteration = iteration;
                                               if (iteration == cancelAfter)
                                                   cancelled = true;
                                           });
    QVERIFY(!result.converged);
    QVERIFY(result.cancelled);
    QCOMPARE(QString::fromStdString(result.reason), QString("cancelled"));
    QCOMPARE(lastIteration, cancelAfter);
    QCOMPARE(int(result.iterations), cancelAfter);
    QVERIFY(result.correlations.empty());
    if (cancelAfter == 0) {
        QCOMPARE(result.modelEvaluations, std::size_t(0));
        QVERIFY(qFuzzyCompare(result.parameters.at(0).value, 1e17));
    }
}

// Apply writes each fitted value with 4 significant digits into its row and column; the rest
// of the settings, the Hall factor and the levels not varied keep their texts.
void TestImpurityFit::fittedValuesAsTableTexts()
{
    const DataFileSettings start = withImpurities(
        siliconSettings(), {{"P", "45", "1E16"}, {"As", "54", "2E15"}}, {{"B", "45", "1E15"}});
    FitResult result;
    result.parameters = {{{FitParameterKind::DonorDensity, 1}, 2.03149e16, 1e14, false},
                         {{FitParameterKind::DonorEnergy, 0}, 44.14499, 0.1, false},
                         {{FitParameterKind::AcceptorDensity, 0}, 2.99996e15, 1e13, false},
                         {{FitParameterKind::AcceptorEnergy, 0}, 0.0123456, 0.001, true},
                         {{FitParameterKind::HallFactor, 0}, 1.2345, 0.01, false}};
    DataFileSettings expected = start;
    expected.donors[1].density = "2,031E16";
    expected.donors[0].energy = "44,14";
    expected.acceptors[0].density = "3E15";
    expected.acceptors[0].energy = "0,01235";
    QCOMPARE(settingsWithFittedValues(start, result, ','), expected);
}

QTEST_APPLESS_MAIN(TestImpurityFit)
#include "tst_impurity_fit.moc"
