#include "gui/files/data_file_commands.h"

#include "gui/files/file_saving.h"
#include "gui/results/result_table_model.h"
#include "gui/toolkit/dialogs.h"
#include "gui/toolkit/file_dialog.h"
#include "gui/toolkit/text_conversion.h"

#include <QIODevice>

#include <algorithm>
#include <string>
#include <vector>

namespace quorvane {

namespace {

// The rows the save encodes at a time: enough to write in large pieces, few enough that their
// texts cost little next to the table's numbers.
constexpr std::size_t SavedRowsPerBlock = 4096;

} // namespace

std::optional<DataFileSettings> readDataFileSettings(const QString &fileName)
{
    const std::optional<std::string> bytes = readWholeFile(fileName);
    if (!bytes)
        return std::nullopt;
    try {
        return decodeDataFile(*bytes, toStd(fileName));
    } catch (const DataFileError &error) {
        showFileError(fromStd(error.what()));
        return std::nullopt;
    }
}

QString saveDataFile(FileDialog &dialog, const DataFileSettings &settings,
                     const ConductionTypeTexts &conduction, const ResultTableModel &results)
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
        MessageBox(fromStd(error.what()), QStringLiteral("Error"));
        return QString();
    }

    dialog.FileName = QStringLiteral("*.txt");
    if (!dialog.Execute())
        return QString();
    const QString fileName = dialog.FileName;
    warnIfFileExists(fileName);
    // The lines go to the file a block at a time as they are made from the table's numbers:
    // however many rows it has, the save holds no copy of its text.
    const std::size_t resultRows = size_t(results.resultCount());
    const std::size_t tableRows = size_t(results.tableRowCount() - 1);
    saveFileAtomically(fileName, [&](QIODevice &device) {
        const auto writeAll = [&device](const std::string &bytes) {
            return device.write(bytes.data(), qint64(bytes.size())) == qint64(bytes.size());
        };
        if (!writeAll(head))
            return false;
        std::vector<ResultTexts> block;
        std::string bytes;
        for (std::size_t first = 0; first < tableRows; first += SavedRowsPerBlock) {
            const std::size_t end = std::min(tableRows, first + SavedRowsPerBlock);
            block.resize(end - first);
            for (std::size_t index = first; index < end; ++index) {
                block[index - first]
                    = index < resultRows ? results.texts(int(index)) : ResultTexts {};
            }
            bytes.clear();
            appendEncodedResultLines(block, bytes);
            if (!writeAll(bytes))
                return false;
        }
        return writeAll(encodeDataFilePadding(tableRows));
    });
    return fileName;
}

} // namespace quorvane
