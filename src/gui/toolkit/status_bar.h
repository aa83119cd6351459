#pragma once

#include <QFrame>
#include <QLabel>

#include <vector>

namespace quorvane {

// A status line of fixed-width text panels; it takes no input.
class StatusBar : public QFrame
{
    Q_OBJECT

public:
    StatusBar(const std::vector<int> &panelWidths, QWidget *parent = nullptr);

    QLabel *Panels(int index) const { return m_panels.at(size_t(index)); }
    int PanelCount() const { return int(m_panels.size()); }

private:
    std::vector<QLabel *> m_panels;
};

} // namespace quorvane
