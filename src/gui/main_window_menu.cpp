// SPDX-License-Identifier: GPL-3.0-or-later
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
    // Starts from the base style's size and raises the height of a plain separator to half the
    // font's line height plus one pixel, so the gap grows with the menu font. With a line height
    // of 17 that is 17 / 2 + 1 = 9 pixels, and a style that already asks for more keeps its own
    // height.
    QSize sizeFromContents(ContentsType type, const QStyleOption *option, const QSize &size,
                           const QWidget *widget) const override
    {
        QSize result = QProxyStyle::sizeFromContents(type, option, size, widget);
        const auto *item = qstyleoption_cast<const QStyleOptionMenuItem *>(option);
        // A separator with a text is a section title and needs the height of that text, so it
        // keeps the base style's size. The cast gives null for an option that is not a menu
        // item's, hence the test of item before it is read.
        if (type == CT_MenuItem && item && item->menuItemType == QStyleOptionMenuItem::Separator
            && item->text.isEmpty())
            result.setHeight(std::max(result.height(), item->fontMetrics.height() / 2 + 1));
        return result;
    }
};

// Appends at the end of the menu, so the order of the calls is the order on screen. The menu owns
// the action; the returned pointer is for storing and wiring up. An empty hint leaves the action
// without a setHint call.
QAction *addItem(QMenu *menu, const QString &caption, const QString &hint)
{
    QAction *action = menu->addAction(caption);
    if (!hint.isEmpty())
        setHint(action, hint);
    return action;
}

// Only creates the submenu: the parent given to QMenu settles who deletes it, not where it
// appears. The caller must still add the returned action to the menu that is to show it.
QAction *addSubmenu(QWidget *owner, const QString &caption)
{
    auto *menu = new QMenu(caption, owner);
    return menu->menuAction();
}

} // namespace

// Menus are kept in m_actions by their menuAction(), which can be hidden or disabled like an
// item's action; the QMenu itself is reached again through menu(). The styles and fonts are set at
// the end, when all the menus exist.
void MainWindow::buildMenu()
{
    m_mainMenu = menuBar();
    m_mainMenu->setAccessibleName(QStringLiteral("Main menu"));

    m_actions.fileMenu = m_mainMenu->addMenu(QStringLiteral("File(&F)"))->menuAction();
    QMenu *file = m_actions.fileMenu->menu();
    m_actions.open = addItem(file, QStringLiteral("Open(&O)"), QStringLiteral("File open"));
    m_actions.importMeasurement
        = addItem(file, QStringLiteral("Import measurement\u2026"),
                  QStringLiteral("Import a Hall measurement to compare and fit"));
    m_actions.saveAsMenu = addSubmenu(file, QStringLiteral("Save As(&S)"));
    // Placed here, after the import item and before the separators, because addAction appends.
    // Without this call the submenu would exist but could not be opened from File.
    file->addAction(m_actions.saveAsMenu);
    m_actions.saveData = addItem(m_actions.saveAsMenu->menu(), QStringLiteral("Data"),
                                 QStringLiteral("Save data"));
    m_actions.savePictureMenu = addSubmenu(m_actions.saveAsMenu->menu(), QStringLiteral("Picture"));
    m_actions.saveAsMenu->menu()->addAction(m_actions.savePictureMenu);
    // One hint shared by the five picture items below.
    const QString savePicture = QStringLiteral("Save picture");
    m_actions.saveCarrierPicture = addItem(m_actions.savePictureMenu->menu(),
                                           QStringLiteral("Density of Free Carrier"), savePicture);
    m_actions.saveFermiPicture = addItem(m_actions.savePictureMenu->menu(),
                                         QStringLiteral("Fermi energy level"), savePicture);
    m_actions.saveBandgapPicture
        = addItem(m_actions.savePictureMenu->menu(), QStringLiteral("Energy bandgap"), savePicture);
    m_actions.saveDopingCarrierPicture
        = addItem(m_actions.savePictureMenu->menu(),
                  QStringLiteral("Doping sweep: Density of Free Carrier"), savePicture);
    m_actions.saveDopingFermiPicture
        = addItem(m_actions.savePictureMenu->menu(),
                  QStringLiteral("Doping sweep: Fermi energy level"), savePicture);
    m_actions.saveDopingCsv
        = addItem(m_actions.saveAsMenu->menu(), QStringLiteral("Doping sweep (CSV)\u2026"),
                  QStringLiteral("Save the doping sweep as CSV"));
    // The separators are kept as actions too, so they can be shown or hidden along with the items
    // they set apart.
    m_actions.allClearSeparator = file->addSeparator();
    m_actions.allClear = addItem(file, QStringLiteral("All Clear"), QStringLiteral("All clear"));
    m_actions.exitSeparator = file->addSeparator();
    m_actions.exit = addItem(file, QStringLiteral("Exit(&X)"), QStringLiteral("Exit"));

    m_actions.runMenu = m_mainMenu->addMenu(QStringLiteral("Run(&R)"))->menuAction();
    QMenu *run = m_actions.runMenu->menu();
    m_actions.run = addItem(run, QStringLiteral("Run(&R)"), QStringLiteral("Calculation"));
    m_actions.run->setShortcut(QKeySequence(Qt::Key_F5));
    m_actions.pause = addItem(run, QStringLiteral("Pouse"), QStringLiteral("Suspend"));
    m_actions.stop = addItem(run, QStringLiteral("Stop"), QStringLiteral("Stop"));
    m_actions.restart = addItem(run, QStringLiteral("Restart"), QStringLiteral("Restart"));
    m_actions.defaultSetting
        = addItem(run, QStringLiteral("defult"), QStringLiteral("defult setting"));
    m_actions.comparisonSeparator = run->addSeparator();
    m_actions.fit = addItem(run, QStringLiteral("Fit\u2026"),
                            QStringLiteral("Fit impurity levels to the measurement"));
    m_actions.keepReference
        = addItem(run, QStringLiteral("Keep as reference"),
                  QStringLiteral("Keep the curves of this run to compare against"));
    m_actions.clearReferences = addItem(run, QStringLiteral("Clear references"),
                                        QStringLiteral("Take the references away"));

    m_actions.helpMenu = m_mainMenu->addMenu(QStringLiteral("Help(&H)"))->menuAction();
    QMenu *help = m_actions.helpMenu->menu();
    // The empty hint makes addItem skip setHint for this item.
    m_actions.help = addItem(help, QStringLiteral("Help(&H)"), QString());
    // Qt would drop a separator that has only hidden items above it; this one is drawn.
    help->setSeparatorsCollapsible(false);
    m_actions.versionSeparator = help->addSeparator();
    m_actions.version
        = addItem(help, QStringLiteral("Version(&A)"), QStringLiteral("Version information"));

    // QWidget::setStyle does not take ownership, so the style gets the menu bar as its parent and
    // is deleted with it. The style must outlive its use by the menus, which are children of the
    // same menu bar.
    auto *separatorStyle = new SeparatorStyle;
    separatorStyle->setParent(m_mainMenu);
    // Only these three menus have separators; Save As and Picture have none and keep the style
    // they inherit.
    for (QMenu *menu : {file, run, help})
        menu->setStyle(separatorStyle);
    // Menus open in windows of their own, which take no font from the main window.
    for (QMenu *menu :
         {file, m_actions.saveAsMenu->menu(), m_actions.savePictureMenu->menu(), run, help})
        menu->setFont(windowFont());
}
