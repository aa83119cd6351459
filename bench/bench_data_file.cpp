// SPDX-License-Identifier: GPL-3.0-or-later
// Save As > Data with a result table of a million rows: the rows are read from the table, no text
// object per cell is kept, and the lines go to the file a block at a time. Then ten million rows:
// the save runs on its own thread, and the window must stay served meanwhile. Reported: the
// save's time from the command to the window taking its end (save_ms), the longest the GUI
// thread went without serving a 5 ms timer (longest_gui_gap_ms; on a busy machine this includes
// waiting for a core) and the most processor time the GUI thread spent between two of those
// ticks (longest_gui_busy_ms: the stall the save causes itself); idleWindow gives the same two
// for a window doing nothing, the machine's share of them. Last, Ctrl+C of a million of
// those rows, made into text between turns of the event loop: copy_ms and the same two stalls.

#include "gui/main_window.h"
#include "gui/results/result_copy.h"
#include "gui/toolkit/dialogs.h"
#include "window_benchmark.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QStringList>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include <sys/resource.h>
#include <time.h>

using namespace quorvane;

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

// How long the GUI thread goes unserved while something runs: the longest gap between two
// ticks of a 5 ms timer and the most processor time the thread spent between two ticks.
class StallClock
{
public:
    StallClock()
    {
        m_ticker.setInterval(5);
        QObject::connect(&m_ticker, &QTimer::timeout, [this] { tick(); });
        m_sinceTick.start();
        m_busyAtTick = threadCpuNanoseconds();
        m_ticker.start();
    }

    // The stretch from the last tick to the end counts too.
    void stop()
    {
        m_ticker.stop();
        tick();
    }

    void report(benchmark::State &state) const
    {
        state.counters["longest_gui_gap_ms"] = double(m_longestGapNs) / 1e6;
        state.counters["longest_gui_busy_ms"] = double(m_longestBusyNs) / 1e6;
    }

private:
    void tick()
    {
        m_longestGapNs = std::max(m_longestGapNs, m_sinceTick.nsecsElapsed());
        m_sinceTick.restart();
        const qint64 busy = threadCpuNanoseconds();
        m_longestBusyNs = std::max(m_longestBusyNs, busy - m_busyAtTick);
        m_busyAtTick = busy;
    }

    QTimer m_ticker;
    QElapsedTimer m_sinceTick;
    qint64 m_busyAtTick = 0;
    qint64 m_longestGapNs = 0;
    qint64 m_longestBusyNs = 0;
};

// The same stalls of the window doing nothing for five seconds: what the machine's load alone
// causes, to read the figures below against.
void idleWindow(benchmark::State &state)
{
    for (auto _ : state) {
        StallClock stalls;
        QElapsedTimer wall;
        wall.start();
        while (wall.elapsed() < 5000)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        stalls.stop();
        stalls.report(state);
    }
}

BENCHMARK(idleWindow)->Unit(benchmark::kMillisecond)->Iterations(1);

void saveTenMillionRowTable(benchmark::State &state)
{
    fillResultTable(*form, 10'000'000);
    for (auto _ : state) {
        QElapsedTimer wall;
        wall.start();
        StallClock stalls;
        saveAndWait();
        stalls.stop();
        const double saveMs = double(wall.nsecsElapsed()) / 1e6;
        state.SetIterationTime(saveMs / 1e3);
        state.counters["rows"] = form->resultsPanel().resultModel().resultCount();
        state.counters["save_ms"] = saveMs;
        stalls.report(state);
    }
}

BENCHMARK(saveTenMillionRowTable)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(2);

// Ctrl+C of the most rows the clipboard takes, from the ten-million-row table: from the command
// to the clipboard holding the text (copy_ms), and the window's stalls meanwhile.
void copyMillionRows(benchmark::State &state)
{
    QTableView *table = quorvane::bench::namedControl<QTableView>(*form, QStringLiteral("Results"));
    const QAbstractItemModel *model = table->model();
    table->selectionModel()->select(
        QItemSelection(
            model->index(0, 0),
            model->index(int(quorvane::ClipboardRowLimit) - 1, model->columnCount() - 1)),
        QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    QAction *copy = nullptr;
    for (QAction *action : table->actions()) {
        if (action->text() == QLatin1String("Copy"))
            copy = action;
    }
    for (auto _ : state) {
        QGuiApplication::clipboard()->clear();
        bool ended = false;
        const QMetaObject::Connection watch = QObject::connect(
            &form->resultsPanel(), &ResultsPanel::copyEnded, [&ended] { ended = true; });
        QElapsedTimer wall;
        wall.start();
        StallClock stalls;
        copy->trigger();
        while (!ended)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        stalls.stop();
        const double copyMs = double(wall.nsecsElapsed()) / 1e6;
        QObject::disconnect(watch);
        state.SetIterationTime(copyMs / 1e3);
        state.counters["copied_mb"] = double(QGuiApplication::clipboard()->text().size()) / 1e6;
        state.counters["copy_ms"] = copyMs;
        stalls.report(state);
    }
}

BENCHMARK(copyMillionRows)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(2);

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
