// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/files/data_file_commands.h"

#include "core/atomic_file.h"
#include "core/solving_threads.h"
#include "gui/files/file_saving.h"
#include "gui/results/result_table_model.h"
#include "gui/toolkit/dialogs.h"
#include "gui/toolkit/file_dialog.h"
#include "gui/toolkit/text_conversion.h"

#include <QFile>

#include <algorithm>
#include <span>
#include <string>
#include <vector>

namespace quorvane {

namespace {

// The rows the save encodes at a time: enough to write in large pieces, few enough that their
// texts cost little next to the table's numbers, and that an abandoned save stops soon.
constexpr std::size_t SavedRowsPerBlock = 16384;

// What the save reads of the data table: its numbers, which no command changes while the save
// runs, and how they are shown.
struct SavedTable
{
    std::span<const ResultRow> results;
    std::size_t tableRows; // every row under the header, the empty ones below the results too
    bool intrinsic;
    char decimalSeparator;
};

// On the save's own thread. The file shows the table as it stands; the lines go to it a block
// at a time as they are made from the numbers, so however many rows there are the save holds
// no copy of their text. An abandoned save never commits: its temporary goes with `file`.
void writeDataFile(const std::string &fileName, const std::string &head, const SavedTable &table,
                   BackgroundTask &task)
{
    AtomicFile file(fileName);
    bool written = file.write(head);
    std::vector<ResultTexts> block;
    std::string bytes;
    for (std::size_t first = 0; written && first < table.tableRows; first += SavedRowsPerBlock) {
        if (task.abandoned())
            return;
        const std::size_t end = std::min(table.tableRows, first + SavedRowsPerBlock);
        block.resize(end - first);
        // The texts are most of a row's work: they are made on every core, as the batch tool
        // makes them.
        forEachInParallel(block.size(), 0, [&](std::size_t begin, std::size_t stop) {
            for (std::size_t index = first + begin; index < first + stop; ++index) {
                block[index - first] = index < table.results.size()
                    ? formatResultRow(table.results[index], table.intrinsic, table.decimalSeparator)
                    : ResultTexts {};
            }
        });
        bytes.clear();
        appendEncodedResultLines(block, bytes);
        written = file.write(bytes);
        task.reportProgress(end, table.tableRows);
    }
    if (task.abandoned())
        return;
    if (written && file.write(encodeDataFilePadding(table.tableRows)) && file.commit())
        return;
    task.fail(file.failure() ? QString::fromLocal8Bit(file.failure()->reason)
                             : QStringLiteral("its content could not be written"));
}

} // namespace

std::optional<DataFileSettings> readDataFileSettings(const QString &fileName)
{
    try {
        return readDataFile(toStd(fileName));
    } catch (const DataFileError &error) {
        showFileError(fromStd(error.what()));
        return std::nullopt;
    }
}

std::optional<DataFileSave> prepareDataFileSave(FileDialog &dialog,
                                                const DataFileSettings &settings,
                                                const ConductionTypeTexts &conduction,
                                                const ResultTableModel &results)
{
    // The values in the order of their lines in the file.
    DataFileContent content;
    content.settings = settings;
    content.majorityCarrier = conduction.majorityCarrier;
    content.minorityCarrier = conduction.minorityCarrier;
    content.type = conduction.type;
    // Only the head can hold a text Shift-JIS cannot: the result texts are digits, signs, "E"
    // and the ASCII decimal separator.
    std::string head;
    try {
        head = encodeDataFileHead(content);
    } catch (const DataFileError &error) {
        showUserError(fromStd(error.what()));
        return std::nullopt;
    }

    dialog.setFileName(QStringLiteral("*.txt"));
    if (!dialog.exec())
        return std::nullopt;
    DataFileSave save;
    save.fileName = dialog.fileName();
    warnIfFileExists(save.fileName);
    const SavedTable table {results.results(), std::size_t(results.tableRowCount() - 1),
                            results.intrinsic(), results.decimalSeparator()};
    save.task = std::make_unique<BackgroundTask>(
        [fileName = QFile::encodeName(save.fileName).toStdString(), head = std::move(head),
         table](BackgroundTask &task) { writeDataFile(fileName, head, table, task); });
    return save;
}

void DataFileSave::reportFailure() const
{
    if (!task->failure().isEmpty())
        showFileError(cannotSaveMessage(fileName, task->failure()));
}

} // namespace quorvane
