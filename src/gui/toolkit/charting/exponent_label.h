// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <qcustomplot.h>

namespace quorvane {

// Writes a value as "#.##E-###": at most two decimals with trailing zeros dropped, a
// capital E, and an exponent with a minus sign only when negative: 1E16, 2.5E-3, 1.23E5.
QString exponentLabel(double value, QChar decimalSeparator = QLatin1Char('.'));

// Axis tickers of the concentration axis: the usual tick placement, our label text.
class ExponentLogTicker : public QCPAxisTickerLog
{
protected:
    QString getTickLabel(double tick, const QLocale &locale, QChar formatChar,
                         int precision) override;
};

class ExponentLinearTicker : public QCPAxisTicker
{
public:
    void generate(const QCPRange &range, const QLocale &locale, QChar formatChar, int precision,
                  QVector<double> &ticks, QVector<double> *subTicks,
                  QVector<QString> *tickLabels) override;

protected:
    QString getTickLabel(double tick, const QLocale &locale, QChar formatChar,
                         int precision) override;

private:
    double m_rangeSize = 1.0;
};

} // namespace quorvane
