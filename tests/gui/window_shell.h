// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The window's pages and status line as the user sees them: found by accessible name and tab
// caption, never through the window's private members.

#include "gui/window_controls.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QTabWidget>
#include <QTest>

namespace quorvane::test {

inline QTabWidget *pageTabs(const QWidget *window)
{
    return control<QTabWidget>(window, QStringLiteral("Pages"));
}

// The page whose tab reads `caption`: "Settings", "Fig,(Temperature dependence)" or "Data".
inline QWidget *page(const QWidget *window, const QString &caption)
{
    QTabWidget *tabs = pageTabs(window);
    for (int index = 0; index < tabs->count(); ++index) {
        if (tabs->tabText(index) == caption)
            return tabs->widget(index);
    }
    qFatal("No page is captioned \"%s\"", qPrintable(caption));
}

// Brings the page captioned `caption` to the front, as picking its tab does.
inline void showPage(const QWidget *window, const QString &caption)
{
    pageTabs(window)->setCurrentWidget(page(window, caption));
}

inline QWidget *currentPage(const QWidget *window)
{
    return pageTabs(window)->currentWidget();
}

// The status line's message, its percentage panel, and the progress bar beside them.
inline QLabel *statusMessage(const QWidget *window)
{
    return control<QLabel>(window, QStringLiteral("Status message"));
}

inline QLabel *progressPercentage(const QWidget *window)
{
    return control<QLabel>(window, QStringLiteral("Progress percentage"));
}

inline QProgressBar *calculationProgress(const QWidget *window)
{
    return control<QProgressBar>(window, QStringLiteral("Calculation progress"));
}

// Clicks `item` in its open menu, as the user picks it: an item that is off does nothing.
// Returns false when the menu could not be shown or has no room for the item.
[[nodiscard]] inline bool pickFromMenu(QAction *item)
{
    QMenu *menu = nullptr;
    for (QObject *owner : item->associatedObjects()) {
        if ((menu = qobject_cast<QMenu *>(owner)))
            break;
    }
    if (!menu)
        return false;
    menu->popup(QPoint(0, 0));
    if (!QTest::qWaitForWindowExposed(menu))
        return false;
    const QRect place = menu->actionGeometry(item);
    if (place.isEmpty()) {
        menu->hide();
        return false;
    }
    QTest::mouseClick(menu, Qt::LeftButton, {}, place.center());
    menu->hide();
    return true;
}

} // namespace quorvane::test
