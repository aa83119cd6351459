// SPDX-License-Identifier: GPL-3.0-or-later
// Switching the chart view of a large result, and redrawing the carrier chart with it, as lines
// and as circles. A view change only flips activity flags or hands the series their source, and
// a redraw reads the points in view or each pixel column's extremes, so neither cost should
// grow with the number of points.

#include "gui/main_window.h"
#include "window_benchmark.h"

#include <QApplication>
#include <QCheckBox>
#include <QRadioButton>
#include <QTabWidget>

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

using namespace quorvane;

namespace {

MainWindow *form = nullptr;

// Fills the eight line series (their point twins share the points) with `rowCount`
// results of a smooth, realistic shape, as a sweep from 1 K in 0.001 K steps would.
void fillResults(MainWindow &window, int rowCount)
{
    std::vector<quorvane::ResultRow> rows;
    rows.reserve(size_t(rowCount));
    for (int row = 0; row < rowCount; ++row) {
        const double t = 1.0 + 0.001 * row;
        const double n = 1e16 * std::exp(-50.0 / t);
        const double p = 1e10 * std::exp(-500.0 / t);
        const double ef = 1.1 - 1e-4 * t;
        const double eg = 1.17 - 4.73e-4 * t * t / (t + 636);
        rows.push_back({t, n, p, ef, eg});
    }
    window.resultsPanel().beginResults(false, '.');
    window.resultsPanel().appendResults(rows);
}

void switchTemperatureAxis(benchmark::State &state)
{
    QRadioButton *linearAxis
        = bench::namedControl<QRadioButton>(*form, QStringLiteral("Temperature Linear"));
    QRadioButton *inverseAxis
        = bench::namedControl<QRadioButton>(*form, QStringLiteral("Temperature Inverse"));
    bool linear = false;
    for (auto _ : state) {
        linear = !linear;
        (linear ? linearAxis : inverseAxis)->click();
        form->chartPanel().carrierChart().redraw();
    }
}

// The redraw with the number of rows in the benchmark's first argument, as lines or, when the
// second is 1, as circles: its cost against the number of points.
void redrawCarrierChart(benchmark::State &state)
{
    const int rowCount = int(state.range(0));
    if (form->resultsPanel().resultModel().resultCount() != rowCount) {
        form->chartPanel().startNewResults();
        fillResults(*form, rowCount);
    }
    const bool circles = state.range(1) == 1;
    bench::namedControl<QCheckBox>(*form, QStringLiteral("Point"))->setChecked(circles);
    bench::namedControl<QCheckBox>(*form, QStringLiteral("Line"))->setChecked(!circles);
    for (auto _ : state)
        form->chartPanel().carrierChart().redraw();
    state.counters["points"] = rowCount;
}

BENCHMARK(switchTemperatureAxis)->Unit(benchmark::kMillisecond);
BENCHMARK(redrawCarrierChart)
    ->ArgsProduct({{100'000, 1'000'000, 10'000'000}, {0, 1}})
    ->ArgNames({"rows", "circles"})
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    quorvane::bench::useOffscreenPlatformUnlessChosen();
    QApplication application(argc, argv);
    MainWindow window;
    window.resize(653, 490);
    window.show();
    // The figures page in view, so that the charts are laid out and drawn at their size.
    bench::namedControl<QTabWidget>(window, QStringLiteral("Pages"))->setCurrentIndex(1);
    fillResults(window, 1'000'000);
    form = &window;

    return quorvane::bench::runRegisteredBenchmarks(argc, argv);
}
