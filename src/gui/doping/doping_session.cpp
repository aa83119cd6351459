// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/doping/doping_session.h"

#include "core/decimal_separator.h"
#include "gui/doping/doping_charts.h"
#include "gui/doping/doping_result_model.h"
#include "gui/run/run_controller.h"
#include "gui/toolkit/dialogs.h"
#include "gui/toolkit/text_conversion.h"

#include <QElapsedTimer>

using namespace quorvane;

namespace {

// As for a temperature sweep: rows are taken in slices, and the event loop gets a turn after
// this long.
constexpr std::size_t StepsPerSlice = 512;
constexpr qint64 SliceBudgetMilliseconds = 12;

} // namespace

// The run controller is shared with other runs, so m_running tells whether the current one belongs
// to this session. Rows travel from the worker through queued signals to applyPendingSteps(),
// which feeds the model, the validity ranges and the charts.
DopingSession::DopingSession(RunController &runController, DopingResultModel &results,
                             DopingCharts &charts, QObject *parent)
    : QObject(parent)
    , m_runController(runController)
    , m_results(results)
    , m_charts(charts)
{ }

void DopingSession::start(const DataFileSettings &settings, const DopingSweepTexts &sweepTexts)
{
    // Covers any run under the shared controller, paused ones included, not just a doping sweep.
    if (m_runController.state() != RunState::Idle)
        return;
    const char separator = systemDecimalSeparator();
    auto prepared = prepareDopingSweep(settings, sweepTexts, separator);
    if (const auto *failure = std::get_if<InputCheckFailure>(&prepared)) {
        showUserError(fromStd(failure->message));
        if (failure->ticksAdvancedMode)
            emit advancedModeNeeded();
        return;
    }
    // Shared with the worker, which may still be solving a row while the window closes.
    m_request = std::make_shared<const DopingSweepRequest>(
        std::move(std::get<DopingSweepRequest>(prepared)));
    m_results.begin(m_request, separator);
    m_charts.startNewResults();
    m_validity = BoltzmannValidityRanges(m_request->solver.statistics);

    // The worker sweeps over doubles, so each place is a point's index carried as a double and
    // cast back here. The lambda holds its own reference to the request, which outlives
    // clearResults() if need be.
    auto worker = std::make_unique<SweepWorker>(
        [request = m_request](double point) {
            return solveDopingPoint(*request, std::size_t(point));
        },
        pointPlaces(m_request->densities.size()));
    connect(worker.get(), &SweepWorker::stepsReady, this, &DopingSession::applyPendingSteps,
            Qt::QueuedConnection);
    // The end gets the same handler as new rows: the last rows may have been taken before the
    // worker ended, and then only this signal leads to the closing steps.
    connect(worker.get(), &SweepWorker::finished, this, &DopingSession::applyPendingSteps,
            Qt::QueuedConnection);
    // Set before the worker starts, since applyPendingSteps() ignores everything while it is
    // false.
    m_running = true;
    emit statusMessage(QString::fromUtf8("Under calculation\uff65\uff65\uff65"));
    emit progressMaximum(int(m_request->densities.size()));
    emit progressPosition(0);
    m_runController.start(std::move(worker));
}

void DopingSession::pause()
{
    m_runController.pause();
}

void DopingSession::restart()
{
    m_runController.restart();
    // Signals that arrived during the pause were dropped by the state check, so rows still waiting
    // in the worker are fetched here.
    applyPendingSteps();
}

void DopingSession::stop()
{
    if (!m_running)
        return;
    // Whatever the worker solved ahead of the table goes with it, as in a temperature run.
    m_runController.stop();
    end();
}

void DopingSession::clearResults()
{
    m_results.clear();
    m_charts.startNewResults();
    m_request.reset();
}

void DopingSession::applyPendingSteps()
{
    // Queued calls can arrive after a stop or during a pause; they must not add rows then.
    if (!m_running || m_runController.state() != RunState::Running)
        return;
    SweepWorker *worker = m_runController.worker();
    QElapsedTimer slice;
    slice.start();
    for (;;) {
        std::vector<SweepWorker::Step> steps = worker->takeSteps(StepsPerSlice);
        if (steps.empty())
            break;
        m_results.append(steps);
        m_validity.add(steps);
        const int done = m_results.resultCount();
        emit progressPosition(done);
        emit percentage(QString::number(done * 100 / int(m_request->densities.size()))
                        + QLatin1Char('%'));
        m_charts.rowsAdded();
        // The time is checked after each batch, so every call makes some progress. With batches of
        // 5 ms the call ends after the third, at 15 ms, and queues itself to go on once other
        // events have had their turn.
        if (slice.elapsed() >= SliceBudgetMilliseconds) {
            QMetaObject::invokeMethod(this, &DopingSession::applyPendingSteps,
                                      Qt::QueuedConnection);
            return;
        }
    }
    // An empty take may only mean that the worker is still solving; a later signal then calls
    // again. The sweep is over only when the worker has ended and nothing is left to take.
    if (!worker->hasEnded() || worker->hasPendingSteps())
        return;
    // Read before finish(), after which the worker is no longer used.
    const QString failure = worker->failure();
    m_runController.finish();
    end();
    if (!failure.isEmpty()) {
        // Replaces the "Complete" that end() has just shown, which is also the text after a stop.
        emit percentage(QString());
        emit failed(failure);
    }
}

void DopingSession::end()
{
    m_running = false;
    emit progressPosition(0);
    emit percentage(QStringLiteral("Complete"));
    showValidity();
}

void DopingSession::showValidity()
{
    // Needs the request, so it must run before clearResults() drops it. After a stop the ranges
    // cover just the rows that reached the table.
    m_charts.setShadedRows(m_validity.rowRanges());
    m_charts.rowsAdded();
    emit statusMessage(fromStd(
        dopingValidityMessage(*m_request, m_validity.rowRanges(), systemDecimalSeparator())));
}
