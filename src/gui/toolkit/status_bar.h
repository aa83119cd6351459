// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFrame>
#include <QLabel>

namespace quorvane {

// One text panel of the status line. Accessibility tools read it by its text: its accessible
// name is what it shows, and its role ("Status message", also its widget's accessible name, by
// which it is found) is its description. A change is announced as Qt announces a label's.
class StatusPanel : public QLabel
{
    Q_OBJECT

public:
    StatusPanel(int width, const QString &role, QWidget *parent = nullptr);

    // Every text the panel shows goes through here, so that each change is announced; the
    // tooltip repeats it.
    void setText(const QString &text);
};

// A status line of fixed-width text panels; it takes no input.
class StatusBar : public QFrame
{
    Q_OBJECT

public:
    explicit StatusBar(QWidget *parent = nullptr);

    // A panel of `width` pixels (or the longest word's) right of the others.
    StatusPanel *addPanel(int width, const QString &role);
    // A panel of at least `minimumWidth` pixels that takes the line's free width and wraps a
    // longer text onto more lines, so that every message is read whole.
    StatusPanel *addMessagePanel(int minimumWidth, const QString &role);
};

} // namespace quorvane
