#pragma once

#include <QStringList>

namespace quorvane {

// A hidden multi-line text: only the lines, no widget, so a million result lines cost
// no more than their text.
class LineBuffer
{
public:
    void Clear() { m_lines.clear(); }
    void Add(const QString &line) { m_lines.append(line); }
    qsizetype Count() const { return m_lines.size(); }
    const QString &Line(qsizetype index) const { return m_lines.at(index); }
    const QStringList &Lines() const { return m_lines; }
    // Hidden for good; kept so the window's construction reads as designed.
    void Hide() { }
    bool Visible() const { return false; }

private:
    QStringList m_lines;
};

} // namespace quorvane
