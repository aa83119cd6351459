// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/toolkit/charting/repaint_pacer.h"

#include "gui/toolkit/charting/chart.h"

#include <QEvent>

#include <algorithm>
#include <cmath>

namespace quorvane {

namespace {

// Spaces out the repaints of several charts with one single-shot timer. A request starts the timer
// with a delay based on what the last redraws cost, and its timeout redraws the visible charts and
// flags the hidden ones. The event filter redraws a flagged chart once it is shown. Charts and
// flags share one index.
constexpr int ShortestRepaintSpacingMilliseconds = 100;
// Waiting four times as long as drawing took leaves drawing one part in five.
constexpr double RepaintCostSpacing = 4;

} // namespace

RepaintPacer::RepaintPacer(std::vector<Chart *> charts, QObject *parent)
    : QObject(parent)
    , m_charts(std::move(charts))
    , m_repaintWhenShown(m_charts.size(), false)
{
    m_pendingRepaint.setSingleShot(true);
    connect(&m_pendingRepaint, &QTimer::timeout, this, &RepaintPacer::repaintNow);
    for (Chart *chart : m_charts)
        chart->installEventFilter(this);
}

void RepaintPacer::repaintSoon()
{
    // The running timer is left alone: restarting it with each batch would put the repaint off for
    // as long as rows keep coming.
    if (m_pendingRepaint.isActive())
        return;
    double lastRepaintMilliseconds = 0;
    for (const Chart *chart : m_charts) {
        if (chart->isVisible())
            lastRepaintMilliseconds += chart->lastRedrawMilliseconds();
    }
    // Redraws of 10 ms in total give the minimum of 100 ms, redraws of 60 ms give 240 ms.
    const int delay = std::max(ShortestRepaintSpacingMilliseconds,
                               int(std::ceil(RepaintCostSpacing * lastRepaintMilliseconds)));
    m_pendingRepaint.start(delay);
}

void RepaintPacer::repaintNow()
{
    // This repaint shows every row so far: one still pending would only repeat it, late, and
    // in a chart shown meanwhile.
    m_pendingRepaint.stop();
    for (std::size_t index = 0; index < m_charts.size(); ++index) {
        Chart *chart = m_charts[index];
        // Written for visible charts too, which clears a flag left from an earlier repaint.
        m_repaintWhenShown[index] = !chart->isVisible();
        if (chart->isVisible())
            chart->redrawSoon();
    }
}

bool RepaintPacer::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Show) {
        const auto place = std::find(m_charts.begin(), m_charts.end(), watched);
        if (place != m_charts.end()) {
            const auto index = std::size_t(place - m_charts.begin());
            if (m_repaintWhenShown[index]) {
                m_repaintWhenShown[index] = false;
                (*place)->redrawSoon();
            }
        }
    }
    // The event is passed on, so the filter does not keep it from the chart.
    return QObject::eventFilter(watched, event);
}

} // namespace quorvane
