// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/toolkit/progress_line.h"

#include <QProgressBar>

namespace quorvane {

// Puts held and passing progress on one bar, with m_held deciding whether passing calls reach it;
// setMaximum and setValue write regardless.
ProgressLine::ProgressLine(QProgressBar *bar, QObject *parent)
    : QObject(parent)
    , m_bar(bar)
{ }

void ProgressLine::setHeld(bool held)
{
    if (held == m_held)
        return;
    m_held = held;
    m_bar->setValue(0);
}

void ProgressLine::setMaximum(int maximum)
{
    m_bar->setMaximum(maximum);
}

void ProgressLine::setValue(int value)
{
    m_bar->setValue(value);
}

void ProgressLine::showPassing(int percent)
{
    if (m_held)
        return;
    // Restores the percent scale, which a holder's setMaximum may have changed.
    m_bar->setRange(0, 100);
    m_bar->setValue(percent);
}

void ProgressLine::endPassing()
{
    if (!m_held)
        m_bar->setValue(0);
}

} // namespace quorvane
