// Save As > Data with a result table of a million rows: the rows are read from the table, no text
// object per cell is kept, and the lines go to the file a block at a time.

#include "gui/main_window.h"
#include "gui/toolkit/dialogs.h"
#include "window_benchmark.h"

#include <QApplication>
#include <QLineEdit>
#include <QStringList>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include <sys/resource.h>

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

// The peak the saves add to that of the filled table: what the save itself holds at once.
void saveMillionRowTable(benchmark::State &state)
{
    const double peakBefore = peakResidentMegabytes();
    for (auto _ : state)
        form->menuActions().saveData->trigger();
    state.counters["table_peak_mb"] = peakBefore;
    state.counters["save_extra_peak_mb"] = peakResidentMegabytes() - peakBefore;
}

BENCHMARK(saveMillionRowTable)->Unit(benchmark::kMillisecond)->Iterations(3);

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
