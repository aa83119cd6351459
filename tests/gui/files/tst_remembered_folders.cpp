// SPDX-License-Identifier: GPL-3.0-or-later
// Each file dialog opens in the folder last chosen with it, in a later window too; the other
// dialogs are not affected.

#include "gui/files/io_test_support.h"
#include "gui/isolated_settings.h"
#include "test_helpers.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <memory>

using namespace quorvane;
using namespace quorvane::test;

namespace {

using FileItem = QAction *MainWindow::MenuActions::*;

// The window's three dialogs, each reached by a menu item that shows it.
const FileItem dialogItems[] = {&MainWindow::MenuActions::open, &MainWindow::MenuActions::saveData,
                                &MainWindow::MenuActions::saveCarrierPicture};

// The initial name each dialog shows in a new window, cancelled at once.
QStringList initialNamesInANewWindow()
{
    ScriptedDialogs dialogs;
    MainWindow form;
    runDefaultExample(form);
    for (const FileItem item : dialogItems)
        (form.menuActions().*item)->trigger();
    return dialogs.initialNames;
}

} // namespace

class TestRememberedFolders : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void dialogOpensInTheFolderLastChosenWithIt_data();
    void dialogOpensInTheFolderLastChosenWithIt();
    void folderGoneSinceIsNotOffered();
    void openDialogLeftInProcTypesByNameAndOpensAFile();

private:
    std::unique_ptr<QTemporaryDir> m_folder;
};

void TestRememberedFolders::init()
{
    useFreshSettings();
    m_folder = std::make_unique<QTemporaryDir>();
    QVERIFY(m_folder->isValid());
}

void TestRememberedFolders::dialogOpensInTheFolderLastChosenWithIt_data()
{
    QTest::addColumn<int>("dialog");
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QStringList>("expected");

    // %1 is the folder chosen. An unreadable file is still chosen in its folder.
    QTest::newRow("open") << 0 << "empty.txt" << QStringList {"%1", "*.txt", "*.bmp"};
    QTest::newRow("save data") << 1 << "run.txt" << QStringList {"", "%1/*.txt", "*.bmp"};
    QTest::newRow("save picture") << 2 << "chart.png" << QStringList {"", "*.txt", "%1/*.bmp"};
}

void TestRememberedFolders::dialogOpensInTheFolderLastChosenWithIt()
{
    QFETCH(int, dialog);
    QFETCH(QString, fileName);
    QFETCH(QStringList, expected);
    const QString folder = m_folder->filePath(QStringLiteral("chosen"));
    QVERIFY(QDir().mkpath(folder));
    const QString path = QDir(folder).filePath(fileName);
    QVERIFY(writeFile(path, QByteArray()));
    {
        ScriptedDialogs dialogs;
        MainWindow form;
        runDefaultExample(form);
        dialogs.fileNames = {path};
        (form.menuActions().*dialogItems[dialog])->trigger();
        QVERIFY(dialogs.fileNames.isEmpty());
    }

    for (QString &name : expected)
        name = name.arg(folder);
    QCOMPARE(initialNamesInANewWindow(), expected);
}

void TestRememberedFolders::folderGoneSinceIsNotOffered()
{
    const QString kept = m_folder->filePath(QStringLiteral("kept"));
    const QString gone = m_folder->filePath(QStringLiteral("gone"));
    QVERIFY(QDir().mkpath(kept));
    QVERIFY(QDir().mkpath(gone));
    {
        ScriptedDialogs dialogs;
        MainWindow form;
        runDefaultExample(form);
        dialogs.fileNames = {QDir(kept).filePath(QStringLiteral("run.txt")),
                             QDir(gone).filePath(QStringLiteral("chart.bmp"))};
        form.menuActions().saveData->trigger();
        waitForSaveToEnd(form);
        form.menuActions().saveFermiPicture->trigger();
        QVERIFY(dialogs.fileNames.isEmpty());
    }
    QVERIFY(QDir(gone).removeRecursively());

    QCOMPARE(initialNamesInANewWindow(),
             (QStringList {QString(), QDir(kept).filePath(QStringLiteral("*.txt")),
                           QStringLiteral("*.bmp")}));
}

// The real dialog, left in /proc by Qt's own dialog state and by ours. A file there whose name
// tells no type (/proc/kmsg) would be read to guess one, and a read of it may never return:
// types come from names only, so two files of one name are of one type whatever they hold.
void TestRememberedFolders::openDialogLeftInProcTypesByNameAndOpensAFile()
{
    const QString proc = QStringLiteral("/proc");
    QSettings(QSettings::UserScope, QStringLiteral("QtProject"))
        .setValue(QStringLiteral("FileDialog/lastVisited"), QUrl::fromLocalFile(proc).toString());
    QSettings(QStringLiteral("Quorvane"), QStringLiteral("Quorvane"))
        .setValue(QStringLiteral("Folders/Open"), proc);
    QVERIFY(QDir().mkpath(m_folder->filePath(QStringLiteral("a"))));
    QVERIFY(QDir().mkpath(m_folder->filePath(QStringLiteral("b"))));
    const QString picture = m_folder->filePath(QStringLiteral("a/contents"));
    const QString empty = m_folder->filePath(QStringLiteral("b/contents"));
    QVERIFY(writeFile(picture, QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16)));
    QVERIFY(writeFile(empty, QByteArray()));
    const QString dataFile = fixturePath(QStringLiteral("si_donor45_300K.txt"));
    QVERIFY(!dataFile.isEmpty());

    MainWindow form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QString shownFolder;
    QString pictureType;
    QString emptyType;
    QTimer poll;
    poll.setInterval(20);
    connect(&poll, &QTimer::timeout, this, [&] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        poll.stop();
        shownFolder = dialog->directory().absolutePath();
        // The folder's entries listed and in view, their types asked for.
        auto *entries = dialog->findChild<QFileSystemModel *>();
        const QDeadlineTimer listed(10000);
        while (entries && entries->rowCount(entries->index(proc)) == 0 && !listed.hasExpired())
            QTest::qWait(20);
        QTest::qWait(200);
        if (const QAbstractFileIconProvider *types = dialog->iconProvider()) {
            pictureType = types->type(QFileInfo(picture));
            emptyType = types->type(QFileInfo(empty));
        }
        // The user types the file's whole name and accepts it.
        if (auto *nameEdit = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")))
            nameEdit->setText(dataFile);
        static_cast<QDialog *>(dialog)->accept();
    });
    poll.start();
    form.menuActions().open->trigger();

    QCOMPARE(shownFolder, proc);
    QVERIFY(!pictureType.isEmpty());
    QCOMPARE(pictureType, emptyType);
}

QTEST_MAIN(TestRememberedFolders)
#include "tst_remembered_folders.moc"
