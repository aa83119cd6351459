// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/run/sweep_session.h"

#include "core/data_file_run.h"
#include "gui/charts/chart_panel.h"
#include "gui/results/results_panel.h"
#include "gui/toolkit/dialogs.h"
#include "gui/toolkit/text_conversion.h"

#include <QElapsedTimer>

#include <algorithm>

using namespace quorvane;

namespace {

// Steps are taken from the worker in slices, and the GUI thread gives the event loop a turn
// after this long, so the window stays responsive however fast rows arrive.
constexpr std::size_t StepsPerSlice = 512;
constexpr qint64 SliceBudgetMilliseconds = 12;
// The charts are handed the validity ranges at most this often during a sweep, so that their
// number, however large, costs the GUI thread no more than the charts' own pace of repaints.
constexpr qint64 ShadingMilliseconds = 100;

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

SweepSession::SweepSession(RunController &runController, ResultsPanel &results, ChartPanel &charts,
                           QObject *parent)
    : QObject(parent)
    , m_results(results)
    , m_charts(charts)
    , m_runController(runController)
{ }

SweepSession::~SweepSession() = default;

void SweepSession::start(const DataFileSettings &settings)
{
    // Every text is converted before anything is cleared: an impurity energy or density that
    // is not a number ends the command here, with the previous results still in place.
    std::variant<RunRequest, InputCheckFailure> prepared
        = prepareRun(settings, systemDecimalSeparator());
    if (const auto *failure = std::get_if<InputCheckFailure>(&prepared)) {
        showUserError(fromStd(failure->message));
        if (failure->ticksAdvancedMode)
            emit advancedModeNeeded();
        return;
    }
    m_run = std::move(std::get<RunRequest>(prepared));
    const RunRequest &run = *m_run;

    // A stopped worker never outlives Stop, so no earlier sweep can still write here. The old
    // rows go wholesale: 20 empty rows under the header.
    m_results.clearResults();
    m_charts.startNewResults();
    m_charts.setImpurityLines(impurityLines(run.texts.donors, run.solver.donors),
                              impurityLines(run.texts.acceptors, run.solver.acceptors));

    const CarrierSolver solver(run.solver);
    auto worker = std::make_unique<SweepWorker>(solvingWith(solver), run.range);
    // Queued also when the worker ends on this thread (its thread refused at start): the
    // session finishes the run after this command, not inside it.
    connect(worker.get(), &SweepWorker::stepsReady, this, &SweepSession::applyPendingSteps,
            Qt::QueuedConnection);
    connect(worker.get(), &SweepWorker::finished, this, &SweepSession::applyPendingSteps,
            Qt::QueuedConnection);
    begin(solver);
    m_runController.start(std::move(worker));
}

void SweepSession::pause()
{
    m_runController.pause();
}

void SweepSession::restart()
{
    m_runController.restart();
    applyPendingSteps();
}

void SweepSession::stop()
{
    // Reached from code only when no sweep runs: there is no end of run to show.
    if (m_runController.state() == RunState::Idle)
        return;
    const bool paused = m_runController.state() == RunState::Paused;
    // The rows in progress end, at most one per solving thread, and the worker with them. No
    // row lands after Stop: what the worker solved ahead of the table, queued or in progress,
    // goes with it, so the table keeps exactly the rows it showed when Stop was chosen.
    m_runController.stop();
    emit progressPosition(0);
    emit percentage(QString());

    if (paused) {
        // Discarded: no end-of-run changes, but nothing is under calculation any more. The
        // rows that landed stay, and so does what is said of them.
        showValidity();
        return;
    }
    end();
}

void SweepSession::clearResults()
{
    m_runController.clearResults();
    m_run.reset();
}

void SweepSession::setSaving(bool saving)
{
    m_runController.setSaving(saving);
}

void SweepSession::begin(const CarrierSolver &solver)
{
    // Room for the rows at once: grown as they come, ten million rows would be copied on this
    // thread and held twice meanwhile. One more than the checks accept, as the sweep may have.
    const std::size_t rowCount = expectedSweepTemperatures(m_run->range, MaximumSweepSteps + 1);
    m_results.beginResults(solver.conductionType() == ConductionType::Intrinsic,
                           systemDecimalSeparator(), rowCount);
    m_validity = BoltzmannValidityRanges(solver.statistics());
    m_validityShaded = true;
    m_sinceShaded.start();
    emit statusMessage(QString::fromUtf8("Under calculation\uff65\uff65\uff65"));

    m_results.setConductionTexts(conductionTypeTexts(solver.conductionType()));
}

void SweepSession::applyPendingSteps()
{
    // Steps that arrive while paused, and the end of the run, are held back until Restart.
    if (m_runController.state() != RunState::Running)
        return;
    SweepWorker *sweepWorker = m_runController.worker();
    QElapsedTimer slice;
    slice.start();
    for (;;) {
        std::vector<SweepWorker::Step> steps = sweepWorker->takeSteps(StepsPerSlice);
        if (steps.empty())
            break;
        applySteps(std::move(steps));
        if (slice.elapsed() >= SliceBudgetMilliseconds) {
            QMetaObject::invokeMethod(this, &SweepSession::applyPendingSteps, Qt::QueuedConnection);
            return;
        }
    }
    if (!sweepWorker->hasEnded() || sweepWorker->hasPendingSteps())
        return;
    const QString failure = sweepWorker->failure();
    end();
    if (!failure.isEmpty()) {
        // The rows that landed stay; the run did not complete, so it does not say so.
        emit percentage(QString());
        emit failed(failure);
    }
}

// Each step's row, as the table and the charts show it, the next result row and the progress
// change together: no handler runs between two of them, so the pointer and the views only ever
// see whole rows.
// The table keeps the numbers; it makes a row's texts only when they are shown or saved.
void SweepSession::applySteps(std::vector<ResultRow> &&steps)
{
    if (steps.empty())
        return;

    m_results.appendResults(steps);
    // Constant work per row.
    if (m_validity.add(steps))
        m_validityShaded = false;
    shadeValidity(false);

    const SweepProgress sweep = sweepProgress(m_run->range, steps.back().T);
    emit progressMaximum(std::max(sweep.maximum, 1));
    emit progressPosition(sweep.position);
    emit percentage(QString::number(sweep.percent) + QLatin1Char('%'));
}

void SweepSession::end()
{
    emit progressPosition(0);
    emit percentage(QStringLiteral("Complete"));
    showValidity();
    m_runController.finish();
    m_charts.repaintCharts();
}

void SweepSession::shadeValidity(bool now)
{
    if (m_validityShaded || (!now && m_sinceShaded.elapsed() < ShadingMilliseconds))
        return;
    m_validityShaded = true;
    m_sinceShaded.restart();
    m_charts.setShadedTemperatures(m_validity.ranges());
}

void SweepSession::showValidity()
{
    shadeValidity(true);
    emit statusMessage(
        fromStd(boltzmannValidityMessage(m_validity.ranges(), systemDecimalSeparator())));
}
