// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/run/run_controller.h"

#include <QAction>
#include <QWidget>

namespace quorvane {

RunController::RunController(const RunControls &controls, QObject *parent)
    : QObject(parent)
    , m_controls(controls)
{
    updateActions();
}

RunController::~RunController() = default;

void RunController::start(std::unique_ptr<SweepWorker> worker)
{
    m_worker = std::move(worker);
    m_state = RunState::Running;
    m_hasResults = false;
    updateActions();
    m_worker->start();
}

void RunController::pause()
{
    if (m_state != RunState::Running)
        return;
    m_worker->suspend();
    m_state = RunState::Paused;
    updateActions();
}

void RunController::restart()
{
    if (m_state != RunState::Paused)
        return;
    m_worker->resume();
    m_state = RunState::Running;
    updateActions();
}

void RunController::stop()
{
    if (m_state == RunState::Idle)
        return;
    m_worker->stop();
    m_worker->waitUntilEnded();
}

void RunController::finish()
{
    m_worker.reset();
    m_state = RunState::Idle;
    m_hasResults = true;
    updateActions();
}

void RunController::clearResults()
{
    m_hasResults = false;
    updateActions();
}

void RunController::setSaving(bool saving)
{
    m_saving = saving;
    updateActions();
}

void RunController::setMeasurementLoaded(bool loaded)
{
    m_measurementLoaded = loaded;
    updateActions();
}

void RunController::setReferencesKept(bool kept)
{
    m_referencesKept = kept;
    updateActions();
}

void RunController::updateActions()
{
    const bool idle = m_state == RunState::Idle;
    // A save reads the results on its own thread: nothing may change them until it ends.
    const bool free = idle && !m_saving;
    const bool running = m_state == RunState::Running;
    const bool paused = m_state == RunState::Paused;
    m_controls.run->setEnabled(free);
    m_controls.pause->setEnabled(running);
    m_controls.stop->setEnabled(running || paused);
    m_controls.restart->setEnabled(paused);
    // Open, All Clear and "defult" would clear what the sweep is writing; Exit, too, waits
    // until the sweep has ended or been stopped.
    for (QAction *command :
         {m_controls.open, m_controls.allClear, m_controls.defaultSetting, m_controls.exit})
        command->setEnabled(free);
    m_controls.saveAs->setEnabled(free && m_hasResults);
    for (QWidget *input : m_controls.inputs)
        input->setEnabled(idle);
    // A fit applies its values by running; a reference is a run's rows, whole.
    const auto enable = [](QAction *action, bool enabled) {
        if (action)
            action->setEnabled(enabled);
    };
    enable(m_controls.fit, free && m_measurementLoaded);
    enable(m_controls.keepReference, free && m_hasResults);
    enable(m_controls.clearReferences, m_referencesKept);
    if (m_busy != !free) {
        m_busy = !free;
        emit busyChanged(m_busy);
    }
}

} // namespace quorvane
