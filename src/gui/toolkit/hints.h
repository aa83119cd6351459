// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

class QAction;
class QMenu;
class QWidget;

namespace quorvane {

class StatusPanel;

// Hints are "short|long"; a hint without "|" is both.
void setHint(QObject *object, const QString &hint);
QString hint(const QObject *object);
QString longHint(const QString &hint);
QString shortHint(const QString &hint);

// Shows in one status panel the long hint of the control under the mouse, or of its
// nearest ancestor with one, or of the highlighted menu command; empties it when none
// has one. Like a classic status bar it writes only when that hint changes, so texts
// other code puts in the panel stay until the mouse reaches a control with another hint (a
// control without one leaves them).
class HintRouter : public QObject
{
    Q_OBJECT

public:
    explicit HintRouter(StatusPanel *panel, QObject *parent = nullptr);

    // Follows the highlighted commands of `menu` and of its submenus.
    void watchMenu(QMenu *menu);
    // The mouse is now over `widget` (nullptr: over nothing of ours).
    void widgetHovered(QWidget *widget);
    void actionHovered(QAction *action);

    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void show(const QString &longText);

    QPointer<StatusPanel> m_panel;
    QString m_current;
};

} // namespace quorvane
