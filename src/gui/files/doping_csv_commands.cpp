// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/files/doping_csv_commands.h"

#include "gui/doping/doping_result_model.h"
#include "gui/files/file_saving.h"
#include "gui/toolkit/dialogs.h"
#include "gui/toolkit/file_dialog.h"

#include <QIODevice>

#include <string>

namespace quorvane {

// Builds the whole CSV in memory, header first and then one record per solved point, and writes it
// with the atomic save. Nothing is asked or written unless the model has both a request and rows.
void saveDopingCsv(const DopingResultModel &results, FileDialog &dialog)
{
    const DopingSweepRequest *request = results.request();
    // A request alone is not enough: the model has one from the start of a sweep, before its first
    // rows arrive.
    if (!request || results.resultCount() == 0) {
        showUserError(QStringLiteral("There is no doping sweep to save: run one first."));
        return;
    }
    dialog.setFileName(QStringLiteral("*.csv"));
    if (!dialog.exec() || dialog.fileName().isEmpty())
        return;
    const QString fileName = dialog.fileName();
    warnIfFileExists(fileName);
    // A sweep has at most some hundred thousand rows: written in one piece.
    saveFileAtomically(fileName, [&](QIODevice &device) {
        std::string bytes = dopingCsvHeader(*request);
        for (int index = 0; index < results.resultCount(); ++index)
            appendDopingCsvRecord(*request, std::size_t(index), results.row(index), bytes);
        // A short write counts as failure, so the temporary is discarded and an older file stays.
        return device.write(bytes.data(), qint64(bytes.size())) == qint64(bytes.size());
    });
}

} // namespace quorvane
