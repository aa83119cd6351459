#pragma once

// The core speaks UTF-8 std::string; the window speaks QString. These are the only places the
// two meet, and the decimal separator both sides use comes from here.

#include <QLocale>
#include <QString>

#include <string>

namespace quorvane {

inline std::string toStd(const QString &text)
{
    return text.toStdString();
}

inline QString fromStd(const std::string &text)
{
    return QString::fromStdString(text);
}

// The system locale's decimal separator, for writing and reading numbers alike.
inline char systemDecimalSeparator()
{
    const QString point = QLocale::system().decimalPoint();
    return point.size() == 1 && point.at(0).unicode() < 0x80 ? point.at(0).toLatin1() : '.';
}

} // namespace quorvane
