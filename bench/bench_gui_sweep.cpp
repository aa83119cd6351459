// SPDX-License-Identifier: GPL-3.0-or-later
// The "defult" example swept in one window (offscreen, shown, with the charts' page in view)
// against the same sweep without the window, several times in one process as a user runs it in
// one session: 1,000,000 temperatures three times in a row, then 100,000, then 1,000,000 again.
// A run must be as fast as the first whatever ran before it, so the runs are registered in this
// order and each one is named with its place in it ("run:3/1M"); run them all together. A last
// run of 1,000,000 sweeps the example with 1e20 cm^-3 antimony instead, outside Boltzmann
// validity over most of its range, with "Bands and levels" ticked and the Fermi-level chart in
// view: the window shades the invalid temperatures as rows land and draws the band diagram.
// Then the largest sweep the program accepts, 9,999,991 temperatures ("10M"), once, and
// 1,000,000 after it: its Run gives the ten million rows back.
//
// Then doping sweeps on the doping page: the example's donor over a hundred decades at 1,000
// points per decade (100,001 points) with the n, p chart in view, and over six decades at 100
// per decade (601 points) in Fermi-Dirac statistics with 1,500 donors and 1,500 acceptors and
// the Ef chart in view, where every level is a labelled line.
//
// Reported per run: the window's time from Run to "Complete", the batch time and their ratio
// (gui_per_batch), the longest the GUI thread went without serving a 5 ms timer
// (longest_gui_gap_ms; on a busy machine this includes waiting for a core), the most processor
// time the GUI thread spent between two of those ticks (longest_gui_busy_ms: the stall the
// window causes itself), the time the charts spent redrawing, fitting their axes included, and
// its share of the run (drawing_ms, drawing_share), the run's own peak resident memory
// (peak_rss_mb: the peak is reset before each run), that peak above the window's own memory
// before the first run, per row of the run (peak_bytes_per_row), and the resident memory once
// the run is over (rss_after_mb).

#include "core/data_file_run.h"
#include "gui/doping/doping_result_model.h"
#include "gui/main_window.h"
#include "gui/settings/impurity_panel.h"
#include "gui/settings/material_panel.h"
#include "gui/toolkit/charting/chart.h"
#include "testing/settings_builder.h"
#include "window_benchmark.h"

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QSettings>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>

#include <qcustomplot.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <time.h>

using namespace quorvane;
using quorvane::test::defultSettings;

namespace {

MainWindow *window = nullptr;
// The window's resident memory with the example's short run shown, before the first run (MB).
double startMegabytes = 0;

// The same sweep through the quorvane-batch program itself, reading and writing its files.
double batchMilliseconds(const DataFileSettings &settings, const QStringList &options = {})
{
    QTemporaryDir directory;
    const QString input = directory.filePath(QStringLiteral("input.txt"));
    const QString output = directory.filePath(QStringLiteral("output.txt"));
    DataFileContent content;
    content.settings = settings;
    const std::string bytes = encodeDataFileHead(content) + encodeDataFilePadding(0);
    QFile file(input);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes.data(), qint64(bytes.size())) < 0)
        return -1;
    file.close();

    QElapsedTimer timer;
    timer.start();
    QProcess batch;
    batch.start(QStringLiteral(QUORVANE_BATCH),
                options + QStringList {QStringLiteral("-o"), output, input});
    if (!batch.waitForFinished(-1) || batch.exitCode() != 0)
        return -1;
    return double(timer.nsecsElapsed()) / 1e6;
}

// A field of /proc/self/status in MB ("VmHWM", "VmRSS"); -1 when it cannot be read.
double statusMegabytes(const std::string &field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(field + ':', 0) == 0)
            return std::stod(line.substr(field.size() + 1)) / 1024.0; // in kB
    }
    return -1;
}

// Starts a new peak of resident memory, so that each run reports its own (Linux 4.0 on).
bool resetPeakResidentMemory()
{
    std::ofstream clearRefs("/proc/self/clear_refs");
    clearRefs << "5";
    clearRefs.flush();
    return bool(clearRefs);
}

// The processor time the calling thread has had.
qint64 threadCpuNanoseconds()
{
    timespec time {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &time);
    return qint64(time.tv_sec) * 1'000'000'000 + time.tv_nsec;
}

double peakResidentMegabytes()
{
    const double peak = statusMegabytes("VmHWM");
    if (peak >= 0)
        return peak;
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}

// Serves the window until the run started ends, the last redraw its end queued included; the
// milliseconds since `wall` started.
double millisecondsUntilIdle(const QElapsedTimer &wall)
{
    while (window->runController()->state() != RunState::Idle)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    QCoreApplication::processEvents();
    return double(wall.nsecsElapsed()) / 1e6;
}

// The longest the GUI thread went without serving a 5 ms timer, and the most processor time it
// spent between two of those ticks, from start() on.
class GuiThreadWatch
{
public:
    GuiThreadWatch()
    {
        m_ticker.setInterval(5);
        QObject::connect(&m_ticker, &QTimer::timeout, [this] {
            m_longestGapNs = std::max(m_longestGapNs, m_sinceTick.nsecsElapsed());
            m_sinceTick.restart();
            const qint64 busy = threadCpuNanoseconds();
            m_longestBusyNs = std::max(m_longestBusyNs, busy - m_busyAtTick);
            m_busyAtTick = busy;
        });
    }

    void start()
    {
        m_sinceTick.start();
        m_busyAtTick = threadCpuNanoseconds();
        m_ticker.start();
    }
    void stop() { m_ticker.stop(); }

    void report(benchmark::State &state) const
    {
        state.counters["longest_gui_gap_ms"] = double(m_longestGapNs) / 1e6;
        state.counters["longest_gui_busy_ms"] = double(m_longestBusyNs) / 1e6;
    }

private:
    QTimer m_ticker;
    QElapsedTimer m_sinceTick;
    qint64 m_busyAtTick = 0;
    qint64 m_longestGapNs = 0;
    qint64 m_longestBusyNs = 0;
};

// The example's antimony at a density where Boltzmann statistics fails over most of the sweep.
constexpr char degenerateDonorDensity[] = "1E20";

void BM_GuiSweep(benchmark::State &state, const std::string &stepT, int runIndex, bool degenerate)
{
    DataFileSettings settings = defultSettings(stepT);
    if (degenerate)
        settings.donors.front().density = degenerateDonorDensity;
    window->donorPanel().setLevels(settings.donors);
    // The Fermi-level chart in view for that run, where the band diagram is drawn.
    bench::namedControl<QTabWidget>(*window, QStringLiteral("Figures"))
        ->setCurrentIndex(degenerate ? 1 : 0);
    bench::namedControl<QCheckBox>(*window, QStringLiteral("Bands and levels"))
        ->setChecked(degenerate);
    for (auto _ : state) {
        MaterialPanel &material = window->materialPanel();
        DataFileSettings texts = material.inputs();
        texts.stepT = stepT;
        material.setInputs(texts);

        GuiThreadWatch watch;

        // Each repaint as the chart times it, the fitting of its axes to the points included.
        double drawingMs = 0;
        int redraws = 0;
        std::vector<QMetaObject::Connection> drawingClocks;
        for (const Chart *chart : window->findChildren<Chart *>()) {
            drawingClocks.push_back(QObject::connect(
                chart->findChild<QCustomPlot *>(), &QCustomPlot::afterReplot, [&, chart] {
                    drawingMs += chart->lastRedrawMilliseconds();
                    ++redraws;
                }));
        }

        const bool ownPeak = resetPeakResidentMemory();
        QElapsedTimer wall;
        wall.start();
        watch.start();
        window->menuActions().run->trigger();
        const double guiMs = millisecondsUntilIdle(wall);
        watch.stop();
        for (const QMetaObject::Connection &connection : drawingClocks)
            QObject::disconnect(connection);
        state.SetIterationTime(guiMs / 1e3);
        // Before the batch run, whose own buffers would otherwise count here.
        const double peakMb = peakResidentMegabytes();

        const double batchMs = batchMilliseconds(settings);
        state.counters["run"] = runIndex;
        state.counters["rows"] = window->resultsPanel().resultModel().resultCount();
        state.counters["gui_ms"] = guiMs;
        state.counters["batch_ms"] = batchMs;
        state.counters["gui_per_batch"] = guiMs / batchMs;
        watch.report(state);
        state.counters["drawing_ms"] = drawingMs;
        state.counters["drawing_share"] = drawingMs / guiMs;
        state.counters["redraws"] = redraws;
        state.counters["peak_rss_mb"] = peakMb;
        state.counters["peak_is_own"] = ownPeak ? 1 : 0;
        const double rows = window->resultsPanel().resultModel().resultCount();
        state.counters["peak_bytes_per_row"] = (peakMb - startMegabytes) * 1024 * 1024 / rows;
        state.counters["rss_after_mb"] = statusMegabytes("VmRSS");
    }
}

// A doping sweep on the doping page, as the batch tool runs it with --sweep.
struct DopingRun
{
    DataFileSettings settings;
    const char *from;
    const char *to;
    const char *perDecade;
    // The doping page's view in sight while it runs: 0 the n, p chart, 1 the Ef chart.
    int view = 0;
};

// `count` levels of one kind named "<prefix>1", "<prefix>2", ..., their ionization energies
// spread evenly over 10 to 300 meV.
std::vector<ImpurityLevel> manyLevels(const char *prefix, int count)
{
    std::vector<ImpurityLevel> levels;
    for (int index = 0; index < count; ++index) {
        const double energy = 10 + 290.0 * index / std::max(count - 1, 1);
        levels.push_back({prefix + std::to_string(index + 1), std::to_string(energy), "1E12"});
    }
    return levels;
}

DopingRun hundredDecadesOfDonor()
{
    return {defultSettings("1"), "1", "1E100", "1000", 0};
}

DopingRun threeThousandFermiDiracLevels()
{
    DataFileSettings settings = defultSettings("1");
    settings.donors = manyLevels("D", 1500);
    settings.acceptors = manyLevels("A", 1500);
    settings.models.statistics = Statistics::FermiDirac;
    return {settings, "1E14", "1E20", "100", 1};
}

// The window's material settings as they are, with the model options `models`.
void chooseModels(const ModelOptions &models)
{
    DataFileSettings inputs = window->materialPanel().inputs();
    inputs.models = models;
    window->materialPanel().setInputs(inputs);
}

void BM_GuiDopingSweep(benchmark::State &state, const DopingRun &run)
{
    window->donorPanel().setLevels(run.settings.donors);
    window->acceptorPanel().setLevels(run.settings.acceptors);
    chooseModels(run.settings.models);
    auto *pages = bench::namedControl<QTabWidget>(*window, QStringLiteral("Pages"));
    pages->setCurrentWidget(&window->dopingPage());
    bench::namedControl<QTabWidget>(*window, QStringLiteral("Doping views"))
        ->setCurrentIndex(run.view);
    bench::namedControl<QLineEdit>(*window, QStringLiteral("From density"))->setText(run.from);
    bench::namedControl<QLineEdit>(*window, QStringLiteral("To density"))->setText(run.to);
    bench::namedControl<QLineEdit>(*window, QStringLiteral("Points per decade"))
        ->setText(run.perDecade);
    bench::namedControl<QLineEdit>(*window, QStringLiteral("Doping sweep temperature"))
        ->setText("300");
    auto *runButton = bench::namedControl<QPushButton>(*window, QStringLiteral("Run doping sweep"));
    const QString sweep = QStringLiteral("Nd1=%1:%2:%3").arg(run.from, run.to, run.perDecade);
    for (auto _ : state) {
        GuiThreadWatch watch;
        QElapsedTimer wall;
        wall.start();
        watch.start();
        runButton->click();
        const double guiMs = millisecondsUntilIdle(wall);
        watch.stop();
        state.SetIterationTime(guiMs / 1000);
        const double batchMs
            = batchMilliseconds(run.settings,
                                {QStringLiteral("--sweep"), sweep, QStringLiteral("--temperature"),
                                 QStringLiteral("300")});
        state.counters["rows"] = window->dopingPage().resultModel().resultCount();
        state.counters["gui_ms"] = guiMs;
        state.counters["batch_ms"] = batchMs;
        state.counters["gui_per_batch"] = guiMs / batchMs;
        watch.report(state);
    }
    chooseModels(ModelOptions {});
    pages->setCurrentIndex(1);
}

// The session's runs, in order: the name says each one's place.
void registerRuns()
{
    struct Run
    {
        const char *rows;
        const char *stepT;
        bool degenerate = false;
    };
    const Run runs[]
        = {{"1M", "0.00099"},       {"1M", "0.00099"}, {"1M", "0.00099"},
           {"100k", "0.0099"},      {"1M", "0.00099"}, {"1M_degenerate", "0.00099", true},
           {"10M", "0.0000990001"}, {"1M", "0.00099"}};
    int index = 0;
    for (const Run &run : runs) {
        ++index;
        const std::string name = "BM_GuiSweep/run:" + std::to_string(index) + '/' + run.rows;
        benchmark::RegisterBenchmark(name.c_str(), BM_GuiSweep, std::string(run.stepT), index,
                                     run.degenerate)
            ->Iterations(1)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::RegisterBenchmark("BM_GuiDopingSweep/100001_points_donor_and_acceptor",
                                 BM_GuiDopingSweep, hundredDecadesOfDonor())
        ->Iterations(3)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_GuiDopingSweep/601_points_3000_fermi_dirac_levels_Ef_view",
                                 BM_GuiDopingSweep, threeThousandFermiDiracLevels())
        ->Iterations(2)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
}

} // namespace

int main(int argc, char **argv)
{
    quorvane::bench::useOffscreenPlatformUnlessChosen();
    // The window remembers "Bands and levels": here, not in the user's settings.
    QTemporaryDir settingsFolder;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsFolder.path());
    QApplication application(argc, argv);
    MainWindow form;
    window = &form;
    form.show();
    // The charts in view, as a user watching the sweep has them: they redraw as rows arrive.
    bench::namedControl<QTabWidget>(form, QStringLiteral("Pages"))->setCurrentIndex(1);
    form.menuActions()
        .defaultSetting->trigger(); // the example's inputs; its own short run comes first
    while (form.runController()->state() != RunState::Idle)
        QCoreApplication::processEvents();
    startMegabytes = statusMegabytes("VmRSS");
    registerRuns();
    return quorvane::bench::runRegisteredBenchmarks(argc, argv);
}
