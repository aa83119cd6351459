// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/boltzmann_validity.h"
#include "core/data_file_codec.h"
#include "core/input_checks.h"
#include "core/temperature_sweep.h"
#include "gui/run/run_controller.h"

#include <QElapsedTimer>
#include <QObject>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace quorvane {

class ChartPanel;
class ResultsPanel;

// A run from its command to its end: the input checks, the sweep worker under the run
// controller, and the GUI-thread side of the sweep. The worker only computes; every change it
// causes is made here, whole steps at a time, in the order the sweep defines, into the results
// panel and the chart panel through their interfaces. Progress, status texts and failures go
// out by signals, for the window's status line and message boxes.
class SweepSession : public QObject
{
    Q_OBJECT

public:
    // The run controller is the window's, shared with the doping sweep.
    SweepSession(RunController &runController, ResultsPanel &results, ChartPanel &charts,
                 QObject *parent = nullptr);
    ~SweepSession() override;

    // The run state, read-only: the commands below change it.
    const RunController &runController() const { return m_runController; }

    // The run whose rows the results show, as it was asked for: what Save As > Data records,
    // however the settings were edited since. Null when there are no results.
    const RunRequest *shownRun() const { return m_run ? &*m_run : nullptr; }

    // Run: checks `settings` and starts a sweep of them. A failed check is shown, and nothing
    // else changes; a text that is not a number throws ConversionError before anything is
    // cleared, the previous results still in place.
    void start(const DataFileSettings &settings);
    void pause();
    // Steps that arrived while paused land now.
    void restart();
    // The rows in progress end and the worker with them; the table keeps exactly the rows it
    // showed. Nothing happens when no sweep runs.
    void stop();
    // All Clear emptied the window: no results to save any more.
    void clearResults();
    // Save As > Data reads the results on its own thread until it ends (see RunController).
    void setSaving(bool saving);

signals:
    // A failed check of a material constant: Advanced mode is to be ticked so the user sees it.
    void advancedModeNeeded();
    // The first status panel's text.
    void statusMessage(const QString &text);
    // The progress bar's range (0 to maximum) and position, and the percentage panel's text.
    void progressMaximum(int maximum);
    void progressPosition(int position);
    void percentage(const QString &text);
    // The sweep ended early for a system reason; the rows that landed stay.
    void failed(const QString &message);

private:
    void begin(const CarrierSolver &solver);
    void applyPendingSteps();
    void applySteps(std::vector<ResultRow> &&steps);
    void end();
    // Hands the charts the rows outside Boltzmann validity so far: at most every so often
    // during the sweep, and whenever `now`.
    void shadeValidity(bool now);
    // The shading, and its sentence for the status line (empty when every row is valid).
    void showValidity();

    ResultsPanel &m_results;
    ChartPanel &m_charts;
    RunController &m_runController;
    std::optional<RunRequest> m_run;
    // Where the rows shown lie outside Boltzmann validity, followed as they land.
    BoltzmannValidityRanges m_validity {Statistics::Boltzmann};
    bool m_validityShaded = true;
    QElapsedTimer m_sinceShaded;
};

} // namespace quorvane
