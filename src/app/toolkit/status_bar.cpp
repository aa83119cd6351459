/*
 * Lays out one sunken, fixed-width label for each given width, left to right, and keeps them in
 * that order in m_panels.
 */
#include "status_bar.h"

#include <QHBoxLayout>

namespace quorvane {

StatusBar::StatusBar(const std::vector<int> &panelWidths, QWidget *parent)
    : QFrame(parent)
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    for (const int width : panelWidths) {
        auto *panel = new QLabel(this);
        panel->setFrameShape(QFrame::Panel);
        panel->setFrameShadow(QFrame::Sunken);
        panel->setFixedWidth(width);
        // Text that looks like markup is shown as it stands.
        panel->setTextFormat(Qt::PlainText);
        panel->setContentsMargins(2, 0, 2, 0);
        layout->addWidget(panel);
        m_panels.push_back(panel);
    }
    // Takes up the spare width, so the panels stay at the left.
    layout->addStretch();
    setFocusPolicy(Qt::NoFocus);
}

} // namespace quorvane
