// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/fit/fit_dialog.h"

#include "gui/comparison/comparison_store.h"
#include "gui/fit/fit_report.h"
#include "gui/toolkit/background_task.h"
#include "gui/toolkit/dialogs.h"
#include "gui/toolkit/guarded_call.h"
#include "gui/toolkit/text_conversion.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <variant>

namespace quorvane {

namespace {

// Lets the user pick impurity parameters, a Hall factor and a temperature range, and fits them to
// a measurement on a background thread. Starting a fit checks the inputs, then hands a
// self-contained request to a task; the dialog and that thread share only the result and the
// cancel flag. Progress and completion come back as queued signals, and the result is read only
// after the task has been waited for. Applying needs a converged result. The comparison store
// follows the typed range meanwhile, and every way of closing through done() settles which range
// it keeps.
QPushButton *makeButton(const QString &caption, const QString &name, QWidget *parent)
{
    auto *button = new QPushButton(caption, parent);
    button->setAccessibleName(name);
    button->setAutoDefault(false);
    return button;
}

} // namespace

// The settings are copied and the measurement is held by shared pointer, so a fit keeps its inputs
// even if the store later takes another measurement. The store itself is held by reference and
// must outlive the dialog. Its range is saved here, before any edit can change it.
FitDialog::FitDialog(const DataFileSettings &settings, ComparisonStore &comparisons,
                     QWidget *parent)
    : QDialog(parent)
    , m_settings(settings)
    , m_measurement(comparisons.measurement())
    , m_comparisons(comparisons)
    , m_rangeBefore(comparisons.fitRange())
{
    setWindowTitle(QStringLiteral("Fit"));
    setAccessibleName(QStringLiteral("Fit impurity parameters"));
    auto *column = new QVBoxLayout(this);

    auto *levels = new QGroupBox(QStringLiteral("Vary"), this);
    auto *grid = new QGridLayout(levels);
    addLevelRows(grid, ImpurityKind::Donor);
    addLevelRows(grid, ImpurityKind::Acceptor);
    m_hallFactorCheck = new QCheckBox(QStringLiteral("Hall factor"), levels);
    m_hallFactorCheck->setAccessibleName(QStringLiteral("Vary rH"));
    // The Hall factor the measurement's file gives is the one to start from.
    const std::optional<double> headerHallFactor = m_measurement->hallFactor;
    m_hallFactorEdit = new QLineEdit(
        headerHallFactor ? generalNumberText(*headerHallFactor, 6) : QStringLiteral("1"), levels);
    m_hallFactorEdit->setAccessibleName(QStringLiteral("Hall factor"));
    m_hallFactorEdit->setToolTip(
        QStringLiteral("r_H: the measured density is n / r_H; held at this value unless ticked")
        + (headerHallFactor ? QStringLiteral(" (this start value is the measurement file's)")
                            : QString()));
    // Taken after the level rows were added, so the Hall factor lands below the last of them.
    const int hallRow = grid->rowCount();
    grid->addWidget(m_hallFactorCheck, hallRow, 0);
    grid->addWidget(m_hallFactorEdit, hallRow, 1, 1, 2);
    column->addWidget(levels);
    column->addLayout(makeRangeRow());

    QString description = comparisons.measurementSummary();
    if (const QString sample = comparisons.sampleParameters(); !sample.isEmpty())
        description += QStringLiteral("; ") + sample;
    auto *about = new QLabel(
        description + QLatin1Char('\n') + fromStd(describeModels(m_settings.models)), this);
    about->setAccessibleName(QStringLiteral("Fitted measurement"));
    column->addWidget(about);

    auto *progressRow = new QHBoxLayout;
    m_progress = new QProgressBar(this);
    m_progress->setAccessibleName(QStringLiteral("Fit progress"));
    // With a range of 0 to 1 and the value 0 the bar is idle and empty; setFitting() switches it
    // to busy.
    m_progress->setRange(0, 1);
    m_progress->setValue(0);
    m_progress->setTextVisible(false);
    m_progressText = new QLabel(this);
    m_progressText->setAccessibleName(QStringLiteral("Fit iteration"));
    progressRow->addWidget(m_progress, 1);
    progressRow->addWidget(m_progressText);
    column->addLayout(progressRow);

    m_report = new QPlainTextEdit(this);
    m_report->setReadOnly(true);
    m_report->setAccessibleName(QStringLiteral("Fit results"));
    m_report->setMinimumSize(420, 200);
    column->addWidget(m_report, 1);

    auto *buttons = new QHBoxLayout;
    // These buttons are not auto-default, so Return in one of the number fields does not press one
    // of them.
    m_fitButton = makeButton(QStringLiteral("Fit"), QStringLiteral("Start fit"), this);
    m_cancelButton = makeButton(QStringLiteral("Cancel"), QStringLiteral("Cancel fit"), this);
    m_applyButton = makeButton(QStringLiteral("Apply"), QStringLiteral("Apply"), this);
    m_closeButton = makeButton(QStringLiteral("Close"), QStringLiteral("Close"), this);
    for (QPushButton *button : {m_fitButton, m_cancelButton, m_applyButton, m_closeButton})
        buttons->addWidget(button);
    column->addLayout(buttons);
    m_applyButton->setToolTip(
        QStringLiteral("Writes the fitted values into the impurity tables and runs"));

    connect(m_fitButton, &QPushButton::clicked, this,
            [this] { guardedCall([this] { startFit(); }); });
    connect(m_cancelButton, &QPushButton::clicked, this, [this] { cancelFit(); });
    connect(m_applyButton, &QPushButton::clicked, this,
            [this] { guardedCall([this] { apply(); }); });
    connect(m_closeButton, &QPushButton::clicked, this, &FitDialog::reject);
    // A signal, not a posted function: Qt makes and frees the queued call, so the fit's thread
    // shares nothing with the dialog but the call's copy of the count.
    connect(this, &FitDialog::fitProgressed, this, &FitDialog::showIteration, Qt::QueuedConnection);
    // Needs the level checks, the range fields and the buttons to exist, since it sets the state
    // of them all.
    setFitting(false);
    // setFitting() can disable Apply but never enables it, so the initial state is set here; only
    // fitEnded() turns it on.
    m_applyButton->setEnabled(false);
}

QLayout *FitDialog::makeRangeRow()
{
    auto *row = new QHBoxLayout;
    // The measurement must hold at least one temperature, because both iterators are dereferenced
    // below for the placeholders.
    const auto [lowest, highest] = std::minmax_element(m_measurement->temperatures.begin(),
                                                       m_measurement->temperatures.end());
    const FitRange &shown = m_comparisons.fitRange();
    const auto makeEnd = [this, row](const QString &caption, const QString &name,
                                     const std::optional<double> &value, double measuredEnd) {
        row->addWidget(new QLabel(caption, this));
        auto *edit = new QLineEdit(value ? generalNumberText(*value, 6) : QString(), this);
        edit->setAccessibleName(name);
        // Empty: every point on this side, as far as the measured end shown.
        edit->setPlaceholderText(generalNumberText(measuredEnd, 6));
        edit->setToolTip(QStringLiteral("Temperature, K; empty for every measured point"));
        row->addWidget(edit);
        row->addWidget(new QLabel(QStringLiteral("K"), this));
        // textEdited fires for the user's typing only, not for text set by the program, so
        // creating the fields does not touch the store.
        connect(edit, &QLineEdit::textEdited, this,
                [this] { guardedCall([this] { rangeEdited(); }); });
        return edit;
    };
    m_fromEdit = makeEnd(QStringLiteral("From"), QStringLiteral("Fit from"), shown.lowest, *lowest);
    m_toEdit = makeEnd(QStringLiteral("To"), QStringLiteral("Fit to"), shown.highest, *highest);
    row->addStretch(1);
    return row;
}

std::variant<FitRange, InputCheckFailure> FitDialog::typedRange() const
{
    // Used both while typing and when the fit starts, so the charts and the fit interpret the same
    // text alike. Blanks around a number are ignored, and a field of blanks counts as empty.
    return readFitRange(toStd(m_fromEdit->text().trimmed()), toStd(m_toEdit->text().trimmed()),
                        systemDecimalSeparator());
}

// The charts follow each range that reads; one half typed leaves them as they were.
void FitDialog::rangeEdited()
{
    const auto range = typedRange();
    // A range that does not read is passed over without a message here, as it may be half typed;
    // startFit() reports the same failure.
    if (const auto *typed = std::get_if<FitRange>(&range))
        m_comparisons.setFitRange(*typed);
}

// Only the flag needs setting. m_task is the last member declared and so the first destroyed,
// while m_result and m_cancel, which the fit's thread uses, still exist. Moving it up in the class
// would break that.
FitDialog::~FitDialog()
{
    // The fit ends within one model evaluation; its task waits for it.
    m_cancel = true;
}

void FitDialog::addLevelRows(QGridLayout *grid, ImpurityKind kind)
{
    const bool donors = kind == ImpurityKind::Donor;
    const auto &levels = donors ? m_settings.donors : m_settings.acceptors;
    for (std::size_t row = 0; row < levels.size(); ++row) {
        const ImpurityLevel &level = levels[row];
        const QString caption = (donors ? QStringLiteral("Donor ") : QStringLiteral("Acceptor "))
            + QString::number(row + 1) + QStringLiteral(": ") + fromStd(level.element)
            + QStringLiteral("  (") + fromStd(level.energy) + QStringLiteral(" meV, ")
            + fromStd(level.density) + QStringLiteral(" cm^-3)");
        // An empty grid already counts one row, so the first level goes to row 1. With two donors
        // and one acceptor the levels take rows 1 to 3 and the Hall factor row 4.
        const int gridRow = grid->rowCount();
        grid->addWidget(new QLabel(caption), gridRow, 0);
        // The parameter keeps the level's index from 0, while the caption counts from 1: "Donor 2"
        // is row 1.
        const FitParameter density {
            donors ? FitParameterKind::DonorDensity : FitParameterKind::AcceptorDensity, row};
        const FitParameter energy {
            donors ? FitParameterKind::DonorEnergy : FitParameterKind::AcceptorEnergy, row};
        int gridColumn = 1;
        for (const auto &[parameter, text] : {std::pair {density, QStringLiteral("density")},
                                              std::pair {energy, QStringLiteral("energy")}}) {
            auto *check = new QCheckBox(text);
            check->setAccessibleName(QStringLiteral("Vary ")
                                     + fromStd(fitParameterName(parameter)));
            grid->addWidget(check, gridRow, gridColumn++);
            // Choices are stored donors first, then acceptors, with density before energy for each
            // level; chosenParameters() returns the ticked ones in that order.
            m_choices.push_back({parameter, check});
        }
    }
}

std::vector<FitParameter> FitDialog::chosenParameters() const
{
    std::vector<FitParameter> chosen;
    for (const VaryChoice &choice : m_choices) {
        if (choice.check->isChecked())
            chosen.push_back(choice.parameter);
    }
    // The Hall factor belongs to no table row, so its index is simply 0. It comes last, and with
    // nothing ticked the list is empty.
    if (m_hallFactorCheck->isChecked())
        chosen.push_back({FitParameterKind::HallFactor, 0});
    return chosen;
}

void FitDialog::setFitting(bool fitting)
{
    m_fitButton->setEnabled(!fitting);
    m_cancelButton->setEnabled(fitting);
    // Close stays available during a fit, because reject() cancels the fit and waits for it.
    m_closeButton->setEnabled(true);
    for (const VaryChoice &choice : m_choices)
        choice.check->setEnabled(!fitting);
    m_hallFactorCheck->setEnabled(!fitting);
    m_hallFactorEdit->setEnabled(!fitting);
    m_fromEdit->setEnabled(!fitting);
    m_toEdit->setEnabled(!fitting);
    // A busy bar while the fit runs: its iterations have no known end.
    m_progress->setRange(0, fitting ? 0 : 1);
    // One way only: the end of a fit does not by itself make Apply available, as the fit may have
    // failed or been cancelled.
    if (fitting)
        m_applyButton->setEnabled(false);
}

void FitDialog::startFit()
{
    const char separator = systemDecimalSeparator();
    // Each check returns before the previous result is dropped, so after a bad input the earlier
    // report and the Apply button remain as they were.
    const auto hallFactor = readHallFactor(toStd(m_hallFactorEdit->text().trimmed()), separator);
    if (const auto *failure = std::get_if<InputCheckFailure>(&hallFactor)) {
        showUserError(fromStd(failure->message));
        return;
    }
    const auto range = typedRange();
    if (const auto *failure = std::get_if<InputCheckFailure>(&range)) {
        showUserError(fromStd(failure->message));
        return;
    }
    // The store gets exactly the range handed to the fit, so the charts mark the same points as
    // left out. It is set even if prepareFit() then refuses the request.
    m_comparisons.setFitRange(std::get<FitRange>(range));
    auto prepared = prepareFit(m_settings, *m_measurement, chosenParameters(),
                               std::get<double>(hallFactor), separator, std::get<FitRange>(range));
    if (const auto *failure = std::get_if<InputCheckFailure>(&prepared)) {
        showUserError(fromStd(failure->message));
        return;
    }
    // Cleared first so that a task ending without a result is recognised in fitEnded() instead of
    // showing the previous fit's values.
    m_result.reset();
    // A cancel from an earlier fit would otherwise still be set and stop this one.
    m_cancel = false;
    m_report->setPlainText(QStringLiteral("Fitting\u2026"));
    m_progressText->setText(QString());
    setFitting(true);
    // The request is moved into the task, so the thread works on its own data and not on the
    // controls. From start() until wait() has returned, m_result belongs to that thread.
    m_task = std::make_unique<BackgroundTask>(
        [this, request = std::get<FitRequest>(std::move(prepared))](BackgroundTask &) {
            m_result = fitImpurities(request, m_cancel,
                                     [this](int iteration) { emit fitProgressed(iteration); });
        });
    // Connected before start(), so that even a very short fit is noticed. Being queued, fitEnded()
    // runs in the dialog's thread and may destroy the task, which it could not do from within the
    // task's own signal.
    connect(m_task.get(), &BackgroundTask::finished, this, &FitDialog::fitEnded,
            Qt::QueuedConnection);
    m_task->start();
}

void FitDialog::showIteration(int iteration)
{
    // Iterations still queued when reject() took the task away are ignored.
    if (m_task)
        m_progressText->setText(QStringLiteral("Iteration ") + QString::number(iteration));
}

void FitDialog::cancelFit()
{
    // Only a request: the controls stay in their fitting state until the task has ended and
    // fitEnded() runs.
    m_cancel = true;
}

void FitDialog::fitEnded()
{
    // Closing the dialog has taken the task away already.
    if (!m_task)
        return;
    // Moving the task out makes isFitting() false at once, and the task is destroyed on return
    // from here, whichever branch is taken.
    const std::unique_ptr<BackgroundTask> task = std::move(m_task);
    // The fit's thread writes m_result, so it must have finished before the lines below read it.
    task->wait();
    setFitting(false);
    m_progressText->clear();
    if (!task->failure().isEmpty() || !m_result) {
        m_report->setPlainText(QStringLiteral("The fit failed: ") + task->failure());
        return;
    }
    // A cancelled fit leaves the range of an earlier completed one in place. A fit that ran to its
    // end without converging does count.
    if (!m_result->cancelled)
        m_fittedRange = m_result->range;
    m_report->setPlainText(fitReport(*m_result));
    m_applyButton->setEnabled(m_result->converged);
}

void FitDialog::apply()
{
    if (!m_result || !m_result->converged)
        return;
    // Based on the settings the dialog was opened with, so applying after several fits carries
    // over only the last result.
    const DataFileSettings fitted
        = settingsWithFittedValues(m_settings, *m_result, systemDecimalSeparator());
    // Accepting goes through done(), which settles the store's range, so receivers of applied()
    // find the dialog closed and the fitted range in place.
    accept();
    emit applied(fitted);
}

// Close, Escape and the title bar's button: a running fit is cancelled and waited for.
void FitDialog::reject()
{
    // Set before the task is destroyed, because destroying it waits for the thread; otherwise
    // closing would block until the fit ended by itself.
    m_cancel = true;
    // With no task left, a completion already queued returns early in fitEnded(), so this fit
    // changes neither the report nor the fitted range.
    m_task.reset();
    QDialog::reject();
}

// However the dialog ends, the store keeps the range of its last fit, or the one it had.
void FitDialog::done(int result)
{
    // If the dialog opened with 10 to 300 K and a fit over 50 to 200 K completed, the store keeps
    // 50 to 200, even if another range was typed afterwards. Without a completed fit it returns to
    // 10 to 300.
    m_comparisons.setFitRange(m_fittedRange.value_or(m_rangeBefore));
    QDialog::done(result);
}

} // namespace quorvane
