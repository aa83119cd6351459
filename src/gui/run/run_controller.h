// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "gui/run/sweep_worker.h"

#include <QList>
#include <QObject>

#include <memory>

class QAction;
class QWidget;

namespace quorvane {

enum class RunState { Idle, Running, Paused };

// The commands and inputs whose enabled state follows the run state.
struct RunControls
{
    QAction *run = nullptr;
    QAction *pause = nullptr;
    QAction *stop = nullptr;
    QAction *restart = nullptr;
    QAction *open = nullptr;
    QAction *saveAs = nullptr;
    QAction *allClear = nullptr;
    QAction *defaultSetting = nullptr;
    QAction *exit = nullptr;
    // Fit and the reference commands; null in windows without them.
    QAction *fit = nullptr;
    QAction *keepReference = nullptr;
    QAction *clearReferences = nullptr;
    // Locked while a sweep runs, so that what it computes stays what the window shows.
    QList<QWidget *> inputs;
};

// The run state and the sweep worker that belongs to it. It is the only place that enables or
// disables the run commands, the file and reset commands and the inputs: every transition ends
// in updateActions(), which sets all of them from the state, hasResults() and saving(). A worker
// exists exactly while the state is not Idle; destroying the controller stops it and waits for it.
class RunController : public QObject
{
    Q_OBJECT

public:
    explicit RunController(const RunControls &controls, QObject *parent = nullptr);
    ~RunController() override;

    RunState state() const { return m_state; }
    // The results of a run that has ended or was stopped are in the window, however few rows
    // they hold; All Clear and the next launch take them away. Save As follows this.
    bool hasResults() const { return m_hasResults; }
    // The sweep in progress, or null when Idle.
    SweepWorker *worker() const { return m_worker.get(); }

    // Idle to Running: takes the worker, whose signals the caller has connected, and lets it go.
    void start(std::unique_ptr<SweepWorker> worker);
    // Pause, Restart and Stop are ignored in a state they do not leave.
    // Running to Paused: the worker holds before its next row.
    void pause();
    // Paused to Running: the worker goes on where it held.
    void restart();
    // Running or Paused: the worker stops and is waited for; what it solved and the window has
    // not taken yet goes with it once the run finishes.
    void stop();
    // To Idle at the end of every run, completed or stopped; the worker is released.
    void finish();
    // All Clear emptied the window: no results to save any more.
    void clearResults();
    // Save As > Data writes the results on its own thread from Idle: until it ends, nothing may
    // start a run, clear the results or open, save or exit.
    void setSaving(bool saving);
    bool saving() const { return m_saving; }
    // A measurement to fit is loaded; Run > Fit... follows it.
    void setMeasurementLoaded(bool loaded);
    // References are kept; "Clear references" follows it.
    void setReferencesKept(bool kept);

signals:
    // A sweep or a save has begun (true) or the last of them has ended (false).
    void busyChanged(bool busy);

private:
    void updateActions();

    const RunControls m_controls;
    RunState m_state = RunState::Idle;
    bool m_hasResults = false;
    bool m_saving = false;
    bool m_busy = false;
    bool m_measurementLoaded = false;
    bool m_referencesKept = false;
    std::unique_ptr<SweepWorker> m_worker;
};

} // namespace quorvane
