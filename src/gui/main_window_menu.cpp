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

void TForm1::buildMenu()
{
    MainMenu1 = menuBar();
    MainMenu1->setAccessibleName(QStringLiteral("Main menu"));

    FileF1 = MainMenu1->addMenu(QStringLiteral("File(&F)"))->menuAction();
    QMenu *file = FileF1->menu();
    OpenO1 = addItem(file, QStringLiteral("Open(&O)"), QStringLiteral("File open"));
    SaveS1 = addSubmenu(file, QStringLiteral("Save As(&S)"));
    file->addAction(SaveS1);
    Date1 = addItem(SaveS1->menu(), QStringLiteral("Data"), QStringLiteral("Save data"));
    Picture1 = addSubmenu(SaveS1->menu(), QStringLiteral("Picture"));
    SaveS1->menu()->addAction(Picture1);
    const QString savePicture = QStringLiteral("Save picture");
    DensityofFreeCarrier1
        = addItem(Picture1->menu(), QStringLiteral("Density of Free Carrier"), savePicture);
    Fermienergylevel1
        = addItem(Picture1->menu(), QStringLiteral("Fermi energy level"), savePicture);
    Energybandgap1 = addItem(Picture1->menu(), QStringLiteral("Energy bandgap"), savePicture);
    N1 = file->addSeparator();
    AllClear1 = addItem(file, QStringLiteral("All Clear"), QStringLiteral("All clear"));
    N3 = file->addSeparator();
    ExitX1 = addItem(file, QStringLiteral("Exit(&X)"), QStringLiteral("Exit"));

    RunR1 = MainMenu1->addMenu(QStringLiteral("Run(&R)"))->menuAction();
    QMenu *run = RunR1->menu();
    RunR2 = addItem(run, QStringLiteral("Run(&R)"), QStringLiteral("Calculation"));
    RunR2->setShortcut(QKeySequence(Qt::Key_F5));
    Pouse1 = addItem(run, QStringLiteral("Pouse"), QStringLiteral("Suspend"));
    Stop1 = addItem(run, QStringLiteral("Stop"), QStringLiteral("Stop"));
    Restart1 = addItem(run, QStringLiteral("Restart"), QStringLiteral("Restart"));
    defult1 = addItem(run, QStringLiteral("defult"), QStringLiteral("defult setting"));

    HelpH1 = MainMenu1->addMenu(QStringLiteral("Help(&H)"))->menuAction();
    QMenu *help = HelpH1->menu();
    Help1 = addItem(help, QStringLiteral("Help(&H)"), QString());
    N2 = help->addSeparator();
    VersionA1 = addItem(help, QStringLiteral("Version(&A)"), QStringLiteral("Version information"));
}
