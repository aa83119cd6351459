// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "gui/files/data_file_commands.h"

#include <QObject>
#include <QString>

#include <optional>

namespace quorvane {

class FileDialog;
class ResultTableModel;

// File > Save As > Data from its command to its end, as RunSession is a run's: the file is
// written on a thread of its own while the window stays served, one save at a time. The table
// it reads must not change until ended() (the run commands are off meanwhile). Destroyed
// before, the save is abandoned and the old file stays as it was.
class DataSave : public QObject
{
    Q_OBJECT

public:
    explicit DataSave(QObject *parent = nullptr);
    ~DataSave() override;

    bool isSaving() const { return m_save.has_value(); }

    // Asks for a name and starts the save of `settings`, the conduction texts and the table;
    // false when no save started (cancelled, refused, or one is under way).
    bool start(FileDialog &dialog, const DataFileSettings &settings,
               const ConductionTypeTexts &conduction, const ResultTableModel &results);

    // Closing the window while a save is under way waits for it: true when it must wait, and
    // closeReady() follows once the file is whole or the save has failed and said why.
    bool holdClose();

signals:
    void started(const QString &fileName);
    // The share of the rows written, 0 to 100.
    void progressed(int percent);
    // The file is whole, or its failure has been shown.
    void ended();
    void closeReady();

private:
    void end();

    std::optional<DataFileSave> m_save;
    bool m_closeWhenEnded = false;
};

} // namespace quorvane
