// SPDX-License-Identifier: GPL-3.0-or-later
// A doping sweep as quorvane-batch runs it: silicon at 300 K with one donor and one acceptor,
// the donor's density swept over six decades at 100 points per decade (601 points), in
// Boltzmann and in Fermi-Dirac statistics. BM_DopingSweepPrepare is the checks, the
// point count and where the conduction type changes; BM_DopingSweep the points solved on every core
// with their six texts made, as the batch tool writes them; BM_DopingSweep_OneThread the same on
// one thread. BM_DopingSweep_Rows: the Boltzmann sweep prepared and solved into rows of numbers,
// as a script's is (bench/bench_python.py sets the Python module's time beside it).

#include "core/doping_sweep.h"

#include <benchmark/benchmark.h>

#include "testing/settings_builder.h"
#include <algorithm>
#include <atomic>
#include <cstdlib>

#include <iostream>
#include <vector>

using namespace quorvane;
using quorvane::test::defultSettings;

namespace {

// The example's silicon with a 45 meV donor and acceptor; its temperatures are not used.
DataFileSettings siliconWithDonorAndAcceptor(Statistics statistics)
{
    DataFileSettings settings = defultSettings("1");
    settings.donors = {{"P", "45", "1E16"}};
    settings.acceptors = {{"B", "45", "1E15"}};
    settings.models.statistics = statistics;
    return settings;
}

DopingSweepTexts sixDecadesOfDonor()
{
    DopingSweepTexts texts;
    texts.kind = ImpurityKind::Donor;
    texts.index = 0;
    texts.from = "1e14";
    texts.to = "1e20";
    texts.perDecade = "100";
    texts.temperature = "300";
    return texts;
}

Statistics statisticsOf(const benchmark::State &state)
{
    return state.range(0) == 0 ? Statistics::Boltzmann : Statistics::FermiDirac;
}

DopingSweepRequest prepared(Statistics statistics)
{
    return std::get<DopingSweepRequest>(
        prepareDopingSweep(siliconWithDonorAndAcceptor(statistics), sixDecadesOfDonor()));
}

// Every point's density text and row texts, as the batch tool makes them; their total length,
// so nothing is optimized away.
std::size_t sweepWithTexts(const DopingSweepRequest &request, unsigned threads)
{
    std::size_t characters = 0;
    const std::atomic<bool> never = false;
    sweepDoping(
        request,
        [&](std::size_t firstPoint, std::span<const ResultRow> rows) {
            for (std::size_t i = 0; i < rows.size(); ++i) {
                characters += dopingDensityText(request, firstPoint + i).size();
                for (const std::string &text : dopingRowTexts(request, firstPoint + i, rows[i]))
                    characters += text.size();
            }
            return true;
        },
        never, 4096, threads);
    return characters;
}

void BM_DopingSweepPrepare(benchmark::State &state)
{
    const Statistics statistics = statisticsOf(state);
    std::size_t points = 0;
    for (auto _ : state) {
        const DopingSweepRequest request = prepared(statistics);
        points = request.pointCount;
        benchmark::DoNotOptimize(request.intrinsicEnd);
    }
    state.counters["points"] = double(points);
}

void sweep(benchmark::State &state, unsigned threads)
{
    const DopingSweepRequest request = prepared(statisticsOf(state));
    for (auto _ : state)
        benchmark::DoNotOptimize(sweepWithTexts(request, threads));
    state.counters["points"] = double(request.pointCount);
    state.counters["per_point"] = benchmark::Counter(double(request.pointCount),
                                                     benchmark::Counter::kIsIterationInvariantRate
                                                         | benchmark::Counter::kInvert);
}

void BM_DopingSweep(benchmark::State &state)
{
    sweep(state, 0);
}

void BM_DopingSweep_OneThread(benchmark::State &state)
{
    sweep(state, 1);
}

void BM_DopingSweep_Rows(benchmark::State &state)
{
    const DataFileSettings settings = siliconWithDonorAndAcceptor(Statistics::Boltzmann);
    const std::atomic<bool> never = false;
    std::size_t points = 0;
    for (auto _ : state) {
        const DopingSweepRequest request
            = std::get<DopingSweepRequest>(prepareDopingSweep(settings, sixDecadesOfDonor()));
        std::vector<ResultRow> rows(request.pointCount);
        sweepDoping(
            request,
            [&](std::size_t firstPoint, std::span<const ResultRow> block) {
                std::copy(block.begin(), block.end(), rows.begin() + std::ptrdiff_t(firstPoint));
                return true;
            },
            never);
        points = rows.size();
        benchmark::DoNotOptimize(rows.data());
    }
    state.counters["points"] = double(points);
}
BENCHMARK(BM_DopingSweep_Rows)->Unit(benchmark::kMicrosecond)->UseRealTime();

// Argument 0: Boltzmann, 1: Fermi-Dirac.
BENCHMARK(BM_DopingSweepPrepare)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DopingSweep)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_DopingSweep_OneThread)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    // Timing a sweep of the wrong length is worth nothing.
    if (prepared(Statistics::Boltzmann).pointCount != 601) {
        std::cerr << "Six decades at 100 points per decade are not 601 densities\n";
        return EXIT_FAILURE;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return EXIT_SUCCESS;
}
