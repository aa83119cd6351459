// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The core speaks UTF-8 std::string; the window speaks QString. These are the only places the
// two meet, and the decimal separator both sides use comes from here.

#include "core/decimal_separator.h"
#include "core/number_format.h"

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

// `value` to `digits` significant digits, as the core writes it, with the system's separator.
inline QString generalNumberText(double value, int digits)
{
    return fromStd(formatGeneral(value, digits, systemDecimalSeparator()));
}

} // namespace quorvane
