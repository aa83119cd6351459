// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// File > Open and File > Save As > Data, as functions of what they need.

#include "core/conduction_type_texts.h"
#include "core/data_file_codec.h"

#include <QString>

#include "gui/toolkit/background_task.h"

#include <memory>
#include <optional>

namespace quorvane {

class FileDialog;
class ResultTableModel;

// The settings of the data file `fileName`, read and checked whole, or nullopt after showing
// why they cannot be: a foreign or truncated file then leaves the user's work as it was.
std::optional<DataFileSettings> readDataFileSettings(const QString &fileName);

// A Save As > Data under way. Its task writes the file on a thread of its own, reading the
// table's numbers: nothing may change them until it has finished. Destroyed before, the save is
// abandoned: the old file stays as it was and no temporary is left.
struct DataFileSave
{
    QString fileName;
    std::unique_ptr<BackgroundTask> task;

    // Once the task has finished: shows why the file was not saved, if it was not.
    void reportFailure() const;
};

// Asks for a name with `dialog` and prepares the save of the settings, the conduction texts
// and every row of the table under its header, the empty ones below the results included,
// streamed from the table's numbers. The caller connects the task's signals and starts it. A
// text Shift-JIS cannot hold refuses the save before a name is asked for. Nothing when no
// name was chosen or the save was refused.
std::optional<DataFileSave> prepareDataFileSave(FileDialog &dialog,
                                                const DataFileSettings &settings,
                                                const ConductionTypeTexts &conduction,
                                                const ResultTableModel &results);

} // namespace quorvane
