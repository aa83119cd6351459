#include "gui/main_window.h"

#include "gui/toolkit/hints.h"
#include "gui/toolkit/widget_helpers.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QProxyStyle>
#include <QStyleOption>

#include <algorithm>

using namespace quorvane;

namespace {

// Separators as the menus were drawn: a line with room above and below it. The thin default
// of some styles leaves a separator at the top of a menu on the menu's own border, unseen.
class SeparatorStyle : public QProxyStyle
{
public:
    QSize sizeFromContents(ContentsType type, const QStyleOption *option, const QSize &size,
                           const QWidget *widget) const override
    {
        QSize result = QProxyStyle::sizeFromContents(type, option, size, widget);
        const auto *item = qstyleoption_cast<const QStyleOptionMenuItem *>(option);
        if (type == CT_MenuItem && item && item->menuItemType == QStyleOptionMenuItem::Separator
            && item->text.isEmpty())
            result.setHeight(std::max(result.height(), item->fontMetrics.height() / 2 + 1));
        return result;
    }
};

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
    // Qt would drop a separator that has only hidden items above it; this one is drawn.
    help->setSeparatorsCollapsible(false);
    versionSeparator = help->addSeparator();
    versionAction
        = addItem(help, QStringLiteral("Version(&A)"), QStringLiteral("Version information"));

    auto *separatorStyle = new SeparatorStyle;
    separatorStyle->setParent(mainMenu);
    for (QMenu *menu : {file, help})
        menu->setStyle(separatorStyle);
    // Menus open in windows of their own, which take no font from the main window.
    for (QMenu *menu : {file, saveAsMenu->menu(), savePictureMenu->menu(), run, help})
        menu->setFont(windowFont());
}
