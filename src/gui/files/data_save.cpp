// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/files/data_save.h"

#include "gui/toolkit/guarded_call.h"

namespace quorvane {

// Runs one save at a time, with m_save doubling as the busy flag. start() prepares the save,
// connects its task and sets it going; the task's finished signal is queued back to end(), which
// frees the slot and reports. A close held back by holdClose() is released there too.
DataSave::DataSave(QObject *parent)
    : QObject(parent)
{ }

DataSave::~DataSave() = default;

bool DataSave::start(FileDialog &dialog, const DataFileSettings &settings,
                     const ConductionTypeTexts &conduction, const ResultTableModel &results)
{
    if (m_save)
        return false;
    m_save = prepareDataFileSave(dialog, settings, conduction, results);
    if (!m_save)
        return false;
    // The signals are connected before the task starts, so that even a very short save reaches
    // end().
    BackgroundTask *task = m_save->task.get();
    connect(task, &BackgroundTask::progressed, this, &DataSave::progressed, Qt::QueuedConnection);
    connect(
        task, &BackgroundTask::finished, this, [this] { guardedCall([this] { end(); }); },
        Qt::QueuedConnection);
    emit started(m_save->fileName);
    task->start();
    return true;
}

bool DataSave::holdClose()
{
    if (!m_save)
        return false;
    m_closeWhenEnded = true;
    return true;
}

void DataSave::end()
{
    if (!m_save)
        return;
    m_save->task->wait();
    // Moved out first, so that isSaving() is already false for whoever handles ended().
    const DataFileSave save = std::move(*m_save);
    m_save.reset();
    emit ended();
    save.reportFailure();
    if (m_closeWhenEnded)
        emit closeReady();
}

} // namespace quorvane
