// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QTest>

#include <cmath>
#include <string>

namespace quorvane::test {

// True when `actual` rounds to the digits written in `expected` ("1.124519", "3770.00",
// "4.5771e-97"): the difference is at most half a unit of expected's last shown digit.
inline bool agreesToShownDigits(double actual, const QString &expected)
{
    const QString mantissa = expected.section(QLatin1Char('e'), 0, 0);
    const int exponent = expected.contains(QLatin1Char('e'))
        ? expected.section(QLatin1Char('e'), 1, 1).toInt()
        : 0;
    const int point = mantissa.indexOf(QLatin1Char('.'));
    const int decimals = point < 0 ? 0 : int(mantissa.size() - point - 1);
    const double halfUnit = 0.5 * std::pow(10.0, exponent - decimals);
    return std::fabs(actual - expected.toDouble()) <= halfUnit * (1 + 1e-9);
}

// A fixture of tests/data, or an example data file of examples/ (or that folder itself, for an
// empty name), found by QFINDTESTDATA beside this header; a test whose file is missing fails
// on the empty path.
inline QString fixturePath(const QString &fileName)
{
    return QFINDTESTDATA(QStringLiteral("data/") + fileName);
}

inline QString examplePath(const QString &fileName = QString())
{
    return QFINDTESTDATA(QStringLiteral("../examples/") + fileName);
}

inline QString describe(double actual, const QString &expected)
{
    return QStringLiteral("actual %1, expected %2").arg(actual, 0, 'g', 17).arg(expected);
}

} // namespace quorvane::test
