// The "defult" example swept in the window (offscreen) against the same sweep without the
// window, over 100,000 and 1,000,000 temperatures. Reported per run: the window's time from
// Run to "Complete", the batch time and their ratio, the longest the GUI thread went without
// serving a 5 ms timer (responsiveness), and the process's peak resident memory.

#include "core/data_file_run.h"
#include "defult_settings.h"
#include "gui/main_window.h"
#include "gui/settings/material_panel.h"
#include "window_benchmark.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <sys/resource.h>

using namespace quorvane;
using quorvane::bench::defultSettings;

namespace {

// The same sweep through the quorvane-batch program itself, reading and writing its files.
double batchMilliseconds(const DataFileSettings &settings)
{
    QTemporaryDir directory;
    const QString input = directory.filePath(QStringLiteral("input.txt"));
    const QString output = directory.filePath(QStringLiteral("output.txt"));
    DataFileContent content;
    content.settings = settings;
    const std::string bytes = encodeDataFile(composeDataFileLines(content));
    QFile file(input);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes.data(), qint64(bytes.size())) < 0)
        return -1;
    file.close();

    QElapsedTimer timer;
    timer.start();
    QProcess batch;
    batch.start(QStringLiteral(QUORVANE_BATCH), {QStringLiteral("-o"), output, input});
    if (!batch.waitForFinished(-1) || batch.exitCode() != 0)
        return -1;
    return double(timer.nsecsElapsed()) / 1e6;
}

double peakResidentMegabytes()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}

void BM_GuiSweep(benchmark::State &state, const std::string &stepT)
{
    const DataFileSettings settings = defultSettings(stepT);
    for (auto _ : state) {
        MainWindow form;
        form.menuActions()
            .defaultSetting->trigger(); // the example's inputs; its own short run is replaced below
        while (form.runController()->state() != RunState::Idle)
            QCoreApplication::processEvents();
        MaterialPanel &material = form.materialPanel();
        RunInputTexts texts = material.inputTexts();
        texts.stepT = stepT;
        material.setInputTexts(material.materialText(), texts);

        qint64 longestGapNs = 0;
        QElapsedTimer sinceTick;
        QTimer ticker;
        ticker.setInterval(5);
        QObject::connect(&ticker, &QTimer::timeout, [&] {
            longestGapNs = std::max(longestGapNs, sinceTick.nsecsElapsed());
            sinceTick.restart();
        });

        QElapsedTimer wall;
        wall.start();
        sinceTick.start();
        ticker.start();
        form.menuActions().run->trigger();
        while (form.runController()->state() != RunState::Idle)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        const double guiMs = double(wall.nsecsElapsed()) / 1e6;
        ticker.stop();
        state.SetIterationTime(guiMs / 1e3);
        // Before the batch run, whose own buffers would otherwise count here.
        const double peakMb = peakResidentMegabytes();

        const double batchMs = batchMilliseconds(settings);
        state.counters["rows"] = form.resultsPanel().resultModel().resultCount();
        state.counters["gui_ms"] = guiMs;
        state.counters["batch_ms"] = batchMs;
        state.counters["gui_per_batch"] = guiMs / batchMs;
        state.counters["longest_gui_gap_ms"] = double(longestGapNs) / 1e6;
        state.counters["peak_rss_mb"] = peakMb;
    }
}

} // namespace

BENCHMARK_CAPTURE(BM_GuiSweep, 100k, std::string("0.0099"))
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_GuiSweep, 1M, std::string("0.00099"))
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    quorvane::bench::useOffscreenPlatformUnlessChosen();
    QApplication application(argc, argv);
    return quorvane::bench::runRegisteredBenchmarks(argc, argv);
}
