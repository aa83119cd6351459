// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/run/run_session.h"

#include "gui/run/run_kind.h"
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

} // namespace

RunKind::~RunKind() = default;

RunSession::RunSession(RunController &runController, QObject *parent)
    : QObject(parent)
    , m_runController(runController)
{ }

RunSession::~RunSession() = default;

void RunSession::start(RunKind &kind)
{
    if (m_runController.state() != RunState::Idle)
        return;
    // Every text is converted before anything is cleared.
    std::variant<RunKind::Work, InputCheckFailure> prepared = kind.prepare();
    if (const auto *failure = std::get_if<InputCheckFailure>(&prepared)) {
        showUserError(fromStd(failure->message));
        if (failure->ticksAdvancedMode)
            emit advancedModeNeeded();
        return;
    }
    m_kind = &kind;
    RunKind::Work &work = std::get<RunKind::Work>(prepared);
    auto worker = std::make_unique<SweepWorker>(std::move(work.solveRow), std::move(work.values),
                                                work.rowCost);
    // Queued also when the worker ends on this thread (its thread refused at start): the
    // session finishes the run after this command, not inside it.
    connect(worker.get(), &SweepWorker::stepsReady, this, &RunSession::applyPendingSteps,
            Qt::QueuedConnection);
    connect(worker.get(), &SweepWorker::finished, this, &RunSession::applyPendingSteps,
            Qt::QueuedConnection);
    emit statusMessage(QString::fromUtf8("Under calculation\uff65\uff65\uff65"));
    const SweepProgress first = kind.startProgress();
    emit progressMaximum(std::max(first.maximum, 1));
    emit progressPosition(first.position);
    m_runController.start(std::move(worker));
}

void RunSession::pause()
{
    m_runController.pause();
}

void RunSession::restart()
{
    m_runController.restart();
    applyPendingSteps();
}

void RunSession::stop()
{
    if (m_runController.state() == RunState::Idle)
        return;
    const bool paused = m_runController.state() == RunState::Paused;
    // The rows in progress end, at most one per solving thread, and the worker with them. No
    // row lands after Stop: what the worker solved ahead of the sink, queued or in progress,
    // goes with it, so the sink keeps exactly the rows it showed when Stop was chosen.
    m_runController.stop();
    emit progressPosition(0);
    emit percentage(QString());
    end(paused ? Ending::DiscardedWhilePaused : Ending::Stopped);
}

void RunSession::clearResults()
{
    m_runController.clearResults();
}

void RunSession::applyPendingSteps()
{
    // Steps that arrive while paused, and the end of the run, are held back until Restart.
    if (m_runController.state() != RunState::Running)
        return;
    SweepWorker *worker = m_runController.worker();
    QElapsedTimer slice;
    slice.start();
    for (;;) {
        const SweepWorker::SweptSteps batch = worker->takeSteps(StepsPerSlice);
        if (batch.steps.empty())
            break;
        // Each batch lands whole: no handler runs between two of its rows, so the pointer and
        // the views only ever see whole rows.
        showProgress(m_kind->append(batch));
        if (slice.elapsed() >= SliceBudgetMilliseconds) {
            QMetaObject::invokeMethod(this, &RunSession::applyPendingSteps, Qt::QueuedConnection);
            return;
        }
    }
    if (!worker->hasEnded() || worker->hasPendingSteps())
        return;
    const QString failure = worker->failure();
    end(Ending::Completed);
    if (!failure.isEmpty()) {
        // The rows that landed stay; the run did not complete, so it does not say so.
        emit percentage(QString());
        emit failed(failure);
    }
}

void RunSession::showProgress(const SweepProgress &progress)
{
    emit progressMaximum(std::max(progress.maximum, 1));
    emit progressPosition(progress.position);
    emit percentage(QString::number(progress.percent) + QLatin1Char('%'));
}

// The one end of every run: what it showed stays, the commands follow the Idle state.
void RunSession::end(Ending ending)
{
    // A run stopped while paused is discarded: no end-of-run texts, but nothing is under
    // calculation any more, and what is said of the rows that landed stays.
    if (ending != Ending::DiscardedWhilePaused) {
        emit progressPosition(0);
        emit percentage(QStringLiteral("Complete"));
    }
    emit statusMessage(m_kind->endStatus());
    m_runController.finish();
    m_kind->ended();
    emit finished();
}
