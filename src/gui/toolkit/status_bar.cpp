// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/toolkit/status_bar.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QHBoxLayout>

#include <algorithm>

namespace quorvane {

namespace {

// A panel as accessibility tools see it: named by its text, described by its role.
class StatusPanelAccessible final : public QAccessibleWidget
{
public:
    explicit StatusPanelAccessible(QWidget *panel)
        : QAccessibleWidget(panel, QAccessible::StaticText)
    { }

    QString text(QAccessible::Text kind) const override
    {
        const auto *panel = static_cast<const QLabel *>(widget());
        if (kind == QAccessible::Name)
            return panel->text();
        if (kind == QAccessible::Description)
            return panel->accessibleName();
        return QAccessibleWidget::text(kind);
    }
};

QAccessibleInterface *statusPanelAccessible(const QString &className, QObject *object)
{
    if (className == QLatin1StringView(StatusPanel::staticMetaObject.className())
        && object->isWidgetType())
        return new StatusPanelAccessible(static_cast<QWidget *>(object));
    return nullptr;
}

} // namespace

StatusPanel::StatusPanel(int width, const QString &role, QWidget *parent)
    : QLabel(parent)
{
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(statusPanelAccessible);
        return true;
    }();
    Q_UNUSED(factoryInstalled);
    setAccessibleName(role);
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Sunken);
    setTextFormat(Qt::PlainText);
    setContentsMargins(2, 0, 2, 0);
    // The designed widths were made for a smaller font: a panel is never narrower than the
    // longest word the program writes into the short panel ("Complete").
    const int longestWord
        = fontMetrics().horizontalAdvance(QStringLiteral("Complete")) + 2 * frameWidth() + 6;
    setFixedWidth(std::max(width, longestWord));
}

void StatusPanel::setText(const QString &text)
{
    if (text == QLabel::text())
        return;
    QLabel::setText(text);
    setToolTip(text);
    // A label with an accessible name of its own announces nothing; this one is named by its
    // text, so it says when that changes.
    QAccessibleEvent event(this, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&event);
}

StatusBar::StatusBar(QWidget *parent)
    : QFrame(parent)
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addStretch();
    setFocusPolicy(Qt::NoFocus);
}

StatusPanel *StatusBar::addPanel(int width, const QString &role)
{
    auto *panel = new StatusPanel(width, role, this);
    auto *row = static_cast<QHBoxLayout *>(layout());
    // Before the closing stretch.
    row->insertWidget(row->count() - 1, panel);
    return panel;
}

StatusPanel *StatusBar::addMessagePanel(int minimumWidth, const QString &role)
{
    StatusPanel *panel = addPanel(minimumWidth, role);
    panel->setMinimumWidth(panel->width());
    panel->setMaximumWidth(QWIDGETSIZE_MAX);
    panel->setWordWrap(true);
    panel->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // The free width goes to this panel, not to the closing stretch.
    auto *row = static_cast<QHBoxLayout *>(layout());
    row->setStretchFactor(panel, 1);
    return panel;
}

} // namespace quorvane
