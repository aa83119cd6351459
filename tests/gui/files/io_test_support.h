#pragma once

// Shared pieces of the save, open and picture tests: dialogs answered from a script, and a
// window filled straight from a data file's content.

#include "core/data_file_codec.h"
#include "core/data_file_fixtures.h"
#include "gui/main_window.h"
#include "gui/results/result_table.h"
#include "gui/settings/settings_controls.h"
#include "gui/toolkit/dialogs.h"
#include "gui/toolkit/text_conversion.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QStringList>

#include <algorithm>

namespace quorvane::test {

// Answers every file dialog from `fileNames` (an empty queue or an empty text is a cancel),
// records the initial name each dialog was shown with and every message box. Installed for
// its lifetime.
class ScriptedDialogs : public Dialogs
{
public:
    ScriptedDialogs() { install(this); }
    ~ScriptedDialogs() override { install(nullptr); }

    void messageBox(const QString &text, const QString &caption) override
    {
        messages.append(text);
        captions.append(caption);
    }
    QString openFileName(const QString &, const QString &initialName) override
    {
        return answer(initialName);
    }
    QString saveFileName(const QString &, const QString &initialName) override
    {
        return answer(initialName);
    }

    QStringList fileNames;
    QStringList initialNames;
    QStringList messages;
    QStringList captions;

private:
    QString answer(const QString &initialName)
    {
        initialNames.append(initialName);
        return fileNames.isEmpty() ? QString() : fileNames.takeFirst();
    }
};

// Puts `content` into the controls as a finished run would have left it; the data table keeps
// at least its 20 rows, so a short result is followed by empty rows.
inline void showInWindow(MainWindow &form, const DataFileContent &content)
{
    const DataFileSettings &settings = content.settings;
    form.materialPanel().setInputTexts(fromStd(settings.material),
                                       {settings.startT, settings.endT, settings.stepT,
                                        settings.eg0, settings.alphaE4, settings.beta, settings.mc,
                                        settings.mdeRatio, settings.mdhRatio});
    form.donorPanel().setLevels(settings.donors);
    form.acceptorPanel().setLevels(settings.acceptors);
    form.majorityCarrierEdit->setText(fromStd(content.majorityCarrier));
    form.minorityCarrierEdit->setText(fromStd(content.minorityCarrier));
    form.conductionTypeEdit->setText(fromStd(content.type));

    // The table keeps numbers: the rows up to the first empty one, as the texts denote them.
    std::vector<ResultRow> rows;
    for (const ResultTexts &texts : content.resultRows) {
        if (texts[0].empty())
            break;
        rows.push_back(numbersOf(texts));
    }
    showResults(form, rows, content.type == "Intrinsic");
}

// The content as the window shows and saves it once showInWindow has put it there: each
// result row's texts made again from the numbers they denote.
inline DataFileContent asShown(DataFileContent content)
{
    const bool intrinsic = content.type == "Intrinsic";
    for (ResultTexts &texts : content.resultRows) {
        if (!texts[0].empty())
            texts = formatResultRow(numbersOf(texts), intrinsic);
    }
    return content;
}

inline QByteArray fileBytes(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

inline bool writeFile(const QString &fileName, const QByteArray &bytes)
{
    QFile file(fileName);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace quorvane::test
