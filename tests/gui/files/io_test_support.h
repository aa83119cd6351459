// SPDX-License-Identifier: GPL-3.0-or-later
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

#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <functional>
#include <memory>

namespace quorvane::test {

// Answers every file dialog from `fileNames` (an empty queue or an empty text is a cancel) and
// every other dialog with `dialogAnswer`,
// records the filter and initial name each dialog was shown with and every message box. Installed
// for its lifetime.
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
    QString openFileName(const QString &filter, const QString &initialName) override
    {
        return answer(filter, initialName);
    }
    QString saveFileName(const QString &filter, const QString &initialName) override
    {
        return answer(filter, initialName);
    }
    // Counts the dialog and answers it with `dialogAnswer` (which clicks in it as a user would),
    // or else with its OK.
    bool runDialog(QDialog &dialog) override
    {
        ++dialogsRun;
        if (dialogAnswer)
            dialogAnswer(dialog);
        else
            dialog.accept();
        return dialog.result() == QDialog::Accepted;
    }

    QStringList fileNames;
    std::function<void(QDialog &)> dialogAnswer;
    int dialogsRun = 0;
    QStringList filters;
    QStringList initialNames;
    QStringList messages;
    QStringList captions;

private:
    QString answer(const QString &filter, const QString &initialName)
    {
        filters.append(filter);
        initialNames.append(initialName);
        return fileNames.isEmpty() ? QString() : fileNames.takeFirst();
    }
};

// What each file-command test starts from: a window, its dialogs answered from a script, and an
// empty folder to save in. A test class derives from it and verifies openWindow() in init() and
// calls closeWindow() from cleanup().
class FileWindowFixture
{
protected:
    // False when the folder could not be made.
    [[nodiscard]] bool openWindow()
    {
        m_dialogs = std::make_unique<ScriptedDialogs>();
        m_form = std::make_unique<MainWindow>();
        m_folder = std::make_unique<QTemporaryDir>();
        return m_folder->isValid();
    }
    // The window goes before the dialogs it may still ask.
    void closeWindow()
    {
        m_form.reset();
        m_dialogs.reset();
        m_folder.reset();
    }

    std::unique_ptr<ScriptedDialogs> m_dialogs;
    std::unique_ptr<MainWindow> m_form;
    std::unique_ptr<QTemporaryDir> m_folder;
};

// Save As > Data writes on a thread of its own: waits, the event loop turning, until the save
// has ended and the window has taken its end (a failure's message included).
inline void waitForSaveToEnd(const MainWindow &form)
{
    QTRY_VERIFY_WITH_TIMEOUT(!form.runController()->saving(), 60000);
}

// Puts `content` into the controls as a finished run would have left it; the data table keeps
// at least its 20 rows, so a short result is followed by empty rows. The settings are run for
// real first, as Save As > Data records the settings of the run whose rows it holds; then the
// table takes the content's own rows and conduction texts.
inline void showInWindow(MainWindow &form, const DataFileContent &content)
{
    const DataFileSettings &settings = content.settings;
    form.materialPanel().setInputs(settings);
    form.donorPanel().setLevels(settings.donors);
    form.acceptorPanel().setLevels(settings.acceptors);
    form.menuActions().run->trigger();
    QTRY_COMPARE_WITH_TIMEOUT(form.runController()->state(), RunState::Idle, 30000);
    form.resultsPanel().setConductionTexts(
        {content.majorityCarrier, content.minorityCarrier, content.type});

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

// Runs the "defult" example, as a user does before saving data: Save As > Data records a run.
inline void runDefaultExample(MainWindow &form)
{
    form.menuActions().defaultSetting->trigger();
    QTRY_COMPARE_WITH_TIMEOUT(form.runController()->state(), RunState::Idle, 30000);
}

// Gives `form` a last file name as the user does, by saving its data as `name` in a folder
// that is gone again at once, so no dialog offers that folder later; `dialogs` then start
// their records afresh. Returns the full name saved to.
inline QString saveDataInPassing(MainWindow &form, ScriptedDialogs &dialogs, const QString &name)
{
    QString fileName;
    {
        QTemporaryDir folder;
        fileName = folder.filePath(name);
        dialogs.fileNames = {fileName};
        form.menuActions().saveData->trigger();
        waitForSaveToEnd(form);
    }
    dialogs.fileNames.clear();
    dialogs.filters.clear();
    dialogs.initialNames.clear();
    dialogs.messages.clear();
    dialogs.captions.clear();
    return fileName;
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

// The file `name` of `folder`, written with `bytes`; a file that cannot be written stops the
// test program.
inline QString writtenFile(const QTemporaryDir &folder, const QString &name,
                           const QByteArray &bytes)
{
    const QString fileName = folder.filePath(name);
    if (!writeFile(fileName, bytes))
        qFatal("Cannot write %s", qPrintable(fileName));
    return fileName;
}

// File > Import measurement… with `fileName` chosen in its file dialog.
inline void importByMenu(MainWindow &form, ScriptedDialogs &dialogs, const QString &fileName)
{
    dialogs.fileNames = {fileName};
    form.menuActions().importMeasurement->trigger();
}

} // namespace quorvane::test
