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
    // Qt would drop a separator that has only hidden items above it; this one is drawn.
    help->setSeparatorsCollapsible(false);
    N2 = help->addSeparator();
    VersionA1 = addItem(help, QStringLiteral("Version(&A)"), QStringLiteral("Version information"));

    auto *separatorStyle = new SeparatorStyle;
    separatorStyle->setParent(MainMenu1);
    for (QMenu *menu : {file, help})
        menu->setStyle(separatorStyle);
    // Menus open in windows of their own, which take no font from the main window.
    for (QMenu *menu : {file, SaveS1->menu(), Picture1->menu(), run, help})
        menu->setFont(windowFont());
}
