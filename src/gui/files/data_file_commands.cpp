// File > Open and File > Save As > Data.
#include "gui/main_window.h"

#include "gui/toolkit/text_conversion.h"
#include "gui/toolkit/dialogs.h"
#include "core/data_file_codec.h"
#include "gui/files/file_saving.h"

#include <QComboBox>
#include <QDir>
#include <QIODevice>
#include <QLineEdit>

#include <algorithm>

using namespace quorvane;

namespace {

std::vector<ImpurityLevel> impurityRows(const StringGrid &table, int count)
{
    std::vector<ImpurityLevel> levels;
    levels.reserve(size_t(std::max(count, 0)));
    for (int row = 1; row <= count; ++row) {
        levels.push_back(
            {toStd(table.Cells(0, row)), toStd(table.Cells(1, row)), toStd(table.Cells(2, row))});
    }
    return levels;
}

// Row `index` under the header (grid row index + 1).
ResultTexts resultRow(const StringGrid &table, std::size_t index)
{
    ResultTexts texts;
    for (int column = 0; column < int(texts.size()); ++column)
        texts[size_t(column)] = table.CellUtf8(column, int(index) + 1);
    return texts;
}

// As many rows as were loaded, all in view, as if they had been added one by one.
void fillImpurityTable(StringGrid &table, const std::vector<ImpurityLevel> &levels)
{
    const int count = int(levels.size());
    table.SetRowCount(std::max(5, count + 1));
    for (int row = 1; row <= count; ++row) {
        const ImpurityLevel &level = levels[size_t(row - 1)];
        table.SetCell(0, row, fromStd(level.element));
        table.SetCell(1, row, fromStd(level.energy));
        table.SetCell(2, row, fromStd(level.density));
    }
}

} // namespace

void TForm1::OpenO1Click()
{
    if (!OpenDialog1.Execute() || OpenDialog1.FileName.isEmpty())
        return;
    const QString fileName = OpenDialog1.FileName;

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

    AllClear1Click();
    LastFileName = fileName;
    // Setting the text does not run ComboBox3Change, so the file's constants stay, not the
    // presets of the material it names.
    ComboBox3->setEditText(fromStd(settings.material));
    Edit5->setText(fromStd(settings.startT));
    Edit6->setText(fromStd(settings.endT));
    Edit7->setText(fromStd(settings.stepT));
    Edit8->setText(fromStd(settings.eg0));
    Edit9->setText(fromStd(settings.alphaE4));
    Edit10->setText(fromStd(settings.beta));
    Edit14->setText(fromStd(settings.mc));
    Edit15->setText(fromStd(settings.mdeRatio));
    Edit16->setText(fromStd(settings.mdhRatio));
    fillImpurityTable(*StringGrid2, settings.donors);
    fillImpurityTable(*StringGrid3, settings.acceptors);
    DonorCount = int(settings.donors.size());
    AcceptorCount = int(settings.acceptors.size());
    StartCalculation();
}

void TForm1::Date1Click()
{
    // Each value is read in the order of its line in the file.
    DataFileContent content;
    DataFileSettings &settings = content.settings;
    settings.material = toStd(ComboBox3->currentText());
    settings.startT = toStd(Edit5->text());
    settings.endT = toStd(Edit6->text());
    settings.stepT = toStd(Edit7->text());
    settings.eg0 = toStd(Edit8->text());
    settings.alphaE4 = toStd(Edit9->text());
    settings.beta = toStd(Edit10->text());
    settings.mc = toStd(Edit14->text());
    settings.mdeRatio = toStd(Edit15->text());
    settings.mdhRatio = toStd(Edit16->text());
    settings.donors = impurityRows(*StringGrid2, DonorCount);
    settings.acceptors = impurityRows(*StringGrid3, AcceptorCount);
    content.majorityCarrier = toStd(Edit11->text());
    content.minorityCarrier = toStd(Edit12->text());
    content.type = toStd(Edit13->text());
    // Every row under the header, empty ones included: the file shows the table as it stands.
    // The rows go straight from the table into lines, never copied whole in between.
    const std::size_t tableRows = size_t(std::max(StringGrid1->RowCount() - 1, 0));
    Memo1.Assign(composeDataFileLines(
        content, tableRows, [this](std::size_t index) { return resultRow(*StringGrid1, index); }));

    // A text Shift-JIS cannot hold refuses the save before a name is asked for.
    std::string bytes;
    try {
        bytes = encodeDataFile(Memo1.Lines());
    } catch (const DataFileError &error) {
        MessageBox(fromStd(error.what()), QStringLiteral("Error"));
        return;
    }

    SaveDialog1.FileName = QStringLiteral("*.txt");
    if (!SaveDialog1.Execute())
        return;
    LastFileName = SaveDialog1.FileName;
    warnIfFileExists(LastFileName);
    saveFileAtomically(LastFileName, [&bytes](QIODevice &device) {
        return device.write(bytes.data(), qint64(bytes.size())) == qint64(bytes.size());
    });
}
