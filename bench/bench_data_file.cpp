// Save As > Data with a result table of a million rows: every row is read once, no text
// object per cell is kept, and the file is written in one piece.

#include "gui/main_window.h"
#include "gui/toolkit/dialogs.h"
#include "window_benchmark.h"

#include <QApplication>
#include <QLineEdit>
#include <QStringList>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <string>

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

// A million result rows in the texts and widths the sweep writes.
void fillResultTable(MainWindow &window, int rowCount)
{
    window.resultTable->SetRowCount(1);
    for (int row = 1; row <= rowCount; ++row) {
        const QString t = QString::number(1.0 + 0.001 * row, 'f', 3);
        window.resultTable->AppendRow(
            {t, QStringLiteral("1.234567890E+16"), QStringLiteral("5.000000000E-300"),
             QStringLiteral("1.160000000"), QStringLiteral("1.169998580")});
    }
    window.majorityCarrierEdit->setText(QStringLiteral("electron"));
    window.minorityCarrierEdit->setText(QStringLiteral("hole"));
    window.conductionTypeEdit->setText(QStringLiteral("n-type"));
}

void saveMillionRowTable(benchmark::State &state)
{
    for (auto _ : state)
        form->saveData();
    state.counters["lines"] = double(form->lineBuffer.Count());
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
