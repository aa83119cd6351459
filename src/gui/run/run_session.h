// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "gui/run/run_controller.h"

#include <QObject>
#include <QString>

namespace quorvane {

class RunKind;

// A run of any kind from its command to its end: the kind's checks, the sweep worker under the
// window's run controller, and the GUI-thread side that takes the worker's rows in slices and
// hands each batch whole to the kind's sink. The window holds one session; Pause, Restart and
// Stop act on whatever it runs. Progress, status texts and failures go out by signals, for the
// window's status line and message boxes.
class RunSession : public QObject
{
    Q_OBJECT

public:
    explicit RunSession(RunController &runController, QObject *parent = nullptr);
    ~RunSession() override;

    // Checks the inputs of `kind` and starts a run of it; ignored unless Idle. A failed check
    // is shown and nothing else changes; a text that is not a number throws ConversionError
    // before anything is cleared, the previous results still in place.
    void start(RunKind &kind);
    void pause();
    // Rows that arrived while paused land now.
    void restart();
    // The rows in progress end and the worker with them; the sink keeps exactly the rows it
    // showed. Nothing happens when no run is going.
    void stop();
    // All Clear emptied the window: no results to save any more.
    void clearResults();

signals:
    // A failed check of a material constant: Advanced mode is to be ticked so the user sees it.
    void advancedModeNeeded();
    // The first status panel's text.
    void statusMessage(const QString &text);
    // The progress bar's range (0 to maximum) and position, and the percentage panel's text.
    void progressMaximum(int maximum);
    void progressPosition(int position);
    void percentage(const QString &text);
    // The run has ended, completed or stopped; its rows stay.
    void finished();
    // The run ended early for a system reason; the rows that landed stay.
    void failed(const QString &message);

private:
    enum class Ending { Completed, Stopped, DiscardedWhilePaused };

    void applyPendingSteps();
    void showProgress(const SweepProgress &progress);
    void end(Ending ending);

    RunController &m_runController;
    // The kind of the run going or last run; null before the first.
    RunKind *m_kind = nullptr;
};

} // namespace quorvane
