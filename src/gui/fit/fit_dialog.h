// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "core/data_file_codec.h"
#include "core/impurity_fit.h"
#include "core/impurity_kind.h"

#include <QDialog>

#include <atomic>
#include <memory>
#include <optional>
#include <vector>

class QCheckBox;
class QGridLayout;
class QLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;

namespace quorvane {

class BackgroundTask;
class ComparisonStore;

// Run > Fit...: the user picks what to vary (each level's density and ionization energy, and
// the Hall factor), the fit runs on a thread of its own with its progress shown and can be
// cancelled, and the result is shown with its standard errors, chi^2 per degree of freedom,
// iterations and correlations. "Apply" hands the settings with the fitted values over;
// "Close" changes nothing. The settings and the measurement are the ones it was opened with.
class FitDialog : public QDialog
{
    Q_OBJECT
public:
    // Fits `settings` to the measurement `comparisons` holds now, over the range typed in
    // "From" and "To", which the store holds while the dialog is open (so the charts show the
    // points left out) and keeps after a fit; closing without a fit puts the range back.
    FitDialog(const DataFileSettings &settings, ComparisonStore &comparisons,
              QWidget *parent = nullptr);
    ~FitDialog() override;

    bool isFitting() const { return m_task != nullptr; }

signals:
    // "Apply" after a converged fit: the settings with the fitted values in their tables.
    void applied(const DataFileSettings &fitted);
    // From the fit's thread, after each iteration; the dialog shows it, queued.
    void fitProgressed(int iteration);

protected:
    void reject() override;
    void done(int result) override;

private:
    struct VaryChoice
    {
        FitParameter parameter;
        QCheckBox *check;
    };
    void addLevelRows(QGridLayout *grid, ImpurityKind kind);
    QLayout *makeRangeRow();
    // The range typed, or why it is none.
    std::variant<FitRange, InputCheckFailure> typedRange() const;
    void rangeEdited();
    std::vector<FitParameter> chosenParameters() const;
    void startFit();
    void cancelFit();
    void showIteration(int iteration);
    void fitEnded();
    void apply();
    void setFitting(bool fitting);

    const DataFileSettings m_settings;
    const std::shared_ptr<const Measurement> m_measurement;
    ComparisonStore &m_comparisons;
    // The store's range when the dialog opened, and the range of its last fit.
    const FitRange m_rangeBefore;
    std::optional<FitRange> m_fittedRange;
    std::vector<VaryChoice> m_choices;
    QCheckBox *m_hallFactorCheck;
    QLineEdit *m_hallFactorEdit;
    QLineEdit *m_fromEdit;
    QLineEdit *m_toEdit;
    QPushButton *m_fitButton;
    QPushButton *m_cancelButton;
    QPushButton *m_applyButton;
    QPushButton *m_closeButton;
    QProgressBar *m_progress;
    QLabel *m_progressText;
    QPlainTextEdit *m_report;

    // Written by the fit's thread before its task finishes, read after.
    std::optional<FitResult> m_result;
    std::atomic<bool> m_cancel = false;
    std::unique_ptr<BackgroundTask> m_task;
};

} // namespace quorvane
