// SPDX-License-Identifier: GPL-3.0-or-later
// A fit of impurity levels as quorvane-batch --fit runs it: n-type silicon with one donor
// (2e16 cm^-3, 45 meV) and one acceptor (3e15 cm^-3), measured at 40 temperatures from 50 K to
// 400 K, fitted for Nd1, dEd1 and Na1 from a start a factor off (4e16 cm^-3, 60 meV,
// 1.5e15 cm^-3), in Boltzmann and in Fermi-Dirac statistics. BM_Fit is one whole fit and
// reports its model evaluations and iterations; BM_ModelEvaluation is what one evaluation
// costs at least: a solver made and the 40 temperatures solved. BM_FitExample is the README's
// fit: examples/si_hall.csv from examples/si_default.txt for Nd1, dEd1 and Na1, its files read
// once (bench/bench_python.py sets the Python module's time beside it).
//
// The measurement is the solver's own densities at the true values with a fixed scatter of a
// few per cent: a benchmark times the fit, it does not check the model.

#include "core/carrier_solver.h"
#include "core/data_file_codec.h"
#include "core/impurity_fit.h"
#include "core/input_checks.h"

#include <benchmark/benchmark.h>

#include "testing/settings_builder.h"
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <random>
#include <variant>
#include <vector>

using namespace quorvane;
using quorvane::test::defultSettings;

namespace {

constexpr int MeasuredTemperatures = 40;
constexpr double LowestK = 50;
constexpr double HighestK = 400;
// The spread of ln n that the measurement is given, as a real one would have.
constexpr double Scatter = 0.03;

// The example's silicon with one donor and one acceptor; its temperatures are not used.
DataFileSettings silicon(const char *donorEnergy, const char *donorDensity,
                         const char *acceptorDensity, Statistics statistics)
{
    DataFileSettings settings = defultSettings("1");
    settings.donors = {{"P", donorEnergy, donorDensity}};
    settings.acceptors = {{"B", "45", acceptorDensity}};
    settings.models.statistics = statistics;
    return settings;
}

DataFileSettings truth(Statistics statistics)
{
    return silicon("45", "2E16", "3E15", statistics);
}

DataFileSettings start(Statistics statistics)
{
    return silicon("60", "4E16", "1.5E15", statistics);
}

SolverInputs solverInputs(const DataFileSettings &settings)
{
    return std::get<SolverInputs>(prepareSolverInputs(settings));
}

// Equally spaced in 1/T, as freeze-out data are taken.
std::vector<double> measuredTemperatures()
{
    std::vector<double> temperatures;
    for (int i = 0; i < MeasuredTemperatures; ++i) {
        const double inverse
            = 1 / LowestK + (1 / HighestK - 1 / LowestK) * i / (MeasuredTemperatures - 1);
        temperatures.push_back(1 / inverse);
    }
    return temperatures;
}

Measurement measurement(Statistics statistics)
{
    const CarrierSolver solver(solverInputs(truth(statistics)));
    // The engine's raw numbers, not a standard distribution, so the data are the same with
    // every standard library.
    std::mt19937 engine(1);
    Measurement measured;
    measured.temperatures = measuredTemperatures();
    for (const double T : measured.temperatures) {
        const double uniform = double(engine()) / double(std::mt19937::max()); // [0, 1]
        measured.electrons.push_back(solver.solveAt(T).n
                                     * std::exp(Scatter * std::sqrt(3.0) * (2 * uniform - 1)));
    }
    return measured;
}

FitRequest request(Statistics statistics)
{
    return std::get<FitRequest>(prepareFit(start(statistics), measurement(statistics),
                                           {{FitParameterKind::DonorDensity, 0},
                                            {FitParameterKind::DonorEnergy, 0},
                                            {FitParameterKind::AcceptorDensity, 0}}));
}

Statistics statisticsOf(const benchmark::State &state)
{
    return state.range(0) == 0 ? Statistics::Boltzmann : Statistics::FermiDirac;
}

void BM_Fit(benchmark::State &state)
{
    const FitRequest fitRequest = request(statisticsOf(state));
    const std::atomic<bool> never = false;
    FitResult result;
    for (auto _ : state) {
        result = fitImpurities(fitRequest, never);
        benchmark::DoNotOptimize(result.parameters.data());
    }
    // Every fit of the same request takes the same path.
    state.counters["evaluations"] = double(result.modelEvaluations);
    state.counters["fit_iterations"] = double(result.iterations);
    state.counters["per_evaluation"] = benchmark::Counter(
        double(result.modelEvaluations),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_ModelEvaluation(benchmark::State &state)
{
    const SolverInputs inputs = solverInputs(truth(statisticsOf(state)));
    const std::vector<double> temperatures = measuredTemperatures();
    for (auto _ : state) {
        const CarrierSolver solver(inputs);
        double sum = 0;
        for (const double T : temperatures)
            sum += solver.solveAt(T).Ef;
        benchmark::DoNotOptimize(sum);
    }
}

void BM_FitExample(benchmark::State &state)
{
    const DataFileSettings settings = readDataFile(QUORVANE_EXAMPLES_DIR "/si_default.txt");
    const Measurement measured
        = std::get<Measurement>(readMeasurementFile(QUORVANE_EXAMPLES_DIR "/si_hall.csv"));
    const std::atomic<bool> never = false;
    FitResult result;
    for (auto _ : state) {
        const FitRequest fitRequest
            = std::get<FitRequest>(prepareFit(settings, measured,
                                              {{FitParameterKind::DonorDensity, 0},
                                               {FitParameterKind::DonorEnergy, 0},
                                               {FitParameterKind::AcceptorDensity, 0}}));
        result = fitImpurities(fitRequest, never);
        benchmark::DoNotOptimize(result.parameters.data());
    }
    state.counters["evaluations"] = double(result.modelEvaluations);
}
BENCHMARK(BM_FitExample)->Unit(benchmark::kMillisecond);

// Argument 0: Boltzmann, 1: Fermi-Dirac.
BENCHMARK(BM_Fit)->ArgName("fermi_dirac")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ModelEvaluation)
    ->ArgName("fermi_dirac")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond);

// Timing a fit that fails or ends elsewhere is worth nothing: it must converge near the truth.
bool fitFindsTruth(Statistics statistics)
{
    const FitResult result = fitImpurities(request(statistics), std::atomic<bool>(false));
    const double expected[] = {2e16, 45, 3e15};
    bool near = result.converged && result.parameters.size() == 3;
    for (std::size_t i = 0; near && i < 3; ++i)
        near = std::fabs(result.parameters[i].value / expected[i] - 1) < 0.1;
    if (!near)
        std::cerr << "The fit does not find the truth: " << result.reason << '\n';
    return near;
}

} // namespace

int main(int argc, char **argv)
{
    if (!fitFindsTruth(Statistics::Boltzmann) || !fitFindsTruth(Statistics::FermiDirac))
        return EXIT_FAILURE;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return EXIT_SUCCESS;
}
