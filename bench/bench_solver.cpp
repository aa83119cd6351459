// SPDX-License-Identifier: GPL-3.0-or-later
// The solver per temperature, with 1+1 and 50+50 levels, three ways: every bisection pass
// made (BM_SolveAt_AllPasses), stopping at the fixed point (BM_SolveAt_FixedPointExit) and
// skipping the passes decided beforehand as solveAt does (BM_SolveAt); each reports its
// charge-balance and level evaluations per temperature. Beside them the same rows in
// Fermi-Dirac statistics (BM_SolveAt_FermiDirac), which should cost at most three times
// BM_SolveAt. And a headless sweep against the plain way of computing it: one thread, every
// bisection pass made. BM_Sweep1M_Rows: the "defult" example stretched to 1,000,000
// temperatures, checked, counted and solved into rows of numbers as a script's sweep is
// (bench/bench_python.py sets the Python module's time beside it). And the same solver and
// sweep with all four published silicon models (BM_SolveAt_Published, BM_Sweep100k_Published),
// which should cost at most 1.3 times the designed.

#include "core/carrier_solver.h"
#include "core/input_checks.h"
#include "core/result_table.h"
#include "core/solved_rows.h"
#include "core/temperature_steps.h"
#include "testing/whole_sweep.h"

#include <benchmark/benchmark.h>

#include "testing/settings_builder.h"
#include "testing/solver_inputs.h"
#include <atomic>
#include <memory>
#include <variant>

#include <cstdlib>
#include <cstring>
#include <iostream>

using namespace quorvane;
using namespace quorvane::test;

namespace {

SolverInputs siliconWithLevels(int donors, int acceptors)
{
    SolverInputs inputs = siliconInputs();
    for (int i = 0; i < donors; ++i)
        inputs.donors.push_back({39.0 + i, 1e16 / (i + 1)});
    for (int i = 0; i < acceptors; ++i)
        inputs.acceptors.push_back({45.0 + i, 1e10 * (i + 1)});
    return inputs;
}

// The same levels as phosphorus and boron, with every published model chosen.
SolverInputs siliconPublished(int donors, int acceptors)
{
    SolverInputs inputs = siliconWithLevels(donors, acceptors);
    inputs.models = {.densityOfStates = DensityOfStatesModel::Couderc2014,
                     .bandGap = BandGapModel::Passler2002,
                     .ionization = IonizationModel::Altermatt2006,
                     .narrowing = NarrowingModel::Klaassen1992};
    for (DopantLevel &level : inputs.donors)
        level.species = DopantSpecies::Phosphorus;
    for (DopantLevel &level : inputs.acceptors)
        level.species = DopantSpecies::Boron;
    return inputs;
}

// The temperature walk of the per-temperature benchmarks: 10 K to 1000 K and round again.
double nextTemperature(double T)
{
    return T < 1000 ? T + 0.37 : 10;
}

// Time per temperature, and per temperature the charge-balance evaluations (each one of every
// level) and the level evaluations (the same times the level count).
void solverPerTemperature(benchmark::State &state, CarrierSolver::Bisection bisection,
                          Statistics statistics = Statistics::Boltzmann, bool published = false)
{
    const int levels = static_cast<int>(state.range(0));
    SolverInputs inputs
        = published ? siliconPublished(levels, levels) : siliconWithLevels(levels, levels);
    inputs.models.statistics = statistics;
    const CarrierSolver solver(inputs);
    double T = 10;
    long long evaluations = 0;
    for (auto _ : state) {
        int count = 0;
        const ResultRow row = solver.solveAt(T, bisection, &count);
        benchmark::DoNotOptimize(row);
        evaluations += count;
        T = nextTemperature(T);
    }
    const double perTemperature
        = static_cast<double>(evaluations) / static_cast<double>(state.iterations());
    state.counters["evaluations_per_T"] = perTemperature;
    state.counters["level_evaluations_per_T"] = perTemperature * 2 * levels;
}

void BM_SolveAt_AllPasses(benchmark::State &state)
{
    solverPerTemperature(state, CarrierSolver::Bisection::AllPasses);
}
void BM_SolveAt_FixedPointExit(benchmark::State &state)
{
    solverPerTemperature(state, CarrierSolver::Bisection::StopAtFixedPoint);
}
// solveAt as the sweeps call it: decided passes skipped.
void BM_SolveAt(benchmark::State &state)
{
    solverPerTemperature(state, CarrierSolver::Bisection::SkipDecidedPasses);
}
// The same rows in Fermi-Dirac statistics, which has no bisection.
void BM_SolveAt_FermiDirac(benchmark::State &state)
{
    solverPerTemperature(state, CarrierSolver::Bisection::SkipDecidedPasses,
                         Statistics::FermiDirac);
}
// solveAt with every published model.
void BM_SolveAt_Published(benchmark::State &state)
{
    solverPerTemperature(state, CarrierSolver::Bisection::SkipDecidedPasses, Statistics::Boltzmann,
                         true);
}
BENCHMARK(BM_SolveAt_AllPasses)->Arg(1)->Arg(50);
BENCHMARK(BM_SolveAt_Published)->Arg(1)->Arg(50);
BENCHMARK(BM_SolveAt_FixedPointExit)->Arg(1)->Arg(50);
BENCHMARK(BM_SolveAt)->Arg(1)->Arg(50);
BENCHMARK(BM_SolveAt_FermiDirac)->Arg(1)->Arg(50);

// The "defult" example stretched to 100,000 temperatures, rows formatted as the table shows them.
const SweepRange HundredThousandSteps {10, 1000, 0.0099};

std::vector<ResultTexts> plainSweep(const CarrierSolver &solver, const std::vector<double> &temps)
{
    std::vector<ResultTexts> texts;
    texts.reserve(temps.size());
    for (double T : temps)
        texts.push_back(
            formatResultRow(solver.solveAt(T, CarrierSolver::Bisection::AllPasses), false));
    return texts;
}

std::vector<ResultTexts> fastSweep(const CarrierSolver &solver, const std::vector<double> &temps)
{
    const std::vector<ResultRow> rows = solveTemperatures(solver, temps);
    std::vector<ResultTexts> texts;
    texts.reserve(rows.size());
    for (const ResultRow &row : rows)
        texts.push_back(formatResultRow(row, false));
    return texts;
}

void BM_Sweep100k_Plain(benchmark::State &state)
{
    const CarrierSolver solver(siliconWithLevels(1, 1));
    const std::vector<double> temps = sweepTemperatures(HundredThousandSteps);
    for (auto _ : state)
        benchmark::DoNotOptimize(plainSweep(solver, temps));
    state.counters["rows"] = static_cast<double>(temps.size());
}

void BM_Sweep100k(benchmark::State &state)
{
    const CarrierSolver solver(siliconWithLevels(1, 1));
    const std::vector<double> temps = sweepTemperatures(HundredThousandSteps);
    for (auto _ : state)
        benchmark::DoNotOptimize(fastSweep(solver, temps));
    state.counters["rows"] = static_cast<double>(temps.size());
}
void BM_Sweep100k_Published(benchmark::State &state)
{
    const CarrierSolver solver(siliconPublished(1, 1));
    const std::vector<double> temps = sweepTemperatures(HundredThousandSteps);
    for (auto _ : state)
        benchmark::DoNotOptimize(fastSweep(solver, temps));
    state.counters["rows"] = static_cast<double>(temps.size());
}
// The rows' storage is new each time and left unwritten until solved, as numpy.empty leaves a
// script's.
void BM_Sweep1M_Rows(benchmark::State &state)
{
    const DataFileSettings settings = defultSettings("0.00099");
    const std::atomic<bool> never = false;
    std::size_t rowCount = 0;
    for (auto _ : state) {
        const RunRequest request = std::get<RunRequest>(prepareRun(settings));
        rowCount = countSweepTemperatures(request.range, MaximumSweepSteps);
        const auto storage = std::make_unique_for_overwrite<double[]>(rowCount * 5);
        const std::span rows(reinterpret_cast<ResultRow *>(storage.get()), rowCount);
        const SolvedSweep solved
            = solveSweepRows(CarrierSolver(request.solver), request.range, rows, never);
        benchmark::DoNotOptimize(solved.outsideBoltzmannValidity.data());
    }
    state.counters["rows"] = static_cast<double>(rowCount);
}

BENCHMARK(BM_Sweep100k_Plain)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Sweep100k_Published)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Sweep1M_Rows)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Sweep100k)->Unit(benchmark::kMillisecond)->UseRealTime();

// A shortcut is worth nothing unless it gives the same bits: check the benchmarks' own
// temperature walk once before timing.
bool solverWaysAgree()
{
    const auto same = [](const ResultRow &a, const ResultRow &b) {
        return std::memcmp(&a, &b, sizeof a) == 0;
    };
    for (int levels : {1, 50}) {
        const CarrierSolver solver(siliconWithLevels(levels, levels));
        for (double T = 10; T < 1000; T = nextTemperature(T)) {
            const ResultRow reference = solver.solveAt(T, CarrierSolver::Bisection::AllPasses);
            if (!same(solver.solveAt(T, CarrierSolver::Bisection::StopAtFixedPoint), reference)
                || !same(solver.solveAt(T), reference))
                return false;
        }
    }
    return true;
}

// The speed-up is worth nothing if the texts differ: compare them once before timing.
bool sweepsAgree()
{
    const CarrierSolver solver(siliconWithLevels(1, 1));
    const std::vector<double> temps = sweepTemperatures(HundredThousandSteps);
    return plainSweep(solver, temps) == fastSweep(solver, temps);
}

} // namespace

int main(int argc, char **argv)
{
    if (!solverWaysAgree()) {
        std::cerr << "A shortcut of the bisection gives other bits than all its passes\n";
        return EXIT_FAILURE;
    }
    if (!sweepsAgree()) {
        std::cerr << "The fast sweep's texts differ from the plain sweep's\n";
        return EXIT_FAILURE;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return EXIT_SUCCESS;
}
