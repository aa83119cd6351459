#include "gui/main_window.h"

#include "gui/toolkit/hints.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

using namespace quorvane;

namespace {

QAction *addItem(QMenu *menu, const QString &caption, const QString &hint)
{
    QAction *action = menu->addAction(caption);
    if (!hint.isEmpty())
        setHint(action, hint);
    return action;
}

QAction *addSubmenu(QWidget *owner, const QString &caption)
{
    auto *menu = new QMenu(caption, owner);
    return menu->menuAction();
}

} // namespace

void MainWindow::buildMenu()
{
    mainMenu = menuBar();
    mainMenu->setAccessibleName(QStringLiteral("Main menu"));

    fileMenu = mainMenu->addMenu(QStringLiteral("File(&F)"))->menuAction();
    QMenu *file = fileMenu->menu();
    openAction = addItem(file, QStringLiteral("Open(&O)"), QStringLiteral("File open"));
    saveAsMenu = addSubmenu(file, QStringLiteral("Save As(&S)"));
    file->addAction(saveAsMenu);
    saveDataAction
        = addItem(saveAsMenu->menu(), QStringLiteral("Data"), QStringLiteral("Save data"));
    savePictureMenu = addSubmenu(saveAsMenu->menu(), QStringLiteral("Picture"));
    saveAsMenu->menu()->addAction(savePictureMenu);
    const QString savePicture = QStringLiteral("Save picture");
    saveCarrierPictureAction
        = addItem(savePictureMenu->menu(), QStringLiteral("Density of Free Carrier"), savePicture);
    saveFermiPictureAction
        = addItem(savePictureMenu->menu(), QStringLiteral("Fermi energy level"), savePicture);
    saveBandgapPictureAction
        = addItem(savePictureMenu->menu(), QStringLiteral("Energy bandgap"), savePicture);
    allClearSeparator = file->addSeparator();
    allClearAction = addItem(file, QStringLiteral("All Clear"), QStringLiteral("All clear"));
    exitSeparator = file->addSeparator();
    exitAction = addItem(file, QStringLiteral("Exit(&X)"), QStringLiteral("Exit"));

    runMenu = mainMenu->addMenu(QStringLiteral("Run(&R)"))->menuAction();
    QMenu *run = runMenu->menu();
    runAction = addItem(run, QStringLiteral("Run(&R)"), QStringLiteral("Calculation"));
    runAction->setShortcut(QKeySequence(Qt::Key_F5));
    pauseAction = addItem(run, QStringLiteral("Pouse"), QStringLiteral("Suspend"));
    stopAction = addItem(run, QStringLiteral("Stop"), QStringLiteral("Stop"));
    restartAction = addItem(run, QStringLiteral("Restart"), QStringLiteral("Restart"));
    defaultSettingAction = addItem(run, QStringLiteral("defult"), QStringLiteral("defult setting"));

    helpMenu = mainMenu->addMenu(QStringLiteral("Help(&H)"))->menuAction();
    QMenu *help = helpMenu->menu();
    helpAction = addItem(help, QStringLiteral("Help(&H)"), QString());
    versionSeparator = help->addSeparator();
    versionAction
        = addItem(help, QStringLiteral("Version(&A)"), QStringLiteral("Version information"));
}
