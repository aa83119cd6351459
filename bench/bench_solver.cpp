// The solver per temperature and a headless sweep, each against the plain way of computing
// it: one thread, every bisection pass made.

#include "core/carrier_solver.h"
#include "core/temperature_sweep.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <iostream>

using namespace quorvane;

namespace {

SolverInputs siliconWithLevels(int donors, int acceptors)
{
    SolverInputs inputs {1.17, 4.73, 636, 6, 0.33, 0.55, {}, {}};
    for (int i = 0; i < donors; ++i)
        inputs.Donors.push_back({39.0 + i, 1e16 / (i + 1)});
    for (int i = 0; i < acceptors; ++i)
        inputs.Acceptors.push_back({45.0 + i, 1e10 * (i + 1)});
    return inputs;
}

void solverPerTemperature(benchmark::State &state, bool allPasses)
{
    const int levels = static_cast<int>(state.range(0));
    const CarrierSolver solver(siliconWithLevels(levels, levels));
    double T = 10;
    for (auto _ : state) {
        const ResultRow row = allPasses ? solver.SolveAtWithAllPasses(T) : solver.SolveAt(T);
        benchmark::DoNotOptimize(row);
        T = T < 1000 ? T + 0.37 : 10;
    }
}

void BM_SolveAt_AllPasses(benchmark::State &state)
{
    solverPerTemperature(state, true);
}
void BM_SolveAt(benchmark::State &state)
{
    solverPerTemperature(state, false);
}
BENCHMARK(BM_SolveAt_AllPasses)->Arg(1)->Arg(50);
BENCHMARK(BM_SolveAt)->Arg(1)->Arg(50);

// The "defult" example stretched to 100,000 temperatures, rows formatted as the table shows them.
const SweepRange HundredThousandSteps {10, 1000, 0.0099};

std::vector<RowTexts> plainSweep(const CarrierSolver &solver, const std::vector<double> &temps)
{
    std::vector<RowTexts> texts;
    texts.reserve(temps.size());
    for (double T : temps)
        texts.push_back(formatResultRow(solver.SolveAtWithAllPasses(T), false));
    return texts;
}

std::vector<RowTexts> fastSweep(const CarrierSolver &solver, const std::vector<double> &temps)
{
    const std::vector<ResultRow> rows = solveTemperatures(solver, temps);
    std::vector<RowTexts> texts;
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
BENCHMARK(BM_Sweep100k_Plain)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Sweep100k)->Unit(benchmark::kMillisecond)->UseRealTime();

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
    if (!sweepsAgree()) {
        std::cerr << "The fast sweep's texts differ from the plain sweep's\n";
        return EXIT_FAILURE;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return EXIT_SUCCESS;
}
