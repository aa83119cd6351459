// File > Open and File > Save As > Data.
#include "gui/main_window.h"
#include "gui/settings/impurity_panel.h"
#include "gui/settings/material_panel.h"

#include "core/atomic_file.h"
#include "core/data_file_codec.h"
#include "core/data_file_run.h"
#include "gui/files/file_saving.h"
#include "gui/toolkit/background_task.h"
#include "gui/toolkit/dialogs.h"
#include "gui/toolkit/guarded_call.h"
#include "gui/toolkit/text_conversion.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QProgressBar>

#include <algorithm>
#include <span>
#include <string>
#include <vector>

using namespace quorvane;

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
void writeDataFile(const QString &fileName, const std::string &head, const SavedTable &table,
                   BackgroundTask &task)
{
    AtomicFile file(QFile::encodeName(fileName).toStdString());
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

    // The rows are written on a thread of their own while the window stays responsive; the
    // commands that could change them are off until the save ends (or the window goes).
    const ResultTableModel &results = m_resultsPanel->resultModel();
    SavedTable table {results.results(), std::size_t(results.tableRowCount() - 1),
                      results.intrinsic(), results.decimalSeparator()};
    m_dataSave = std::make_unique<BackgroundTask>(
        [fileName = m_lastFileName, head = std::move(head), table](BackgroundTask &task) {
            writeDataFile(fileName, head, table, task);
        });
    connect(
        m_dataSave.get(), &BackgroundTask::progressed, this,
        [this](int percent) { m_progressBar->setValue(percent); }, Qt::QueuedConnection);
    connect(
        m_dataSave.get(), &BackgroundTask::finished, this,
        [this, fileName = m_lastFileName] { guardedCall([&] { endDataSave(fileName); }); },
        Qt::QueuedConnection);
    m_progressBar->setRange(0, 100);
    m_progressBar->setValue(0);
    m_runController->setSaving(true);
    m_dataSave->start();
}

void MainWindow::endDataSave(const QString &fileName)
{
    if (!m_dataSave)
        return;
    m_dataSave->wait();
    const QString failure = m_dataSave->failure();
    m_dataSave.reset();
    m_progressBar->setValue(0);
    m_runController->setSaving(false);
    if (!failure.isEmpty())
        showFileError(cannotSaveMessage(fileName, failure));
    if (m_closeWhenSaved)
        close();
}
