// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/toolkit/hints.h"

#include "gui/toolkit/status_bar.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QMenu>
#include <QWidget>

namespace quorvane {

namespace {

const char hintProperty[] = "quorvaneHint";

} // namespace

void setHint(QObject *object, const QString &hint)
{
    object->setProperty(hintProperty, hint);
}

QString hint(const QObject *object)
{
    return object->property(hintProperty).toString();
}

QString longHint(const QString &hint)
{
    const qsizetype bar = hint.indexOf(QLatin1Char('|'));
    return bar < 0 ? hint : hint.mid(bar + 1);
}

QString shortHint(const QString &hint)
{
    const qsizetype bar = hint.indexOf(QLatin1Char('|'));
    return bar < 0 ? hint : hint.left(bar);
}

HintRouter::HintRouter(StatusPanel *panel, QObject *parent)
    : QObject(parent)
    , m_panel(panel)
{
    qApp->installEventFilter(this);
}

void HintRouter::watchMenu(QMenu *menu)
{
    connect(menu, &QMenu::hovered, this, &HintRouter::actionHovered);
    for (QAction *action : menu->actions()) {
        if (QMenu *submenu = action->menu())
            watchMenu(submenu);
    }
}

void HintRouter::widgetHovered(QWidget *widget)
{
    for (QWidget *w = widget; w; w = w->parentWidget()) {
        const QString text = hint(w);
        if (!text.isEmpty()) {
            show(longHint(text));
            return;
        }
        if (w->isWindow())
            break;
    }
    show(QString());
}

void HintRouter::actionHovered(QAction *action)
{
    show(action ? longHint(hint(action)) : QString());
}

bool HintRouter::eventFilter(QObject *watched, QEvent *event)
{
    // Only widgets of the panel's window: menus report through hovered().
    if (event->type() == QEvent::Enter || event->type() == QEvent::Leave) {
        auto *widget = qobject_cast<QWidget *>(watched);
        if (widget && m_panel && widget->window() == m_panel->window()) {
            // On leaving, the mouse is back over the parent; an Enter of a sibling, sent
            // after the Leave, corrects that.
            widgetHovered(event->type() == QEvent::Enter ? widget : widget->parentWidget());
        }
    }
    return QObject::eventFilter(watched, event);
}

void HintRouter::show(const QString &longText)
{
    if (longText == m_current)
        return;
    // A command chosen from a menu writes its message while its hint still shows; the mouse
    // coming back over a control without a hint must not wipe that message.
    const bool writtenSinceHint = m_panel && m_panel->text() != m_current;
    m_current = longText;
    if (m_panel && !(writtenSinceHint && longText.isEmpty()))
        m_panel->setText(longText);
}

} // namespace quorvane
