// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/toolkit/charting/exponent_label.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace quorvane {

// Turns axis values into short exponent labels by trimming what printf writes, and gives these
// labels to the plot's tickers. The linear ticker stores the range's size before the base class
// generates the ticks, because its label step measures against that size.
QString exponentLabel(double value, QChar decimalSeparator)
{
    // Negative zero equals 0.0 too and loses its sign here. Infinities and NaN print without an E
    // to split at.
    if (value == 0.0 || !std::isfinite(value))
        return value == 0.0 ? QStringLiteral("0E0") : QString::number(value);
    // printf rounds the mantissa and carries into the exponent (9.999 -> 1.00E+01).
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.2E", value);
    const QString printed = QString::fromLatin1(buffer);
    const qsizetype e = printed.indexOf(QLatin1Char('E'));
    QString mantissa = printed.left(e);
    // The point stops this loop, so 1.00 becomes "1." and then "1".
    while (mantissa.endsWith(QLatin1Char('0')))
        mantissa.chop(1);
    if (mantissa.endsWith(QLatin1Char('.')))
        mantissa.chop(1);
    // Comes after the trimming, which looks for a plain point.
    mantissa.replace(QLatin1Char('.'), decimalSeparator);
    // Reading the exponent as a number drops the plus sign and the padding: "+05" becomes 5, "-03"
    // becomes -3.
    const int exponent = std::atoi(buffer + e + 1);
    return mantissa + QLatin1Char('E') + QString::number(exponent);
}

QString ExponentLogTicker::getTickLabel(double tick, const QLocale &locale, QChar, int)
{
    return exponentLabel(tick, locale.decimalPoint().at(0));
}

void ExponentLinearTicker::generate(const QCPRange &range, const QLocale &locale, QChar formatChar,
                                    int precision, QVector<double> &ticks,
                                    QVector<double> *subTicks, QVector<QString> *tickLabels)
{
    m_rangeSize = range.size();
    QCPAxisTicker::generate(range, locale, formatChar, precision, ticks, subTicks, tickLabels);
}

// On an axis from 0 to 1E16, ticks smaller than 1E4 in size are labelled 0E0.
QString ExponentLinearTicker::getTickLabel(double tick, const QLocale &locale, QChar, int)
{
    // Linear ticks carry rounding noise around zero (1e-300 instead of 0).
    if (std::abs(tick) < 1e-12 * m_rangeSize)
        tick = 0.0;
    return exponentLabel(tick, locale.decimalPoint().at(0));
}

} // namespace quorvane
