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
        window.inverseElectronLine->AddXY(1000 / t, n);
        window.inverseHoleLine->AddXY(1000 / t, p);
        window.linearElectronLine->AddXY(t, n);
        window.linearHoleLine->AddXY(t, p);
        window.linearFermiLine->AddXY(t, ef);
        window.inverseFermiLine->AddXY(1000 / t, ef);
        window.linearBandgapLine->AddXY(t, eg);
        window.inverseBandgapLine->AddXY(1000 / t, eg);
        rows.push_back({t, n, p, ef, eg});
    }
    window.resultsPanel().beginResults(false, '.');
    window.resultsPanel().appendResults(rows);
}

void switchTemperatureAxis(benchmark::State &state)
{
    bool linear = false;
    for (auto _ : state) {
        linear = !linear;
        (linear ? form->linearTemperatureRadio : form->inverseTemperatureRadio)->setChecked(true);
        form->carrierChart->Repaint();
    }
}

void redrawCarrierChart(benchmark::State &state)
{
    for (auto _ : state)
        form->carrierChart->Repaint();
}

BENCHMARK(switchTemperatureAxis)->Unit(benchmark::kMillisecond);
BENCHMARK(redrawCarrierChart)->Unit(benchmark::kMillisecond);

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
