// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// File steps shared by the save and open commands: the "Same file name" warning and atomic
// writing, each reporting its own failure by a message naming the file.

#include <QString>

#include <functional>
#include <optional>
#include <string>

class QIODevice;

namespace quorvane {

// Every save command warns once when the chosen file exists; the save then replaces it.
void warnIfFileExists(const QString &fileName);

// Writes `fileName` through a temporary file that takes its place only once everything is
// written, so a failure part way leaves an older file as it was: the atomic save the batch tool
// uses too. `write` returns false when it could not write everything. Returns whether the file
// was saved; a failure has been shown.
bool saveFileAtomically(const QString &fileName, const std::function<bool(QIODevice &)> &write);

// The message of a save of `fileName` that failed for `reason` (the system's words).
QString cannotSaveMessage(const QString &fileName, const QString &reason);

// Shows a problem with a file as the application's general error display would.
void showFileError(const QString &message);

} // namespace quorvane
