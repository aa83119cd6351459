// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/toolkit/charting/value_summary.h"
#include "vector_source.h"

#include <QTest>

#include <cmath>
#include <cstdint>

using quorvane::ValueSummary;
using quorvane::test::VectorSource;

namespace {

// A deterministic scatter of values with NaN here and there.
double valueAt(int index)
{
    if (index % 97 == 13)
        return qQNaN();
    return std::sin(index * 0.37) * 1e3 + (index % 11) - 5;
}

// The extremes by a plain pass over every value.
ValueSummary::Extremes everyValue(const VectorSource &source, int first, int end)
{
    ValueSummary::Extremes found;
    for (int index = first; index < end; ++index) {
        const double y = source.y(index);
        if (std::isnan(y))
            continue;
        if (!found.found || y < found.lowest)
            found.lowest = y;
        if (!found.found || y > found.highest)
            found.highest = y;
        found.found = true;
    }
    return found;
}

} // namespace

// The block extremes a chart draws dense columns from: any span of indexes must give the
// extremes a pass over its values gives, across block edges, as the source grows and after it
// was refilled with fewer points.
class TestValueSummary : public QObject
{
    Q_OBJECT

private slots:
    void extremesMatchAPassOverEveryValue_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("firstTaken"); // points taken in before the rest came
        QTest::addColumn<int>("refilledFrom"); // a larger first fill, replaced (0: none)
        QTest::newRow("63, under one block") << 63 << 0 << 0;
        QTest::newRow("64, one block") << 64 << 0 << 0;
        QTest::newRow("4097, a block of blocks and one") << 4097 << 0 << 0;
        QTest::newRow("3 blocks of blocks and 17, grown from 4100") << 3 * 4096 + 17 << 4100 << 0;
        QTest::newRow("10000, grown from 1") << 10000 << 1 << 0;
        QTest::newRow("5000 after 9000 others") << 5000 << 0 << 9000;
    }
    void extremesMatchAPassOverEveryValue()
    {
        QFETCH(int, count);
        QFETCH(int, firstTaken);
        QFETCH(int, refilledFrom);
        VectorSource source;
        ValueSummary summary;
        const auto fill = [&source](int end, double offset) {
            source.points.clear();
            for (int index = 0; index < end; ++index)
                source.points.emplace_back(index, valueAt(index) + offset);
        };
        if (refilledFrom > 0) {
            fill(refilledFrom, 1e6);
            summary.catchUp(source);
        }
        if (firstTaken > 0) {
            fill(firstTaken, 0);
            summary.catchUp(source);
        }
        fill(count, 0);
        summary.catchUp(source);

        std::uint32_t state = 12345;
        const auto nextIndex = [&state](int bound) {
            state = state * 1664525u + 1013904223u;
            return int((state >> 8) % std::uint32_t(bound + 1));
        };
        QList<QPair<int, int>> spans {{0, count}, {0, 0}, {count - 1, count}, {1, count - 1}};
        for (int draw = 0; draw < 300; ++draw) {
            const int a = nextIndex(count);
            const int b = nextIndex(count);
            spans.append({std::min(a, b), std::max(a, b)});
        }
        for (const auto &[first, end] : spans) {
            const ValueSummary::Extremes kept = summary.extremes(source, first, end);
            const ValueSummary::Extremes pass = everyValue(source, first, end);
            QVERIFY2(kept.found == pass.found
                         && (!pass.found
                             || (kept.lowest == pass.lowest && kept.highest == pass.highest)),
                     qPrintable(QStringLiteral("[%1, %2): %3..%4 instead of %5..%6")
                                    .arg(first)
                                    .arg(end)
                                    .arg(kept.lowest)
                                    .arg(kept.highest)
                                    .arg(pass.lowest)
                                    .arg(pass.highest)));
        }
    }
};

QTEST_MAIN(TestValueSummary)
#include "tst_value_summary.moc"
