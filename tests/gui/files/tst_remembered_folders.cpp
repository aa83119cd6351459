// Each file dialog opens in the folder last chosen with it, in a later window too; the other
// dialogs are not affected.

#include "gui/files/io_test_support.h"
#include "gui/isolated_settings.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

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

QTEST_MAIN(TestRememberedFolders)
#include "tst_remembered_folders.moc"
