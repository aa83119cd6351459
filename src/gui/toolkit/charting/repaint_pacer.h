// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QTimer>

#include <vector>

namespace quorvane {

class Chart;

// The repaints of charts while a sweep's rows arrive: at most every so often instead of once
// per batch of rows, and never sooner than a few times their last repaint took, so that
// drawing takes at most a fifth of the GUI thread's time however slow the painting is (a
// software-rendered remote display, a large window, a thousand level lines). Only the charts in
// view repaint; one out of view repaints when it is shown.
class RepaintPacer : public QObject
{
    Q_OBJECT

public:
    explicit RepaintPacer(std::vector<Chart *> charts, QObject *parent = nullptr);

    // Rows were added: the charts in view repaint a while later.
    void repaintSoon();
    // The rows are complete: the charts in view repaint once the event loop comes round.
    void repaintNow();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::vector<Chart *> m_charts;
    // The charts out of view when their repaint came, in the order given.
    std::vector<bool> m_repaintWhenShown;
    // The paced repaint still to come, while rows arrive.
    QTimer m_pendingRepaint;
};

} // namespace quorvane
