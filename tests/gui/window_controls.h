// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Finding the window's controls as a screen reader does: by accessible name. Tests reach
// controls this way, or through a panel's public interface, never through the window's
// private members.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QWidget>
#include <QtGlobal>

namespace quorvane::test {

// The widget of type `Widget` that a screen reader would announce as `name`; null when
// there is none.
template<typename Widget> Widget *widgetNamed(const QWidget *window, const QString &name)
{
    const QList<Widget *> candidates = window->findChildren<Widget *>();
    for (Widget *candidate : candidates) {
        if (candidate->accessibleName() == name)
            return candidate;
    }
    return nullptr;
}

// The one control of type `Widget` named `name`. A missing or ambiguous name stops the test
// program with that name: a test must never go on with the wrong control, or with none.
template<typename Widget> Widget *control(const QWidget *window, const QString &name)
{
    Widget *found = nullptr;
    const QList<Widget *> candidates = window->findChildren<Widget *>();
    for (Widget *candidate : candidates) {
        if (candidate->accessibleName() != name)
            continue;
        if (found)
            qFatal("Two controls are named \"%s\"", qPrintable(name));
        found = candidate;
    }
    if (!found)
        qFatal("No control of that type is named \"%s\"", qPrintable(name));
    return found;
}

} // namespace quorvane::test
