#pragma once

#include <QString>

#include <string>
#include <vector>

namespace quorvane {

// A hidden multi-line text: only the lines, no widget. They are kept in UTF-8, the form the
// data-file writer takes, so a million result lines cost no more than their bytes and are
// never converted twice.
class LineBuffer
{
public:
    void Clear() { m_lines.clear(); }
    void Add(const QString &line) { m_lines.push_back(line.toStdString()); }
    void Assign(std::vector<std::string> &&lines) { m_lines = std::move(lines); }
    qsizetype Count() const { return qsizetype(m_lines.size()); }
    QString Line(qsizetype index) const
    {
        return QString::fromStdString(m_lines.at(size_t(index)));
    }
    const std::vector<std::string> &Lines() const { return m_lines; }
    // Hidden for good; kept so the window's construction reads as designed.
    void Hide() { }
    bool Visible() const { return false; }

private:
    std::vector<std::string> m_lines;
};

} // namespace quorvane
