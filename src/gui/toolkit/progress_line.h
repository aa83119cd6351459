// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

class QProgressBar;

namespace quorvane {

// The status line's one progress bar, shared by all work that reports progress. Work the
// window waits on (a run, a save, a fit) holds the bar while it lasts, and only its progress
// shows; passing work (a long copy) shows on it only while nothing holds it.
class ProgressLine : public QObject
{
    Q_OBJECT

public:
    explicit ProgressLine(QProgressBar *bar, QObject *parent = nullptr);

    // Held from the start of waited-on work to its end; released, the bar is emptied.
    void setHeld(bool held);
    bool isHeld() const { return m_held; }

    // The holder's progress: `value` of 0..maximum.
    void setMaximum(int maximum);
    void setValue(int value);

    // Passing work's progress in percent, and its end; ignored while the bar is held.
    void showPassing(int percent);
    void endPassing();

private:
    QProgressBar *m_bar;
    bool m_held = false;
};

} // namespace quorvane
