// The Run command with its input checks, and Pause, Restart and Stop.
#include "gui/main_window.h"
#include "gui/settings/impurity_panel.h"
#include "gui/settings/material_panel.h"

#include "core/input_checks.h"
#include "gui/table_headers.h"
#include "gui/toolkit/dialogs.h"
#include "gui/toolkit/text_conversion.h"

#include <QLineEdit>
#include <QProgressBar>

using namespace quorvane;

namespace {

// The band diagram's lines for the levels a run uses: their elements as typed, their energies
// as the run converted them.
std::vector<ChartPanel::ImpurityLine> impurityLines(const std::vector<ImpurityLevel> &levels,
                                                    const std::vector<DopantLevel> &converted)
{
    std::vector<ChartPanel::ImpurityLine> lines;
    lines.reserve(levels.size());
    for (std::size_t index = 0; index < levels.size() && index < converted.size(); ++index)
        lines.push_back({fromStd(levels[index].element), converted[index].ionizationEnergyMeV});
    return lines;
}

} // namespace

void MainWindow::startCalculation()
{
    const char separator = systemDecimalSeparator();
    const RunInputTexts texts = m_materialPanel->inputTexts();
    if (const auto failure = checkRunInputs(texts, separator)) {
        MessageBox(fromStd(failure->message), QStringLiteral("Error"));
        if (failure->ticksAdvancedMode)
            m_materialPanel->setAdvancedMode(true);
        return;
    }
    // Every text is converted before anything is cleared: an impurity energy or density that
    // is not a number ends the command here, with the previous results still in place.
    const std::vector<ImpurityLevel> donors = m_donorPanel->levels();
    const std::vector<ImpurityLevel> acceptors = m_acceptorPanel->levels();
    RunSettings settings = parseRunSettings(texts, donors, acceptors, separator);
    settings.solver.statistics = m_materialPanel->statistics();

    // A stopped worker never outlives Stop, so no earlier sweep can still write here. The old
    // rows go wholesale: 20 empty rows under the header.
    m_resultsPanel->clearResults();
    m_chartPanel->clearSeries();
    m_chartPanel->setImpurityLines(impurityLines(donors, settings.solver.Donors),
                                   impurityLines(acceptors, settings.solver.Acceptors));

    const CarrierSolver solver(settings.solver);
    m_sweepRange = settings.range;
    auto worker = std::make_unique<SweepWorker>(solver, settings.range);
    // Queued also when the worker ends on this thread (its thread refused at Resume): the
    // window finishes the run after this command, not inside it.
    connect(worker.get(), &SweepWorker::stepsReady, this, &MainWindow::applyPendingSteps,
            Qt::QueuedConnection);
    connect(worker.get(), &SweepWorker::finished, this, &MainWindow::applyPendingSteps,
            Qt::QueuedConnection);
    beginSweep(solver);
    m_runController->start(std::move(worker));
}

void MainWindow::runCalculation()
{
    startCalculation();
}

void MainWindow::pauseCalculation()
{
    m_runController->pause();
}

void MainWindow::restartCalculation()
{
    m_runController->restart();
    // Steps that arrived while paused were held back; they land now.
    applyPendingSteps();
}

void MainWindow::stopCalculation()
{
    // Reached from code only when no sweep runs: there is no end of run to show.
    if (m_runController->state() == RunState::Idle)
        return;
    const bool paused = m_runController->state() == RunState::Paused;
    // The rows in progress end, at most one per solving thread, and the worker with them. No
    // row lands after Stop: what the worker solved ahead of the table, queued or in progress,
    // goes with it, so the table keeps exactly the rows it showed when Stop was chosen.
    m_runController->stop();
    m_progressBar->setValue(0);
    m_statusPanels->Panels(1)->setText(QString());

    if (paused) {
        // Discarded: no end-of-run changes, but nothing is under calculation any more. The
        // rows that landed stay, and so does what is said of them.
        showValidity();
        return;
    }
    endSweep();
}
