// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/toolkit/charting/repaint_pacer.h"

#include "gui/toolkit/charting/chart.h"

#include <QEvent>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace quorvane {

namespace {

constexpr int ShortestRepaintSpacingMilliseconds = 100;
constexpr double RepaintCostSpacing = 4;

} // namespace

RepaintPacer::RepaintPacer(std::vector<Chart *> charts, QObject *parent)
    : QObject(parent)
    , m_charts(std::move(charts))
    , m_repaintWhenShown(m_charts.size(), false)
{
    for (Chart *chart : m_charts)
        chart->installEventFilter(this);
}

void RepaintPacer::repaintSoon()
{
    if (m_scheduled)
        return;
    m_scheduled = true;
    double lastRepaintMilliseconds = 0;
    for (const Chart *chart : m_charts) {
        if (chart->isVisible())
            lastRepaintMilliseconds += chart->lastRedrawMilliseconds();
    }
    const int delay = std::max(ShortestRepaintSpacingMilliseconds,
                               int(std::ceil(RepaintCostSpacing * lastRepaintMilliseconds)));
    QTimer::singleShot(delay, this, [this] {
        m_scheduled = false;
        repaintNow();
    });
}

void RepaintPacer::repaintNow()
{
    for (std::size_t index = 0; index < m_charts.size(); ++index) {
        Chart *chart = m_charts[index];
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
    return QObject::eventFilter(watched, event);
}

} // namespace quorvane
