// The GUI-thread side of a sweep: the worker only computes, and every change it causes in the
// window is made here, whole steps at a time, in the order the sweep defines.
#include "gui/main_window.h"

#include "gui/toolkit/text_conversion.h"

#include <QAction>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

#include <array>

using namespace quorvane;

namespace {

// Steps are taken from the worker in slices, and the GUI thread gives the event loop a turn
// after this long, so the window stays responsive however fast rows arrive.
constexpr std::size_t StepsPerSlice = 512;
constexpr qint64 SliceBudgetMilliseconds = 12;
// Charts are redrawn at this interval during a sweep instead of once per row.
constexpr int ChartRepaintMilliseconds = 100;

} // namespace

void TForm1::setInputsEnabled(bool enabled)
{
    for (QWidget *input : std::initializer_list<QWidget *> {
             ComboBox1, ComboBox2, ComboBox3, Edit1,   Edit2,   Edit3,  Edit4,
             Edit5,     Edit6,     Edit7,     Edit8,   Edit9,   Edit10, Edit14,
             Edit15,    Edit16,    Button1,   Button2, Button3, Button4})
        input->setEnabled(enabled);
}

void TForm1::showIdleMenu()
{
    RunR2->setEnabled(true);
    Pouse1->setEnabled(false);
    Stop1->setEnabled(false);
    Restart1->setEnabled(false);
}

void TForm1::beginSweep(const CarrierSolver &solver)
{
    for (QAction *item : {OpenO1, SaveS1, AllClear1, ExitX1, RunR2})
        item->setEnabled(false);
    Pouse1->setEnabled(true);
    Restart1->setEnabled(false);
    Stop1->setEnabled(true);

    NextDataRow = 1;
    StatusBar1->Panels(0)->setText(QString::fromUtf8("Under calculation\uff65\uff65\uff65"));
    setInputsEnabled(false);
    for (QAction *item : {OpenO1, SaveS1, AllClear1, defult1})
        item->setEnabled(false);

    const ConductionTypeTexts type = conductionTypeTexts(solver.Classify());
    Edit11->setText(fromStd(type.majorityCarrier));
    Edit12->setText(fromStd(type.minorityCarrier));
    Edit13->setText(fromStd(type.type));
}

void TForm1::applyPendingSteps()
{
    // Steps that arrive while paused are held back until Restart.
    if (!WorkerThread || WorkerThread->Suspended())
        return;
    QElapsedTimer slice;
    slice.start();
    for (;;) {
        std::vector<RunThread::Step> steps = WorkerThread->takeSteps(StepsPerSlice);
        if (steps.empty())
            break;
        applySteps(std::move(steps));
        if (slice.elapsed() >= SliceBudgetMilliseconds) {
            QMetaObject::invokeMethod(this, &TForm1::applyPendingSteps, Qt::QueuedConnection);
            return;
        }
    }
    if (WorkerThread->Ended() && !WorkerThread->hasPendingSteps())
        endSweep();
}

// Each step's row, its sixteen points, NextDataRow and the progress change together: no
// handler runs between two of them, so the pointer and the views only ever see whole rows.
void TForm1::applySteps(std::vector<RunThread::Step> &&steps)
{
    if (steps.empty())
        return;

    std::vector<RowTexts> rows;
    rows.reserve(steps.size());
    for (RunThread::Step &step : steps)
        rows.push_back(std::move(step.texts));
    StringGrid1->WriteRows(NextDataRow, rows);

    // A line series and its point twin share one list of points, so each pair is filled
    // through its line series only: Series4/Series10, Series1/Series11, Series5/Series12,
    // Series6/Series13, Series2/Series9, Series7/Series15, Series3/Series17, Series8/Series18.
    for (const RunThread::Step &step : steps) {
        const ResultRow &row = step.row;
        const double inverseT = 1000 / row.T;
        Series4->AddXYWithoutRepaint(inverseT, row.n);
        Series1->AddXYWithoutRepaint(inverseT, row.p);
        Series5->AddXYWithoutRepaint(row.T, row.n);
        Series6->AddXYWithoutRepaint(row.T, row.p);
        Series2->AddXYWithoutRepaint(row.T, row.Ef);
        Series7->AddXYWithoutRepaint(inverseT, row.Ef);
        Series3->AddXYWithoutRepaint(row.T, row.Eg);
        Series8->AddXYWithoutRepaint(inverseT, row.Eg);
    }
    NextDataRow += int(steps.size());

    const SweepProgress progress = sweepProgress(m_sweepRange, steps.back().row.T);
    ProgressBar1->setMaximum(std::max(progress.maximum, 1));
    ProgressBar1->setValue(progress.position);
    StatusBar1->Panels(1)->setText(QString::number(progress.percent) + QLatin1Char('%'));

    if (!m_chartRepaintScheduled) {
        m_chartRepaintScheduled = true;
        QTimer::singleShot(ChartRepaintMilliseconds, this, [this] {
            m_chartRepaintScheduled = false;
            for (Chart *chart : {Chart1, Chart2, Chart3}) {
                if (chart->isVisible())
                    chart->RepaintSoon();
            }
        });
    }
}

void TForm1::endSweep()
{
    ProgressBar1->setValue(0);
    SaveS1->setEnabled(true);
    StatusBar1->Panels(1)->setText(QStringLiteral("Complete"));
    setInputsEnabled(true);
    for (QAction *item : {OpenO1, SaveS1, AllClear1, defult1, RunR2})
        item->setEnabled(true);
    Restart1->setEnabled(false);
    Pouse1->setEnabled(false);
    Stop1->setEnabled(false);
    ExitX1->setEnabled(true);
    StatusBar1->Panels(0)->setText(QString());

    for (Chart *chart : {Chart1, Chart2, Chart3})
        chart->RepaintSoon();
    WorkerThread.reset();
}
