#pragma once

// File > Open and File > Save As > Data, as functions of what they need.

#include "core/data_file_codec.h"
#include "core/temperature_sweep.h"

#include <QString>

#include <optional>

namespace quorvane {

class FileDialog;
class ResultTableModel;

// The settings of the data file `fileName`, read and checked whole, or nullopt after showing
// why they cannot be: a foreign or truncated file then leaves the user's work as it was.
std::optional<DataFileSettings> readDataFileSettings(const QString &fileName);

// Asks for a name with `dialog` and saves the settings, the conduction texts and every row of
// the table under its header, the empty ones below the results included, streamed from the
// table's numbers. A text Shift-JIS cannot hold refuses the save before a name is asked for.
// Returns the name chosen, empty when none was.
QString saveDataFile(FileDialog &dialog, const DataFileSettings &settings,
                     const ConductionTypeTexts &conduction, const ResultTableModel &results);

} // namespace quorvane
