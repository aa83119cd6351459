// The Run command with its input checks, and Pause, Restart and Stop.
#include "gui/main_window.h"

#include "core/input_checks.h"
#include "gui/table_headers.h"
#include "gui/toolkit/dialogs.h"
#include "gui/toolkit/text_conversion.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QProgressBar>

using namespace quorvane;

namespace {

std::vector<ImpurityLevel> impurityRows(const StringGrid &table, int count)
{
    std::vector<ImpurityLevel> levels;
    levels.reserve(size_t(std::max(count, 0)));
    for (int row = 1; row <= count; ++row)
        levels.push_back(
            {toStd(table.Cells(0, row)), toStd(table.Cells(1, row)), toStd(table.Cells(2, row))});
    return levels;
}

} // namespace

void MainWindow::startCalculation()
{
    const char separator = systemDecimalSeparator();
    const RunInputTexts texts {toStd(startTemperatureEdit->text()),
                               toStd(endTemperatureEdit->text()),
                               toStd(stepTemperatureEdit->text()),
                               toStd(bandgapAtZeroEdit->text()),
                               toStd(alphaEdit->text()),
                               toStd(betaEdit->text()),
                               toStd(conductionMinimaEdit->text()),
                               toStd(electronMassEdit->text()),
                               toStd(holeMassEdit->text())};
    if (const auto failure = checkRunInputs(texts, separator)) {
        MessageBox(fromStd(failure->message), QStringLiteral("Error"));
        if (failure->ticksAdvancedMode)
            advancedModeCheck->setChecked(true);
        return;
    }
    // Every text is converted before anything is cleared: an impurity energy or density that
    // is not a number ends the command here, with the previous results still in place.
    const RunSettings settings
        = parseRunSettings(texts, impurityRows(*donorTable, donorCount),
                           impurityRows(*acceptorTable, acceptorCount), separator);

    // A stopped worker never outlives Stop, so no earlier sweep can still write here. The old
    // rows are dropped wholesale rather than emptied cell by cell: the table ends the same,
    // 20 empty rows under the header, without a million cell writes after a big sweep.
    resultTable->SetRowCount(1);
    resultTable->SetRowCount(20);
    nextResultRow = 0;
    writeHeaderRow(resultTable, resultTableHeader());
    clearAllSeries({carrierChart, fermiChart, bandgapChart});

    const CarrierSolver solver(settings.solver);
    m_sweepRange = settings.range;
    sweepWorker = std::make_unique<SweepWorker>(solver, settings.range, separator);
    connect(sweepWorker.get(), &SweepWorker::stepsReady, this, &MainWindow::applyPendingSteps);
    connect(sweepWorker.get(), &SweepWorker::finished, this, &MainWindow::applyPendingSteps);
    beginSweep(solver);
    sweepWorker->Resume();

    runAction->setEnabled(false);
    pauseAction->setEnabled(true);
    stopAction->setEnabled(true);
    restartAction->setEnabled(false);
}

void MainWindow::runCalculation()
{
    startCalculation();
}

void MainWindow::pauseCalculation()
{
    sweepWorker->Suspend();
    runAction->setEnabled(false);
    pauseAction->setEnabled(false);
    restartAction->setEnabled(true);
    defaultSettingAction->setEnabled(false);
}

void MainWindow::restartCalculation()
{
    sweepWorker->Resume();
    runAction->setEnabled(false);
    pauseAction->setEnabled(true);
    restartAction->setEnabled(false);
    // Steps that arrived while paused were held back; they land now.
    applyPendingSteps();
}

void MainWindow::stopCalculation()
{
    const bool paused = sweepWorker->Suspended();
    sweepWorker->Terminate();
    // A running worker ends at the start of its next batch; waiting for it here (a batch is a
    // few milliseconds) means no command chosen after Stop can meet a half-finished sweep.
    sweepWorker->WaitFor();
    if (paused)
        sweepWorker.reset(); // discarded: no further row, no end-of-run changes

    setInputsEnabled(true);
    for (QAction *item : {openAction, saveAsMenu, allClearAction, defaultSettingAction, exitAction})
        item->setEnabled(true);
    showIdleMenu();
    progressBar->setValue(0);
    statusPanels->Panels(1)->setText(QString());

    if (sweepWorker) {
        applySteps(sweepWorker->takeSteps(SIZE_MAX));
        endSweep();
    }
}
