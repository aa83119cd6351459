// SPDX-License-Identifier: GPL-3.0-or-later
// File > Save As > Data and File > Open in the window, with the dialogs answered by a script.
// The expected bytes come from the examples the batch tool wrote, from the fixtures in
// tests/data (written with iconv, not by the program) and from the codec the batch tool
// writes with.

#include "core/data_file_fixtures.h"
#include "core/data_file_run.h"
#include "core/number_parse.h"
#include "gui/files/io_test_support.h"
#include "gui/window_shell.h"
#include "test_helpers.h"
#include "testing/whole_run.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QProgressBar>
#include <QSignalSpy>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <unistd.h>

using namespace quorvane;
using namespace quorvane::test;

// The tests drive a real main window through its menu actions, then compare saved files byte for
// byte with the codec's output, or the controls with what an opened file holds. A file name has to
// be queued in the scripted dialogs before an action is triggered, because the dialog is answered
// during the trigger. A save runs on a thread of its own, so the file is read after
// waitForSaveToEnd(). The functions ending in _data supply the rows for the test of the same name,
// and the metatype declarations let such rows carry whole data file contents.
Q_DECLARE_METATYPE(quorvane::DataFileContent)
Q_DECLARE_METATYPE(quorvane::DataFileSettings)

namespace {

// The texts of every input, result and table cell, one line each.
QStringList shownTexts(const MainWindow &form)
{
    QStringList texts;
    for (const QLineEdit *edit : form.findChildren<QLineEdit *>())
        texts.append(edit->objectName() + QLatin1Char('=') + edit->text());
    // The three tables are named one by one, so the list has a fixed order and other table views
    // in the window stay out of it.
    const QTableView *tables[] = {settingsOf(form).donorTable, settingsOf(form).acceptorTable,
                                  control<QTableView>(&form, QStringLiteral("Results"))};
    for (const QTableView *table : tables) {
        const QAbstractItemModel *model = table->model();
        QStringList header;
        for (int column = 0; column < model->columnCount(); ++column)
            header.append(model->headerData(column, Qt::Horizontal).toString());
        texts.append(header.join(QLatin1Char('|')));
        for (int row = 0; row < model->rowCount(); ++row) {
            QStringList cells;
            for (int column = 0; column < model->columnCount(); ++column)
                cells.append(model->index(row, column).data().toString());
            texts.append(cells.join(QLatin1Char('|')));
        }
    }
    return texts;
}

// The bytes the batch tool's codec writes for `content` as the window shows it.
QByteArray expectedBytes(const DataFileContent &content)
{
    // The table keeps numbers, not texts, so the expected file has to be made from result texts
    // that went through the same conversion to numbers and back.
    return QByteArray::fromStdString(encodedFile(asShown(content)));
}

// A run of `count` rows with texts as wide as a sweep writes, under fiveRowRun()'s settings.
DataFileContent manyRowRun(int count)
{
    DataFileContent content = fiveRowRun();
    content.resultRows.clear();
    content.resultRows.reserve(size_t(count));
    for (int row = 0; row < count; ++row) {
        // The temperature counts up from 10, so that rows differ: row 0 gives "10" and row 199,999
        // gives "200009". The other four texts repeat, as the tests need the volume and not the
        // physics.
        content.resultRows.push_back({std::to_string(10 + row), "1.234567890E+16",
                                      "5.000000000E-300", "1.160000000", "1.169998580"});
    }
    return content;
}

// Every entry of `folder`, hidden ones (a save's temporary) included.
QStringList everyEntry(const QString &folder)
{
    // Subfolders and special files are listed too, so comparing the result with a single name
    // shows that a save left nothing else behind.
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System
                                  | QDir::NoDotAndDotDot);
}

// Whether this process has a file open in `folder`: a save under way, whose file may have no
// name there until it is complete.
bool savingInto(const QString &folder)
{
    // The links under /proc hold resolved paths, so the folder's own symbolic links are resolved
    // before comparing. The closing slash keeps a folder "/tmp/ab" from matching a file in
    // "/tmp/abc". The folder has to exist: for one that does not, the canonical path is empty and
    // the prefix would be just "/", which fits any absolute path.
    const QString prefix = QFileInfo(folder).canonicalFilePath() + QLatin1Char('/');
    const QDir descriptors(QStringLiteral("/proc/self/fd"));
    // QDir::System is needed because descriptors of pipes and sockets are links whose targets do
    // not exist as files, and the plain filters can pass over such entries.
    for (const QString &descriptor :
         descriptors.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
        const QByteArray link = QFile::encodeName(descriptors.filePath(descriptor));
        char target[4096];
        // readlink() returns a length and adds no terminating zero, so the bytes are taken by that
        // length. It gives -1 when a descriptor was closed after the listing, and such an entry is
        // passed over. A file without a name still has a target that starts with its folder, so it
        // is found too.
        const ssize_t length = ::readlink(link.constData(), target, sizeof target);
        if (length > 0 && QFile::decodeName(QByteArray(target, int(length))).startsWith(prefix))
            return true;
    }
    return false;
}

QList<QAction *> fileAndRunCommands(const MainWindow &form)
{
    // The save test expects these to be enabled before a save, disabled while it runs and enabled
    // again after it. A command added here has to follow the same pattern.
    const MainWindow::MenuActions &menu = form.menuActions();
    return {menu.open, menu.saveAsMenu, menu.allClear, menu.exit, menu.run, menu.defaultSetting};
}

bool runningAsRoot()
{
    // The effective user is asked for, since that is the one file permissions are judged by.
    return geteuid() == 0;
}

} // namespace

// QObject has to stay the first base class, as moc requires it. The fixture adds the window, the
// dialogs and the folder as members.
class TestDataFileCommands : public QObject, public FileWindowFixture
{
    Q_OBJECT

private slots:
    // QtTest calls init() and cleanup() around each test function and again for each data row, so
    // no row sees the window or files of another.
    void init();
    void cleanup();

    void saveWritesTheWindowAsTheBatchToolWould_data();
    void saveWritesTheWindowAsTheBatchToolWould();
    void saveWithoutImpuritiesPutsTheMarkersTogether();
    void saveOverAnExistingFileWarnsOnceThenReplaces();
    void saveUsesTheNameExactlyAsGiven();
    void cancelledSaveWritesNothing();
    void failedSaveKeepsTheOldFileAndSaysWhy_data();
    void failedSaveKeepsTheOldFileAndSaysWhy();
    void textShiftJisCannotHoldRefusesTheSave_data();
    void textShiftJisCannotHoldRefusesTheSave();
    void saveWritesOnItsOwnThreadWithItsProgress();
    void closingDuringASaveClosesOnceTheFileIsWhole();
    void windowGoneDuringASaveLeavesTheOldFileAlone();
    void saveRecordsTheRunNotLaterEdits_data();
    void saveRecordsTheRunNotLaterEdits();

    void openFillsTheWindowFromTheFile();
    void openRestoresWhatWasSaved();
    void exampleRunSavedAndReopenedSavesTheSameFile();
    void openedExampleRunSavesTheExample_data();
    void openedExampleRunSavesTheExample();
    void openWithAnEmptyMcValueReportsIt();
    void openKeepsEveryByteOfACellAndFailsAsTheBatchToolDoes();
    void cancelledOpenChangesNothing_data();
    void cancelledOpenChangesNothing();
    void unreadableFileChangesNothing_data();
    void unreadableFileChangesNothing();
    void openByNameDoesWhatOpenDoes_data();
    void openByNameDoesWhatOpenDoes();

private:
    // This stands outside the slots section so that QtTest does not run it as a test. A failing
    // QCOMPARE inside it returns to the caller, which would carry on, so the tests call it as
    // their last step.
    void expectWindowAsBefore();
};

void TestDataFileCommands::init()
{
    // A failure here makes QtTest pass over the test function, so the tests can use the window and
    // folder without testing for null.
    QVERIFY(openWindow());
}

void TestDataFileCommands::cleanup()
{
    // It also runs after a failed test, and after one that has already destroyed the window
    // itself: resetting an empty pointer does nothing.
    closeWindow();
}

void TestDataFileCommands::saveWritesTheWindowAsTheBatchToolWould_data()
{
    QTest::addColumn<DataFileContent>("content");
    // The number of empty table rows written after the results. Five filled rows and 14 blank ones
    // make 19 lines, while thirty results already exceed that and leave no blank line.
    QTest::addColumn<int>("blankResultLines");

    QTest::newRow("Si 5 rows 1 donor 1 acceptor") << fiveRowRun() << 14;
    QTest::newRow("Ge 30 rows no impurities") << thirtyRowRun() << 0;
    DataFileContent kanji = fiveRowRun();
    // Text outside ASCII exercises the conversion to Shift-JIS: these four characters take 12
    // bytes in UTF-8 and 8 in the file.
    kanji.settings.material = "シリコン";
    QTest::newRow("Si 5 rows kanji material") << kanji << 14;
}

void TestDataFileCommands::saveWritesTheWindowAsTheBatchToolWould()
{
    QFETCH(DataFileContent, content);
    QFETCH(int, blankResultLines);
    showInWindow(*m_form, content);
    // From here on the content holds the texts as the table shows them, because the last result
    // line below is put together from them directly.
    content = asShown(content);
    const QString fileName = m_folder->filePath(QStringLiteral("run.txt"));
    m_dialogs->fileNames = {fileName};

    m_form->menuActions().saveData->trigger();
    waitForSaveToEnd(*m_form);

    const QByteArray saved = fileBytes(fileName);
    QCOMPARE(saved, expectedBytes(content));
    const QByteArray lastResultLine = QByteArray::fromStdString(
        content.resultRows.back()[0] + "    " + content.resultRows.back()[1] + "   "
        + content.resultRows.back()[2] + "   " + content.resultRows.back()[3] + "   "
        + content.resultRows.back()[4] + "\r\n");
    // A blank row is written with its separators and empty cells: 4 + 3 + 3 + 3 = 13 spaces, then
    // the line end. With 0 blank lines the repeated part is empty and the file has to end with the
    // last result itself.
    QVERIFY(saved.endsWith(lastResultLine
                           + QByteArray(13, ' ').append("\r\n").repeated(blankResultLines)));
    // A window that has not yet saved or opened a file offers the bare pattern as its name.
    // Comparing the whole list also shows that the dialog came up once.
    QCOMPARE(m_dialogs->initialNames, QStringList {QStringLiteral("*.txt")});
    QCOMPARE(m_dialogs->messages, QStringList {});
}

void TestDataFileCommands::saveWithoutImpuritiesPutsTheMarkersTogether()
{
    showInWindow(*m_form, thirtyRowRun());
    const QString fileName = m_folder->filePath(QStringLiteral("intrinsic.txt"));
    m_dialogs->fileNames = {fileName};

    m_form->menuActions().saveData->trigger();
    waitForSaveToEnd(*m_form);

    // With no levels to list, the donor and acceptor markers follow each other directly, with no
    // empty line between them or before the end marker.
    QVERIFY(fileBytes(fileName).contains("\r\n------------Donor------------\r\n"
                                         "----------Acceptor----------\r\n"
                                         "-----------Data end-----------\r\n"
                                         "Majority Carrier: electron\r\n"));
}

void TestDataFileCommands::saveOverAnExistingFileWarnsOnceThenReplaces()
{
    const QString fileName = m_folder->filePath(QStringLiteral("existing.txt"));
    QVERIFY(writeFile(fileName, QByteArrayLiteral("an older file, longer than nothing\r\n")));
    showInWindow(*m_form, fiveRowRun());
    m_dialogs->fileNames = {fileName};

    m_form->menuActions().saveData->trigger();
    waitForSaveToEnd(*m_form);

    // The box returns no answer, so it can warn but not stop the save. The comparison of the bytes
    // below shows that the file was replaced after it.
    QCOMPARE(m_dialogs->messages, QStringList {QStringLiteral("Same file name")});
    QCOMPARE(m_dialogs->captions, QStringList {QStringLiteral("Error")});
    QCOMPARE(fileBytes(fileName), expectedBytes(fiveRowRun()));
}

void TestDataFileCommands::saveUsesTheNameExactlyAsGiven()
{
    showInWindow(*m_form, fiveRowRun());
    m_dialogs->fileNames = {m_folder->filePath(QStringLiteral("result"))};

    m_form->menuActions().saveData->trigger();
    waitForSaveToEnd(*m_form);

    // No extension is added to a name that has none: the folder holds "result" and no "result.txt"
    // beside it.
    QCOMPARE(QDir(m_folder->path()).entryList(QDir::Files), QStringList {QStringLiteral("result")});
    QCOMPARE(fileBytes(m_folder->filePath(QStringLiteral("result"))), expectedBytes(fiveRowRun()));
}

void TestDataFileCommands::cancelledSaveWritesNothing()
{
    showInWindow(*m_form, fiveRowRun());
    // This gives the window a last file name and then empties the queue and the records. The next
    // save dialog is therefore answered with a cancel, and the one recorded name below belongs to
    // that dialog.
    saveDataInPassing(*m_form, *m_dialogs, QStringLiteral("earlier.txt"));

    m_form->menuActions().saveData->trigger();
    // It returns at once when no save runs. Should the cancel start one after all, its file would
    // be complete before the folder is listed.
    waitForSaveToEnd(*m_form);

    QCOMPARE(m_dialogs->initialNames.size(), 1);
    QCOMPARE(QDir(m_folder->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
             QStringList {});
    QCOMPARE(m_dialogs->messages, QStringList {});
}

void TestDataFileCommands::failedSaveKeepsTheOldFileAndSaysWhy_data()
{
    QTest::addColumn<QString>("folderName");
    QTest::addColumn<bool>("folderIsAFile");
    QTest::addColumn<int>("systemError"); // its text is the reason the message gives

    QTest::newRow("parent is a regular file") << "not-a-folder" << true << ENOTDIR;
    // The old file itself remains writable and just its folder is locked. The expected EACCES thus
    // rests on the save creating a new file in the folder instead of writing into the old one.
    QTest::newRow("read-only folder with the old file") << "locked" << false << EACCES;
}

void TestDataFileCommands::failedSaveKeepsTheOldFileAndSaysWhy()
{
    QFETCH(QString, folderName);
    QFETCH(bool, folderIsAFile);
    QFETCH(int, systemError);
    const QString folder = m_folder->filePath(folderName);
    const QString fileName = folder + QStringLiteral("/run.txt");
    const QByteArray oldBytes = QByteArrayLiteral("the old file\r\n");
    // In this case the old bytes sit in the file that takes the folder's place, so the path
    // "not-a-folder/run.txt" cannot be reached and the system reports ENOTDIR.
    if (folderIsAFile) {
        QVERIFY(writeFile(folder, oldBytes));
    } else {
        if (runningAsRoot())
            QSKIP("Folder permissions do not stop the superuser from writing.");
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(writeFile(fileName, oldBytes));
        // Read and execute rights let the program find and read run.txt, while creating, renaming
        // or removing entries is refused.
        QVERIFY(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    }
    showInWindow(*m_form, fiveRowRun());
    m_dialogs->fileNames = {fileName};

    m_form->menuActions().saveData->trigger();
    waitForSaveToEnd(*m_form);

    // The rights are given back before the first check, since a failing check returns at once and
    // the temporary folder could then not be removed.
    if (!folderIsAFile)
        QFile::setPermissions(
            folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QVERIFY(!m_dialogs->messages.isEmpty());
    QVERIFY2(m_dialogs->messages.last().contains(QDir::toNativeSeparators(fileName)),
             qPrintable(m_dialogs->messages.last()));
    // The last message is the one compared, because a file that already exists brings up the "Same
    // file name" warning first. The reason is built with strerror(), so the test follows the
    // language of the system's messages.
    QCOMPARE(m_dialogs->messages.last(),
             QStringLiteral("Cannot save \"%1\": %2.")
                 .arg(QDir::toNativeSeparators(fileName),
                      QString::fromLocal8Bit(std::strerror(systemError))));
    QCOMPARE(m_dialogs->captions.last(), errorCaption());
    // Where the parent is a regular file, that file holds the old bytes and has to be untouched.
    // Otherwise it is run.txt inside the folder.
    QCOMPARE(fileBytes(folderIsAFile ? folder : fileName), oldBytes);
    if (!folderIsAFile)
        QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList {QStringLiteral("run.txt")});
}

void TestDataFileCommands::textShiftJisCannotHoldRefusesTheSave_data()
{
    QTest::addColumn<DataFileContent>("content");

    DataFileContent material = fiveRowRun();
    // The letter é has no code in Shift-JIS, so this text cannot be written to the file.
    material.settings.material = "Café";
    QTest::newRow("material Café") << material;
    DataFileContent donor = fiveRowRun();
    donor.settings.donors[0].element = "Café";
    QTest::newRow("donor Café") << donor;
}

void TestDataFileCommands::textShiftJisCannotHoldRefusesTheSave()
{
    QFETCH(DataFileContent, content);
    showInWindow(*m_form, content);
    m_dialogs->fileNames = {m_folder->filePath(QStringLiteral("run.txt"))};

    m_form->menuActions().saveData->trigger();
    waitForSaveToEnd(*m_form);

    QCOMPARE(m_dialogs->messages.size(), 1);
    QVERIFY2(m_dialogs->messages.first().contains(QStringLiteral("Café")),
             qPrintable(m_dialogs->messages.first()));
    // No file dialog was recorded, so the refusal comes before a name is asked for and the queued
    // name stays unused.
    QCOMPARE(m_dialogs->initialNames, QStringList {});
    QCOMPARE(QDir(m_folder->path()).entryList(QDir::Files), QStringList {});
}

// The window is served while a large table is written: the commands that could change the table
// or start another file are off until the save ends, and the bar shows how far it is.
void TestDataFileCommands::saveWritesOnItsOwnThreadWithItsProgress()
{
    // A run of 200,000 temperatures in the window, and the file the batch tool writes for it.
    DataFileSettings settings = fiveRowRun().settings;
    // 200,000 steps of 0.00495 span 990 kelvins. The row count checked below depends on this step
    // together with the fixture's temperature range, so changing either means changing that
    // number.
    settings.stepT = "0.00495";
    const auto batchRun = runDataFileSettings(settings);
    QVERIFY(std::holds_alternative<DataFileContent>(batchRun));
    const DataFileContent &batchContent = std::get<DataFileContent>(batchRun);
    QCOMPARE(batchContent.resultRows.size(), size_t(200'000));
    m_form->materialPanel().setInputs(settings);
    m_form->donorPanel().setLevels(settings.donors);
    m_form->acceptorPanel().setLevels(settings.acceptors);
    m_form->menuActions().run->trigger();
    QTRY_COMPARE_WITH_TIMEOUT(m_form->runController()->state(), RunState::Idle, 60000);
    const QString fileName = m_folder->filePath(QStringLiteral("large.txt"));
    m_dialogs->fileNames = {fileName};
    QProgressBar *bar = calculationProgress(m_form.get());
    // The spy starts after the run has ended, so the run's own progress is not among the recorded
    // values, and before the save, so that its first step is not lost.
    QSignalSpy barValues(bar, &QProgressBar::valueChanged);
    // The commands have to be on beforehand, or finding them off during the save would prove
    // nothing.
    for (const QAction *command : fileAndRunCommands(*m_form))
        QVERIFY2(command->isEnabled(), qPrintable(command->text()));

    m_form->menuActions().saveData->trigger();

    // No event loop turns between the trigger and these checks. The window takes the end of the
    // save through that loop, so even a very quick save still counts as running here.
    for (const QAction *command : fileAndRunCommands(*m_form))
        QVERIFY2(!command->isEnabled(), qPrintable(command->text()));
    QVERIFY(m_form->runController()->saving());
    waitForSaveToEnd(*m_form);
    for (const QAction *command : fileAndRunCommands(*m_form))
        QVERIFY2(command->isEnabled(), qPrintable(command->text()));
    QCOMPARE(m_dialogs->messages, QStringList {});
    // The batch run's texts are used without asShown(), since both sides come from calculating the
    // same settings and have to agree as they are.
    QCOMPARE(fileBytes(fileName), QByteArray::fromStdString(encodedFile(batchContent)));
    QCOMPARE(everyEntry(m_folder->path()), QStringList {QStringLiteral("large.txt")});
    // The bar rose step by step to the end of the save, then went back to rest.
    QList<int> values;
    for (const QList<QVariant> &change : barValues)
        values.append(change.first().toInt());
    // More than three changes are required so that the bar moved between its ends, and so that the
    // list is not empty when its last values are taken below.
    QVERIFY2(values.size() > 3, qPrintable(QString::number(values.size())));
    // The closing 0 is the return to rest. It is removed here, because with it the rising order
    // tested below could not hold: 40, 100, 0 is not sorted but 40, 100 is.
    QCOMPARE(values.takeLast(), 0);
    QCOMPARE(values.last(), 100);
    QVERIFY(std::is_sorted(values.begin(), values.end()));
    QVERIFY(std::any_of(values.begin(), values.end(), [](int v) { return v > 0 && v < 100; }));
    QCOMPARE(bar->value(), 0);
}

// Closing is asked for before the window has taken the end of the save: it stays until the
// file is whole, then closes.
void TestDataFileCommands::closingDuringASaveClosesOnceTheFileIsWhole()
{
    const DataFileContent content = manyRowRun(200'000);
    showInWindow(*m_form, content);
    // The window is shown because its visibility is what tells below whether it has closed.
    m_form->show();
    const QString fileName = m_folder->filePath(QStringLiteral("large.txt"));
    QVERIFY(writeFile(fileName, QByteArrayLiteral("the old file\r\n")));
    m_dialogs->fileNames = {fileName};
    m_form->menuActions().saveData->trigger();

    // close() returns false when the window declines the close event. The save was started just
    // before with no event loop turn between, so it is still under way for the window.
    QVERIFY(!m_form->close());

    QVERIFY(m_form->isVisible());
    // Nothing asks for closing a second time: the waiting loop lets the window take the end of the
    // save, and it has to close by itself then.
    QTRY_VERIFY_WITH_TIMEOUT(!m_form->isVisible(), 60000);
    QCOMPARE(m_dialogs->messages, QStringList {QStringLiteral("Same file name")});
    QCOMPARE(fileBytes(fileName), expectedBytes(content));
    QCOMPARE(everyEntry(m_folder->path()), QStringList {QStringLiteral("large.txt")});
}

// A window destroyed while its save runs gives the save up: the old file as it was and no
// temporary beside it.
void TestDataFileCommands::windowGoneDuringASaveLeavesTheOldFileAlone()
{
    showInWindow(*m_form, fiveRowRun());
    // showInWindow() comes first because a save records the settings of a run. The million rows
    // then replace its results, to make the save last long enough to be caught midway.
    std::vector<ResultRow> rows(1'000'000, ResultRow {300.0, 1.23456789e16, 5e-300, 1.16, 1.17});
    showResults(*m_form, rows);
    const QString fileName = m_folder->filePath(QStringLiteral("large.txt"));
    const QByteArray oldBytes = QByteArrayLiteral("the old file\r\n");
    QVERIFY(writeFile(fileName, oldBytes));
    m_dialogs->fileNames = {fileName};
    m_form->menuActions().saveData->trigger();
    // The save is under way: its file is open in the folder.
    QTRY_VERIFY_WITH_TIMEOUT(savingInto(m_folder->path()), 20000);
    // The save must still be running at this point, otherwise destroying the window would not
    // interrupt anything.
    QVERIFY(m_form->runController()->saving());

    // The checks follow without any wait, so the window's destruction has to bring the save to its
    // end before it returns.
    m_form.reset();

    QCOMPARE(fileBytes(fileName), oldBytes);
    QCOMPARE(everyEntry(m_folder->path()), QStringList {QStringLiteral("large.txt")});
}

void TestDataFileCommands::saveRecordsTheRunNotLaterEdits_data()
{
    QTest::addColumn<QString>("edit");
    QTest::addColumn<bool>("stopped");
    // Two ways for the run to end and four edits make eight rows, named for example "after Stop,
    // none".
    for (const bool stopped : {false, true}) {
        const char *when = stopped ? "after Stop" : "after the run";
        for (const char *edit : {"none", "start temperature", "Fermi-Dirac ticked", "donor added"})
            QTest::addRow("%s, %s", when, edit) << QString::fromLatin1(edit) << stopped;
    }
}

// Settings edited after a run, without running again, are not the run's: the file records the
// texts and statistics as they stood when the run started, so opening it and running it again
// gives the rows it holds, byte for byte.
void TestDataFileCommands::saveRecordsTheRunNotLaterEdits()
{
    QFETCH(QString, edit);
    QFETCH(bool, stopped);
    DataFileSettings run = fiveRowRun().settings;
    if (stopped)
        run.stepT = "0.0001"; // about ten million rows: far longer than Stop takes to come
    m_form->materialPanel().setInputs(run);
    m_form->donorPanel().setLevels(run.donors);
    m_form->acceptorPanel().setLevels(run.acceptors);
    m_form->menuActions().run->trigger();
    if (stopped) {
        // Index 0 is the header, so a text in row 1 means that the first result has arrived. Stop
        // then interrupts a run that already has rows to save.
        QTRY_VERIFY_WITH_TIMEOUT(
            !m_form->resultsPanel().resultModel().cellText(ResultColumn::Temperature, 1).isEmpty(),
            20000);
        m_form->menuActions().stop->trigger();
    }
    QTRY_COMPARE_WITH_TIMEOUT(m_form->runController()->state(), RunState::Idle, 30000);

    // The edits come after the run is idle. The choice "none" matches no branch and serves as the
    // plain case beside the edited ones.
    if (edit == QLatin1String("start temperature"))
        settingsOf(*m_form).startTemperatureEdit->setText(QStringLiteral("20"));
    else if (edit == QLatin1String("Fermi-Dirac ticked"))
        control<QCheckBox>(m_form.get(), QStringLiteral("Fermi-Dirac statistics"))
            ->setChecked(true);
    else if (edit == QLatin1String("donor added"))
        m_form->donorPanel().setLevels({level("Sb", "39", "1E16"), level("P", "45", "1E17")});
    const QString fileName = m_folder->filePath(QStringLiteral("run.txt"));
    m_dialogs->fileNames = {fileName};
    m_form->menuActions().saveData->trigger();
    waitForSaveToEnd(*m_form);

    const QByteArray saved = fileBytes(fileName);
    QCOMPARE(decodeDataFile(saved.toStdString(), "run.txt"), run);
    // How many rows a stopped run holds depends on timing, so there just the recorded settings are
    // compared. A run that went to its end has to equal the batch tool's file in full.
    if (!stopped) {
        const auto whole = runDataFileSettings(run);
        QCOMPARE(saved, QByteArray::fromStdString(encodedFile(std::get<DataFileContent>(whole))));
    }
    QCOMPARE(m_dialogs->messages, QStringList {});
}

void TestDataFileCommands::openFillsTheWindowFromTheFile()
{
    const QString fileName = fixturePath(QStringLiteral("six_donors.txt"));
    // Advanced mode is switched on first, so finding it off below shows that opening the file
    // turned it off.
    m_form->materialPanel().setAdvancedMode(true);
    m_dialogs->fileNames = {fileName};

    m_form->menuActions().open->trigger();

    QCOMPARE(settingsOf(*m_form).materialSelector->currentText(), QStringLiteral("Si"));
    QCOMPARE(settingsOf(*m_form).startTemperatureEdit->text(), QStringLiteral("10"));
    QCOMPARE(settingsOf(*m_form).alphaEdit->text(), QStringLiteral("4.73"));
    QCOMPARE(settingsOf(*m_form).betaEdit->text(), QStringLiteral("636"));
    QCOMPARE(settingsOf(*m_form).holeMassEdit->text(), QStringLiteral("0.55"));
    QCOMPARE(m_form->donorPanel().levelCount(), 6);
    // The row count includes the header: six donors give 7 rows. Two acceptors still give 5, as a
    // short list is followed by empty rows. The cells are addressed by column and then row, so (0,
    // 5) is the fifth donor's element.
    QCOMPARE(tableRowCount(settingsOf(*m_form).donorTable), 7);
    QCOMPARE(cellText(settingsOf(*m_form).donorTable, 0, 5), QStringLiteral("Li"));
    QCOMPARE(cellText(settingsOf(*m_form).donorTable, 2, 6), QStringLiteral("6E16"));
    QCOMPARE(m_form->acceptorPanel().levelCount(), 2);
    QCOMPARE(tableRowCount(settingsOf(*m_form).acceptorTable), 5);
    QCOMPARE(cellText(settingsOf(*m_form).acceptorTable, 1, 2), QStringLiteral("67"));
    QVERIFY(!settingsOf(*m_form).advancedModeCheck->isChecked());
    // Choosing the material would have listed its catalogue elements.
    QCOMPARE(settingsOf(*m_form).donorSelector->count(), 0);
    QCOMPARE(m_dialogs->messages, QStringList {});
    // A new run starts from the loaded settings and fills the data table.
    QTRY_VERIFY_WITH_TIMEOUT(
        !m_form->resultsPanel().resultModel().cellText(ResultColumn::Temperature, 1).isEmpty(),
        20000);
}

void TestDataFileCommands::openRestoresWhatWasSaved()
{
    // Constants that are not the Si presets: the file's own values must come back.
    DataFileContent content = fiveRowRun();
    content.settings.eg0 = "1.5";
    content.settings.mc = "4";
    content.settings.donors = {level("P", "45", "3E15"), level("As", "54", "2E15"),
                               level("Sb", "39", "1E15"), level("Bi", "69", "5E14")};
    content.settings.acceptors = {};
    showInWindow(*m_form, content);
    const QString fileName = m_folder->filePath(QStringLiteral("saved.txt"));
    m_dialogs->fileNames = {fileName};
    m_form->menuActions().saveData->trigger();
    waitForSaveToEnd(*m_form);
    QVERIFY(QFileInfo::exists(fileName));

    // The second window is asked through the same scripted dialogs. Being local, it is gone before
    // cleanup() removes them.
    MainWindow reopened;
    m_dialogs->fileNames = {fileName};
    reopened.menuActions().open->trigger();

    QCOMPARE(settingsOf(reopened).materialSelector->currentText(), QStringLiteral("Si"));
    QCOMPARE(settingsOf(reopened).bandgapAtZeroEdit->text(), QStringLiteral("1.5"));
    QCOMPARE(settingsOf(reopened).conductionMinimaEdit->text(), QStringLiteral("4"));
    QCOMPARE(settingsOf(reopened).electronMassEdit->text(), QStringLiteral("0.33"));
    QCOMPARE(reopened.donorPanel().levelCount(), 4);
    QCOMPARE(tableRowCount(settingsOf(reopened).donorTable), 5);
    QCOMPARE(cellText(settingsOf(reopened).donorTable, 0, 4), QStringLiteral("Bi"));
    QCOMPARE(cellText(settingsOf(reopened).donorTable, 2, 1), QStringLiteral("3E15"));
    QCOMPARE(reopened.acceptorPanel().levelCount(), 0);
}

// As a user would: "defult", Save As > Data, All Clear, Open, and after the new run the same
// file again, results included.
void TestDataFileCommands::exampleRunSavedAndReopenedSavesTheSameFile()
{
    const QString first = m_folder->filePath(QStringLiteral("first.txt"));
    const QString second = m_folder->filePath(QStringLiteral("second.txt"));
    m_form->menuActions().defaultSetting->trigger();
    // Save As becoming available is taken as the sign that the run has ended and its rows can be
    // saved.
    QTRY_VERIFY_WITH_TIMEOUT(m_form->menuActions().saveAsMenu->isEnabled(), 60000);
    m_dialogs->fileNames = {first};
    m_form->menuActions().saveData->trigger();
    waitForSaveToEnd(*m_form);
    m_form->menuActions().allClear->trigger();
    // The window has to be empty before the file is opened, or values left from the first run
    // could pass for values read from it.
    QCOMPARE(m_form->donorPanel().levelCount(), 0);

    m_dialogs->fileNames = {first};
    m_form->menuActions().open->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(m_form->menuActions().saveAsMenu->isEnabled(), 60000);
    m_dialogs->fileNames = {second};
    m_form->menuActions().saveData->trigger();
    waitForSaveToEnd(*m_form);

    QCOMPARE(m_dialogs->messages, QStringList {});
    const QByteArray saved = fileBytes(first);
    // A row for 1000 kelvins shows that the sweep reached its upper end. Without this, two files
    // cut short in the same way would also be equal.
    QVERIFY(saved.contains("\r\n1000    "));
    QCOMPARE(fileBytes(second), saved);
}

// The examples were written by the batch tool: the window's run of the same settings saves
// them byte for byte, every result text included.
void TestDataFileCommands::openedExampleRunSavesTheExample_data()
{
    QTest::addColumn<QString>("example");

    QTest::newRow("Si default") << "si_default.txt";
    QTest::newRow("Ge intrinsic") << "ge_intrinsic.txt";
}

void TestDataFileCommands::openedExampleRunSavesTheExample()
{
    QFETCH(QString, example);
    const QString examplePathName = examplePath(example);
    // The scripted dialog treats an empty name as a cancel, so an example that was not found is
    // reported here and not as a run that does not start.
    QVERIFY(!examplePathName.isEmpty());
    const QString saved = m_folder->filePath(example);
    m_dialogs->fileNames = {examplePathName};
    m_form->menuActions().open->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(m_form->menuActions().saveAsMenu->isEnabled(), 60000);

    m_dialogs->fileNames = {saved};
    m_form->menuActions().saveData->trigger();
    waitForSaveToEnd(*m_form);

    QCOMPARE(m_dialogs->messages, QStringList {});
    QCOMPARE(fileBytes(saved), fileBytes(examplePathName));
}

void TestDataFileCommands::openWithAnEmptyMcValueReportsIt()
{
    m_dialogs->fileNames = {fixturePath(QStringLiteral("cut_mc_line.txt"))};

    m_form->menuActions().open->trigger();

    QCOMPARE(m_dialogs->messages, QStringList {QStringLiteral("Please input the number of Mc")});
    QCOMPARE(m_dialogs->captions, QStringList {QStringLiteral("Error")});
    // The refused file still fills the window: advanced mode is turned on, the Mc field stays
    // empty, and the other values are in place for the user to complete.
    QVERIFY(settingsOf(*m_form).advancedModeCheck->isChecked());
    QCOMPARE(settingsOf(*m_form).conductionMinimaEdit->text(), QString());
    QCOMPARE(settingsOf(*m_form).startTemperatureEdit->text(), QStringLiteral("10"));
    QCOMPARE(settingsOf(*m_form).bandgapAtZeroEdit->text(), QStringLiteral("1.17"));
}

// A unit separator inside a donor energy belongs to that energy: the cell holds "45", 0x1F,
// "9", which is no number, so the run is refused with the very message the batch tool gives
// for the same file (tests/batch/batch_examples.cmake checks its side), the byte escaped.
void TestDataFileCommands::openKeepsEveryByteOfACellAndFailsAsTheBatchToolDoes()
{
    const QString fileName = fixturePath(QStringLiteral("unit_separator_in_energy.txt"));
    QVERIFY(!fileName.isEmpty());
    // The string is joined from pieces because a hexadecimal escape takes in as many digits as
    // follow it: written as one literal, the 9 would become part of the escape.
    const std::string energy = std::string("45") + '\x1f' + "9";
    QString batchMessage;
    // If the batch side threw nothing, the message would stay empty and the comparison after this
    // block would fail.
    try {
        runDataFileSettings(decodeDataFile(fileBytes(fileName).toStdString(), toStd(fileName)));
    } catch (const ConversionError &error) {
        batchMessage = fromStd(error.what());
    }
    QCOMPARE(batchMessage, QStringLiteral("'45\\x1F9' is not a valid floating point value"));
    m_dialogs->fileNames = {fileName};

    m_form->menuActions().open->trigger();

    QCOMPARE(m_dialogs->messages, QStringList {batchMessage});
    QCOMPARE(m_dialogs->captions, QStringList {errorCaption()});
    QCOMPARE(m_form->donorPanel().levelCount(), 1);
    QCOMPARE(cellText(settingsOf(*m_form).donorTable, 0, 1), QStringLiteral("P"));
    QCOMPARE(toStd(cellText(settingsOf(*m_form).donorTable, 1, 1)), energy);
    QCOMPARE(cellText(settingsOf(*m_form).donorTable, 2, 1), QStringLiteral("1E16"));
    // The next row is empty and the density is still in its own column, so the control byte did
    // not split the cell and shift what follows.
    QCOMPARE(cellText(settingsOf(*m_form).donorTable, 0, 2), QString());
    // The state is read straight after the open, with no waiting: the refusal happens before a run
    // starts, and the results stay empty.
    QCOMPARE(m_form->runController()->state(), RunState::Idle);
    QCOMPARE(m_form->resultsPanel().resultModel().cellText(ResultColumn::Temperature, 1),
             QString());
    QVERIFY(m_form->menuActions().run->isEnabled());
}

void TestDataFileCommands::cancelledOpenChangesNothing_data()
{
    QTest::addColumn<QStringList>("answers");

    QTest::newRow("dialog cancelled") << QStringList {};
    QTest::newRow("empty name returned") << QStringList {QString()};
}

void TestDataFileCommands::cancelledOpenChangesNothing()
{
    QFETCH(QStringList, answers);
    showInWindow(*m_form, fiveRowRun());
    saveDataInPassing(*m_form, *m_dialogs, QStringLiteral("earlier.txt"));
    m_dialogs->fileNames = answers;

    m_form->menuActions().open->trigger();

    // The records were emptied by saveDataInPassing(), so this one entry is the open dialog
    // itself. It shows that the command did ask and was then cancelled.
    QCOMPARE(m_dialogs->initialNames.size(), 1);
    QCOMPARE(m_dialogs->messages, QStringList {});
    expectWindowAsBefore();
}

void TestDataFileCommands::unreadableFileChangesNothing_data()
{
    QTest::addColumn<QString>("fileName");
    // False takes the name from the fixtures, true from the test's empty folder. There
    // "absent.txt" is left uncreated and "folder.txt" is made as a directory by the test.
    QTest::addColumn<bool>("inTemporaryFolder");

    QTest::newRow("donor block cut short") << "cut_donor_block.txt" << false;
    QTest::newRow("no end marker") << "missing_end_marker.txt" << false;
    QTest::newRow("no acceptor marker") << "missing_acceptor_marker.txt" << false;
    QTest::newRow("empty file") << "empty.txt" << false;
    QTest::newRow("not Shift-JIS") << "invalid_shift_jis.txt" << false;
    QTest::newRow("no such file") << "absent.txt" << true;
    QTest::newRow("a folder") << "folder.txt" << true;
}

void TestDataFileCommands::unreadableFileChangesNothing()
{
    QFETCH(QString, fileName);
    QFETCH(bool, inTemporaryFolder);
    const QString path = inTemporaryFolder ? m_folder->filePath(fileName) : fixturePath(fileName);
    if (fileName == QStringLiteral("folder.txt"))
        QVERIFY(QDir().mkpath(path));
    QVERIFY(!path.isEmpty());
    showInWindow(*m_form, fiveRowRun());
    // The window now has a last file name and empty records, so the single message counted below
    // can come from the failed open alone.
    saveDataInPassing(*m_form, *m_dialogs, QStringLiteral("earlier.txt"));
    m_dialogs->fileNames = {path};

    m_form->menuActions().open->trigger();

    QCOMPARE(m_dialogs->messages.size(), 1);
    QVERIFY2(m_dialogs->messages.first().contains(QDir::toNativeSeparators(path)),
             qPrintable(m_dialogs->messages.first()));
    QCOMPARE(m_dialogs->captions.first(), errorCaption());
    expectWindowAsBefore();
}

// The command line opens its file through openDataFileNamed(): the same checks, messages,
// inputs and run as File > Open with that name.
void TestDataFileCommands::openByNameDoesWhatOpenDoes_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("runs");

    QTest::newRow("example si_default.txt")
        << examplePath(QStringLiteral("si_default.txt")) << true;
    QTest::newRow("empty Mc value") << fixturePath(QStringLiteral("cut_mc_line.txt")) << false;
    QTest::newRow("empty file") << fixturePath(QStringLiteral("empty.txt")) << false;
    QTest::newRow("no such file") << QStringLiteral("/nonexistent/quorvane/run.txt") << false;
}

void TestDataFileCommands::openByNameDoesWhatOpenDoes()
{
    QFETCH(QString, path);
    QFETCH(bool, runs);
    m_dialogs->fileNames = {path};
    m_form->menuActions().open->trigger();
    // The messages of File > Open are kept and the record emptied, so that those of the second
    // window can be compared with them on their own.
    const QStringList openMessages = m_dialogs->messages;
    m_dialogs->messages.clear();
    MainWindow byName;

    byName.openDataFileNamed(path);

    QCOMPARE(m_dialogs->messages, openMessages);
    // A message and a run exclude each other here: the file that runs gives no message, and each
    // of the others gives at least one.
    QCOMPARE(openMessages.isEmpty(), runs);
    if (runs) {
        // Both windows have to finish their runs before their tables are compared, as a table
        // still filling would differ by timing.
        QTRY_VERIFY_WITH_TIMEOUT(m_form->menuActions().saveAsMenu->isEnabled(), 60000);
        QTRY_VERIFY_WITH_TIMEOUT(byName.menuActions().saveAsMenu->isEnabled(), 60000);
    }
    QCOMPARE(shownTexts(byName), shownTexts(*m_form));
}

// The window still shows fiveRowRun(), with nothing cleared and no run started.
void TestDataFileCommands::expectWindowAsBefore()
{
    QCOMPARE(settingsOf(*m_form).materialSelector->currentText(), QStringLiteral("Si"));
    QCOMPARE(settingsOf(*m_form).startTemperatureEdit->text(), QStringLiteral("10"));
    QCOMPARE(settingsOf(*m_form).conductionMinimaEdit->text(), QStringLiteral("6"));
    QCOMPARE(m_form->donorPanel().levelCount(), 1);
    QCOMPARE(m_form->acceptorPanel().levelCount(), 1);
    QCOMPARE(cellText(settingsOf(*m_form).donorTable, 0, 1), QStringLiteral("Sb"));
    // Row 1 is the first result and row 5 the last, at 50 kelvins. Finding both shows that the old
    // rows were neither cleared nor replaced.
    QCOMPARE(m_form->resultsPanel().resultModel().cellText(ResultColumn::Electrons, 1),
             QStringLiteral("1.234567890E+2"));
    QCOMPARE(m_form->resultsPanel().resultModel().cellText(ResultColumn::Temperature, 5),
             QStringLiteral("50"));
    // Run is disabled while a run or a save is under way, so finding it enabled shows that the
    // failed or cancelled open started nothing.
    QVERIFY(m_form->menuActions().run->isEnabled());
}

// The macro supplies main() with the application object that widgets need. The moc output is
// included after it because the class is defined in this source file and has no header.
QTEST_MAIN(TestDataFileCommands)
#include "tst_data_file_commands.moc"
