// File > Open and File > Save As > Data.
#include "gui/main_window.h"
#include "gui/settings/impurity_panel.h"
#include "gui/settings/material_panel.h"

#include "core/data_file_codec.h"
#include "core/data_file_run.h"
#include "gui/files/file_saving.h"
#include "gui/toolkit/dialogs.h"
#include "gui/toolkit/text_conversion.h"

#include <QDir>
#include <QIODevice>
#include <QLineEdit>

#include <algorithm>
#include <span>
#include <string>
#include <vector>

using namespace quorvane;

namespace {

// The rows the save encodes at a time: enough to write in large pieces, few enough that their
// texts cost little next to the table's numbers.
constexpr std::size_t SavedRowsPerBlock = 4096;

} // namespace

void MainWindow::openDataFile()
{
    if (!m_openDialog.Execute() || m_openDialog.FileName.isEmpty())
        return;
    openDataFileNamed(m_openDialog.FileName);
}

void MainWindow::openDataFileNamed(const QString &fileName)
{
    // The file is read and checked whole before All Clear: a foreign or truncated file then
    // leaves the user's work as it was and never starts a run from half its settings.
    const std::optional<std::string> bytes = readWholeFile(fileName);
    if (!bytes)
        return;
    DataFileSettings settings;
    try {
        settings = decodeDataFile(*bytes, toStd(fileName));
    } catch (const DataFileError &error) {
        showFileError(fromStd(error.what()));
        return;
    }

    allClear();
    m_lastFileName = fileName;
    // Showing the material does not load its presets: the file's constants stay.
    m_materialPanel->setInputTexts(fromStd(settings.material), runInputTexts(settings));
    m_materialPanel->setStatistics(settings.statistics);
    m_donorPanel->setLevels(settings.donors);
    m_acceptorPanel->setLevels(settings.acceptors);
    startCalculation();
}

void MainWindow::saveData()
{
    // The values in the order of their lines in the file.
    DataFileContent content;
    content.settings
        = dataFileSettings(toStd(m_materialPanel->materialText()), m_materialPanel->inputTexts(),
                           m_donorPanel->levels(), m_acceptorPanel->levels());
    content.settings.statistics = m_materialPanel->statistics();
    const ConductionTypeTexts conduction = m_resultsPanel->conductionTexts();
    content.majorityCarrier = conduction.majorityCarrier;
    content.minorityCarrier = conduction.minorityCarrier;
    content.type = conduction.type;
    // A text Shift-JIS cannot hold refuses the save before a name is asked for. Only the head
    // can hold one: the result texts are digits, signs, "E" and the ASCII decimal separator.
    std::string head;
    try {
        head = encodeDataFileHead(content);
    } catch (const DataFileError &error) {
        MessageBox(fromStd(error.what()), QStringLiteral("Error"));
        return;
    }

    m_saveDataDialog.FileName = QStringLiteral("*.txt");
    if (!m_saveDataDialog.Execute())
        return;
    m_lastFileName = m_saveDataDialog.FileName;
    warnIfFileExists(m_lastFileName);
    // Every row under the header, the empty ones below the results included: the file shows
    // the table as it stands. The lines go to the file a block at a time as they are made from
    // the table's numbers: however many rows it has, the save holds no copy of its text.
    const ResultTableModel &results = m_resultsPanel->resultModel();
    const std::size_t resultRows = size_t(results.resultCount());
    const std::size_t tableRows = size_t(results.tableRowCount() - 1);
    saveFileAtomically(m_lastFileName, [&](QIODevice &device) {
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
}
