// The GUI-thread side of a sweep: the worker only computes, and every change it causes in the
// window is made here, whole steps at a time, in the order the sweep defines.
#include "gui/main_window.h"

#include "core/input_checks.h"
#include "gui/toolkit/dialogs.h"
#include "gui/toolkit/text_conversion.h"

#include <QElapsedTimer>
#include <QLineEdit>
#include <QProgressBar>
#include <QTimer>

#include <algorithm>
#include <cmath>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <array>
#include <utility>

using namespace quorvane;

namespace {

// Steps are taken from the worker in slices, and the GUI thread gives the event loop a turn
// after this long, so the window stays responsive however fast rows arrive.
constexpr std::size_t StepsPerSlice = 512;
constexpr qint64 SliceBudgetMilliseconds = 12;
// Charts are redrawn during a sweep at this interval at the most, instead of once per row, and
// never sooner than this many times their last repaint took: a repaint passes over every
// point, so at a fixed interval a long sweep would spend more and more of its time drawing.
// Drawing thus takes at most a fifth of the GUI thread's time.
constexpr int ChartRepaintMilliseconds = 100;
constexpr double RepaintCostSpacing = 4;

} // namespace

void MainWindow::beginSweep(const CarrierSolver &solver)
{
#ifdef __GLIBC__
    // The previous run's rows and points are free by now; without this, the blocks freed
    // inside the heap stay with the process, and a shorter sweep keeps the longer one's memory.
    malloc_trim(0);
#endif
    const std::size_t rowCount = countSweepTemperatures(m_sweepRange, MaximumSweepSteps);
    m_resultsPanel->beginResults(solver.Classify() == ConductionType::Intrinsic,
                                 systemDecimalSeparator(), rowCount);
    m_chartPanel->reserveResults(rowCount);
    m_validity = BoltzmannValidityRanges(solver.statistics());
    m_validityShown = true;
    setStatusMessage(QString::fromUtf8("Under calculation\uff65\uff65\uff65"));

    m_resultsPanel->setConductionTexts(conductionTypeTexts(solver.Classify()));
}

void MainWindow::applyPendingSteps()
{
    // Steps that arrive while paused, and the end of the run, are held back until Restart.
    if (m_runController->state() != RunState::Running)
        return;
    SweepWorker *sweepWorker = m_runController->worker();
    QElapsedTimer slice;
    slice.start();
    for (;;) {
        std::vector<SweepWorker::Step> steps = sweepWorker->takeSteps(StepsPerSlice);
        if (steps.empty())
            break;
        applySteps(std::move(steps));
        if (slice.elapsed() >= SliceBudgetMilliseconds) {
            QMetaObject::invokeMethod(this, &MainWindow::applyPendingSteps, Qt::QueuedConnection);
            return;
        }
    }
    if (!sweepWorker->Ended() || sweepWorker->hasPendingSteps())
        return;
    const QString failure = sweepWorker->failure();
    endSweep();
    if (!failure.isEmpty()) {
        // The rows that landed stay; the run did not complete, so it does not say so.
        m_statusPanels->Panels(1)->setText(QString());
        MessageBox(failure, errorCaption());
    }
}

// Each step's row, its sixteen points, the next result row and the progress change together:
// no handler runs between two of them, so the pointer and the views only ever see whole rows.
// The table keeps the numbers; it makes a row's texts only when they are shown or saved.
void MainWindow::applySteps(std::vector<SweepWorker::Step> &&steps)
{
    if (steps.empty())
        return;

    m_resultsPanel->appendResults(steps);

    m_chartPanel->appendResults(steps);
    // Constant work per row; the charts take the ranges at their next repaint.
    if (m_validity.add(steps))
        m_validityShown = false;

    const SweepProgress progress = sweepProgress(m_sweepRange, steps.back().T);
    m_progressBar->setMaximum(std::max(progress.maximum, 1));
    m_progressBar->setValue(progress.position);
    m_statusPanels->Panels(1)->setText(QString::number(progress.percent) + QLatin1Char('%'));

    if (!m_chartRepaintScheduled) {
        m_chartRepaintScheduled = true;
        double lastRepaintMilliseconds = 0;
        for (const Chart *chart : m_chartPanel->charts()) {
            if (chart->isVisible())
                lastRepaintMilliseconds += chart->LastRepaintMilliseconds();
        }
        const int delay = std::max(ChartRepaintMilliseconds,
                                   int(std::ceil(RepaintCostSpacing * lastRepaintMilliseconds)));
        QTimer::singleShot(delay, this, [this] {
            m_chartRepaintScheduled = false;
            shadeValidity();
            for (Chart *chart : m_chartPanel->charts()) {
                if (chart->isVisible())
                    chart->RepaintSoon();
            }
        });
    }
}

void MainWindow::endSweep()
{
    m_progressBar->setValue(0);
    m_statusPanels->Panels(1)->setText(QStringLiteral("Complete"));
    showValidity();
    m_runController->finish();
    m_chartPanel->repaintCharts();
}

void MainWindow::shadeValidity()
{
    if (std::exchange(m_validityShown, true))
        return;
    m_chartPanel->setShadedTemperatures(m_validity.ranges());
}

void MainWindow::showValidity()
{
    shadeValidity();
    setStatusMessage(
        fromStd(boltzmannValidityMessage(m_validity.ranges(), systemDecimalSeparator())));
}
