// The Run command with its input checks, and Pause, Restart and Stop.
#include "gui/main_window.h"

#include "gui/table_headers.h"
#include "gui/toolkit/text_conversion.h"
#include "gui/toolkit/dialogs.h"
#include "core/input_checks.h"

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

void TForm1::StartCalculation()
{
    const char separator = systemDecimalSeparator();
    const RunInputTexts texts {toStd(Edit5->text()),  toStd(Edit6->text()),  toStd(Edit7->text()),
                               toStd(Edit8->text()),  toStd(Edit9->text()),  toStd(Edit10->text()),
                               toStd(Edit14->text()), toStd(Edit15->text()), toStd(Edit16->text())};
    if (const auto failure = checkRunInputs(texts, separator)) {
        MessageBox(fromStd(failure->message), QStringLiteral("Error"));
        if (failure->ticksAdvancedMode)
            CheckBox3->setChecked(true);
        return;
    }
    // Every text is converted before anything is cleared: an impurity energy or density that
    // is not a number ends the command here, with the previous results still in place.
    const RunSettings settings
        = parseRunSettings(texts, impurityRows(*StringGrid2, DonorCount),
                           impurityRows(*StringGrid3, AcceptorCount), separator);

    // A stopped worker never outlives Stop, so no earlier sweep can still write here. The old
    // rows are dropped wholesale rather than emptied cell by cell: the table ends the same,
    // 20 empty rows under the header, without a million cell writes after a big sweep.
    StringGrid1->SetRowCount(1);
    StringGrid1->SetRowCount(20);
    NextDataRow = 0;
    writeHeaderRow(StringGrid1, resultTableHeader());
    clearAllSeries({Chart1, Chart2, Chart3});

    const CarrierSolver solver(settings.solver);
    m_sweepRange = settings.range;
    WorkerThread = std::make_unique<RunThread>(solver, settings.range, separator);
    connect(WorkerThread.get(), &RunThread::stepsReady, this, &TForm1::applyPendingSteps);
    connect(WorkerThread.get(), &RunThread::finished, this, &TForm1::applyPendingSteps);
    beginSweep(solver);
    WorkerThread->Resume();

    RunR2->setEnabled(false);
    Pouse1->setEnabled(true);
    Stop1->setEnabled(true);
    Restart1->setEnabled(false);
}

void TForm1::RunR2Click()
{
    StartCalculation();
}

void TForm1::Pouse1Click()
{
    WorkerThread->Suspend();
    RunR2->setEnabled(false);
    Pouse1->setEnabled(false);
    Restart1->setEnabled(true);
    defult1->setEnabled(false);
}

void TForm1::Restart1Click()
{
    WorkerThread->Resume();
    RunR2->setEnabled(false);
    Pouse1->setEnabled(true);
    Restart1->setEnabled(false);
    // Steps that arrived while paused were held back; they land now.
    applyPendingSteps();
}

void TForm1::Stop1Click()
{
    const bool paused = WorkerThread->Suspended();
    WorkerThread->Terminate();
    // A running worker ends at the start of its next batch; waiting for it here (a batch is a
    // few milliseconds) means no command chosen after Stop can meet a half-finished sweep.
    WorkerThread->WaitFor();
    if (paused)
        WorkerThread.reset(); // discarded: no further row, no end-of-run changes

    setInputsEnabled(true);
    for (QAction *item : {OpenO1, SaveS1, AllClear1, defult1, ExitX1})
        item->setEnabled(true);
    showIdleMenu();
    ProgressBar1->setValue(0);
    StatusBar1->Panels(1)->setText(QString());

    if (WorkerThread) {
        applySteps(WorkerThread->takeSteps(SIZE_MAX));
        endSweep();
    }
}
