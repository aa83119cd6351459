#include "gui/toolkit/status_bar.h"

#include <QHBoxLayout>

#include <algorithm>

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
        panel->setTextFormat(Qt::PlainText);
        panel->setContentsMargins(2, 0, 2, 0);
        // The designed widths were made for a smaller font: a panel is never narrower than
        // the longest word the program writes into the short panel ("Complete").
        const int longestWord = panel->fontMetrics().horizontalAdvance(QStringLiteral("Complete"))
            + 2 * panel->frameWidth() + 6;
        panel->setFixedWidth(std::max(width, longestWord));
        layout->addWidget(panel);
        m_panels.push_back(panel);
    }
    layout->addStretch();
    setFocusPolicy(Qt::NoFocus);
}

} // namespace quorvane
