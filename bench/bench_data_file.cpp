// Save As > Data with a result table of a million rows: the rows are read from the table, no text
// object per cell is kept, and the lines go to the file a block at a time. Then ten million rows:
// the save runs on its own thread, and the window must stay served meanwhile. Reported: the
// save's time from the command to the window taking its end (save_ms), the longest the GUI
// thread went without serving a 5 ms timer (longest_gui_gap_ms; on a busy machine this includes
// waiting for a core) and the most processor time the GUI thread spent between two of those
// ticks (longest_gui_busy_ms: the stall the save causes itself).

#include "gui/main_window.h"
#include "gui/toolkit/dialogs.h"
#include "window_benchmark.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include <sys/resource.h>
#include <time.h>

namespace {

MainWindow *form = nullptr;
QString savedFileName;

// Every save asks for the same name and the "Same file name" warning is answered at once.
class SameNameDialogs : public quorvane::Dialogs
{
public:
    void messageBox(const QString &, const QString &) override { }
    QString saveFileName(const QString &, const QString &) override { return savedFileName; }
};

// A million result rows with texts as wide as the sweep writes.
void fillResultTable(MainWindow &window, int rowCount)
{
    std::vector<quorvane::ResultRow> rows;
    rows.reserve(size_t(rowCount));
    for (int row = 1; row <= rowCount; ++row)
        rows.push_back({1.0 + 0.001 * row, 1.23456789e16, 5e-300, 1.16, 1.16999858});
    window.resultsPanel().beginResults(false, '.');
    window.resultsPanel().appendResults(rows);
    window.resultsPanel().setConductionTexts({"electron", "hole", "n-type"});
}

double peakResidentMegabytes()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}

// The processor time the calling thread has had.
qint64 threadCpuNanoseconds()
{
    timespec time {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &time);
    return qint64(time.tv_sec) * 1'000'000'000 + time.tv_nsec;
}

// Save As > Data as the user picks it, and the event loop served until the window has taken
// the save's end.
void saveAndWait()
{
    form->menuActions().saveData->trigger();
    while (form->runController()->saving())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

// The peak the saves add to that of the filled table: what the save itself holds at once.
void saveMillionRowTable(benchmark::State &state)
{
    const double peakBefore = peakResidentMegabytes();
    for (auto _ : state)
        saveAndWait();
    state.counters["table_peak_mb"] = peakBefore;
    state.counters["save_extra_peak_mb"] = peakResidentMegabytes() - peakBefore;
}

BENCHMARK(saveMillionRowTable)->Unit(benchmark::kMillisecond)->Iterations(3);

void saveTenMillionRowTable(benchmark::State &state)
{
    fillResultTable(*form, 10'000'000);
    for (auto _ : state) {
        qint64 longestGapNs = 0;
        qint64 longestBusyNs = 0;
        QElapsedTimer sinceTick;
        qint64 busyAtTick = 0;
        QTimer ticker;
        ticker.setInterval(5);
        QObject::connect(&ticker, &QTimer::timeout, [&] {
            longestGapNs = std::max(longestGapNs, sinceTick.nsecsElapsed());
            sinceTick.restart();
            const qint64 busy = threadCpuNanoseconds();
            longestBusyNs = std::max(longestBusyNs, busy - busyAtTick);
            busyAtTick = busy;
        });
        QElapsedTimer wall;
        wall.start();
        sinceTick.start();
        busyAtTick = threadCpuNanoseconds();
        ticker.start();
        saveAndWait();
        const double saveMs = double(wall.nsecsElapsed()) / 1e6;
        ticker.stop();
        // The stretch from the last tick to the end of the save counts too.
        longestGapNs = std::max(longestGapNs, sinceTick.nsecsElapsed());
        longestBusyNs = std::max(longestBusyNs, threadCpuNanoseconds() - busyAtTick);
        state.SetIterationTime(saveMs / 1e3);
        state.counters["rows"] = form->resultsPanel().resultModel().resultCount();
        state.counters["save_ms"] = saveMs;
        state.counters["longest_gui_gap_ms"] = double(longestGapNs) / 1e6;
        state.counters["longest_gui_busy_ms"] = double(longestBusyNs) / 1e6;
    }
}

BENCHMARK(saveTenMillionRowTable)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(2);

} // namespace

int main(int argc, char **argv)
{
    quorvane::bench::useOffscreenPlatformUnlessChosen();
    QApplication application(argc, argv);
    QTemporaryDir folder;
    savedFileName = folder.filePath(QStringLiteral("million.txt"));
    SameNameDialogs dialogs;
    quorvane::Dialogs::install(&dialogs);
    MainWindow window;
    fillResultTable(window, 1'000'000);
    form = &window;

    const int status = quorvane::bench::runRegisteredBenchmarks(argc, argv);
    quorvane::Dialogs::install(nullptr);
    return status;
}
