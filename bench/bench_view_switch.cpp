// SPDX-License-Identifier: GPL-3.0-or-later
// Switching the chart view of a large result, and redrawing the carrier chart with it.
// A view change only flips activity flags, so its cost should not grow with the number of
// points beyond the one redraw of the chart in view.

#include "gui/main_window.h"
#include "window_benchmark.h"

#include <QApplication>
#include <QRadioButton>

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

using namespace quorvane;

namespace {

MainWindow *form = nullptr;

// The window's radio button that a screen reader announces as `name`.
QRadioButton *radioButton(const MainWindow &window, const QString &name)
{
    for (QRadioButton *button : window.findChildren<QRadioButton *>()) {
        if (button->accessibleName() == name)
            return button;
    }
    qFatal("No radio button is named \"%s\"", qPrintable(name));
}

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
    window.chartPanel().resultsAppended();
}

void switchTemperatureAxis(benchmark::State &state)
{
    QRadioButton *linearAxis = radioButton(*form, QStringLiteral("Temperature Linear"));
    QRadioButton *inverseAxis = radioButton(*form, QStringLiteral("Temperature Inverse"));
    bool linear = false;
    for (auto _ : state) {
        linear = !linear;
        (linear ? linearAxis : inverseAxis)->click();
        form->chartPanel().carrierChart().Repaint();
    }
}

// The redraw at the size in the benchmark's argument: its cost against the number of points.
void redrawCarrierChart(benchmark::State &state)
{
    const int rowCount = int(state.range(0));
    if (form->resultsPanel().resultModel().resultCount() != rowCount) {
        form->chartPanel().clearSeries();
        fillResults(*form, rowCount);
    }
    for (auto _ : state)
        form->chartPanel().carrierChart().Repaint();
    state.counters["points"] = rowCount;
}

BENCHMARK(switchTemperatureAxis)->Unit(benchmark::kMillisecond);
BENCHMARK(redrawCarrierChart)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    quorvane::bench::useOffscreenPlatformUnlessChosen();
    QApplication application(argc, argv);
    MainWindow window;
    window.resize(653, 490);
    window.show();
    fillResults(window, 1'000'000);
    form = &window;

    return quorvane::bench::runRegisteredBenchmarks(argc, argv);
}
