// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/result_table.h"
#include "core/temperature_steps.h"
#include "testing/whole_sweep.h"

#include <QTest>

#include <limits>
#include <vector>

using namespace quorvane;
using namespace quorvane::test;

namespace {

// The spacing of doubles between 1 and 2.
constexpr double Spacing = std::numeric_limits<double>::epsilon();
} // namespace

// Checks how a sweep from start to end is stepped: its temperatures come from adding the step
// again and again, rounding included, and the functions that count them, estimate them, test them
// against a limit or hand them out in blocks are held to that sequence. countSweepTemperatures and
// sweepTemperatures serve as the reference for the others. The last test covers sweepProgress,
// which places one temperature within the range. QTest takes the rows of a test from the slot of
// the same name ending in _data, so the two names must change together.
class TestTemperatureSteps : public QObject
{
    Q_OBJECT

private slots:
    void accumulatedTemperatures_data();
    void accumulatedTemperatures();
    void countFollowsTheAccumulation_data();
    void countFollowsTheAccumulation();
    void fitsAsTheCountSays_data();
    void fitsAsTheCountSays();
    void expectedCountHoldsTheSweep_data();
    void expectedCountHoldsTheSweep();
    void stepsInBlocksEqualWholeSweep_data();
    void stepsInBlocksEqualWholeSweep();
    void progress_data();
    void progress();
};

void TestTemperatureSteps::accumulatedTemperatures_data()
{
    QTest::addColumn<double>("start");
    QTest::addColumn<double>("end");
    QTest::addColumn<double>("step");
    QTest::addColumn<bool>("intrinsic");
    QTest::addColumn<int>("rows");
    QTest::addColumn<QString>("lastText");
    QTest::newRow("100..101 by 0.1") << 100.0 << 101.0 << 0.1 << false << 11 << "101";
    QTest::newRow("100..200 by 0.1 doped") << 100.0 << 200.0 << 0.1 << false << 1001 << "200";
    // A thousand additions of 0.1 end just below 200. The intrinsic text shows that sum, while the
    // doped text of the row above rounds it to 200.
    QTest::newRow("100..200 by 0.1 intrinsic")
        << 100.0 << 200.0 << 0.1 << true << 1001 << "199.999999999994";
    QTest::newRow("start equal to end") << 300.0 << 300.0 << 10.0 << false << 1 << "300";
    QTest::newRow("step larger than range") << 10.0 << 15.0 << 10.0 << false << 1 << "10";
}

void TestTemperatureSteps::accumulatedTemperatures()
{
    QFETCH(double, start);
    QFETCH(double, end);
    QFETCH(double, step);
    QFETCH(bool, intrinsic);
    QFETCH(int, rows);
    QFETCH(QString, lastText);

    const std::vector<double> temperatures = sweepTemperatures({start, end, step});
    QCOMPARE(int(temperatures.size()), rows);
    const ResultRow last {temperatures.back(), 0, 0, 0, 0};
    QCOMPARE(QString::fromStdString(formatResultRow(last, intrinsic)[0]), lastText);
}

void TestTemperatureSteps::countFollowsTheAccumulation_data()
{
    QTest::addColumn<double>("start");
    QTest::addColumn<double>("end");
    QTest::addColumn<double>("step");
    QTest::addColumn<int>("limit");
    QTest::addColumn<int>("count");
    QTest::newRow("100..101 by 0.1") << 100.0 << 101.0 << 0.1 << 1000 << 11;
    // Counting stops one past the limit: the full sweep has 1001 temperatures, and 51 is enough to
    // tell that 50 are exceeded.
    QTest::newRow("limit 50 counts to 51") << 100.0 << 200.0 << 0.1 << 50 << 51;
    // 1.49 spacings round to one at every addition: 1491 temperatures where the span divided
    // by the step says 1001.
    QTest::newRow("1.49 spacings from 1 K")
        << 1.0 << 1 + 1000 * 1.49 * Spacing << 1.49 * Spacing << 1000000 << 1491;
    // 0.6 spacings advance one spacing below 2 K and nothing above, where doubles lie twice
    // as far apart: the sweep ends at 2 K.
    QTest::newRow("stalls at 2 K") << 2 - 3 * Spacing << 3.0 << 0.6 * Spacing << 100 << 4;
    QTest::newRow("start above end") << 5.0 << 4.0 << 1.0 << 100 << 0;
}

void TestTemperatureSteps::countFollowsTheAccumulation()
{
    QFETCH(double, start);
    QFETCH(double, end);
    QFETCH(double, step);
    QFETCH(int, limit);
    QFETCH(int, count);
    const SweepRange range {start, end, step};
    QCOMPARE(int(countSweepTemperatures(range, std::size_t(limit))), count);
    // When the count was cut off, as 51 at a limit of 50, the whole sweep is longer and the sizes
    // cannot agree.
    if (count <= limit)
        QCOMPARE(int(sweepTemperatures(range).size()), count);
}

// Whether a sweep fits under a limit, decided without stepping through it where it can be,
// against the count of every step: far below and far above the limit, at it, one either side
// of it, and where the rounding of each step moves the sweep by whole steps.
void TestTemperatureSteps::fitsAsTheCountSays_data()
{
    QTest::addColumn<double>("start");
    QTest::addColumn<double>("end");
    QTest::addColumn<double>("step");
    QTest::addColumn<int>("limit");
    constexpr double Spacing = 0x1p-52; // between doubles from 1 to 2
    QTest::newRow("10..1000 by 1, limit 10000000") << 10.0 << 1000.0 << 1.0 << 10000000;
    // 990 / 0.0000990001 is about 9,999,990, some ten temperatures under the limit. The 0.000099
    // of the next row makes nominally 10,000,000 steps, and so one temperature more than the
    // limit.
    QTest::newRow("10..1000 by 0.0000990001, ten million of 10000000")
        << 10.0 << 1000.0 << 0.0000990001 << 10000000;
    QTest::newRow("10..1000 by 0.000099, above 10000000") << 10.0 << 1000.0 << 0.000099 << 10000000;
    QTest::newRow("10..1000 by 1e-6, far above 10000000") << 10.0 << 1000.0 << 1e-6 << 10000000;
    QTest::newRow("1..11 by 1, limit 11") << 1.0 << 11.0 << 1.0 << 11;
    QTest::newRow("1..11 by 1, limit 10") << 1.0 << 11.0 << 1.0 << 10;
    QTest::newRow("1..11 by 1, limit 12") << 1.0 << 11.0 << 1.0 << 12;
    // Ten additions of 0.1 to 0.1 give 1.0999999999999999, just within 1.1, so the sweep has
    // eleven temperatures and misses a limit of 10 by one.
    QTest::newRow("0.1..1.1 by 0.1, limit 10") << 0.1 << 1.1 << 0.1 << 10;
    QTest::newRow("0.1..1.1 by 0.1, limit 11") << 0.1 << 1.1 << 0.1 << 11;
    QTest::newRow("1.49 spacings, limit 1000")
        << 1.0 << 1 + 1000 * 1.49 * Spacing << 1.49 * Spacing << 1000;
    QTest::newRow("1.49 spacings, limit 1500")
        << 1.0 << 1 + 1000 * 1.49 * Spacing << 1.49 * Spacing << 1500;
    // Four temperatures, from 2 - 3 spacings up to 2, exceed 3 and fit 4, although the span
    // divided by the step is about 7.5e15.
    QTest::newRow("stalls at 2 K, limit 3") << 2 - 3 * Spacing << 3.0 << 0.6 * Spacing << 3;
    QTest::newRow("stalls at 2 K, limit 4") << 2 - 3 * Spacing << 3.0 << 0.6 * Spacing << 4;
    QTest::newRow("1e300..1.0000001e300 by 1e293, limit 1000")
        << 1e300 << 1.0000001e300 << 1e293 << 1000;
    QTest::newRow("sub-kelvin 1e-3..1 by 1e-9, limit 10000000") << 1e-3 << 1.0 << 1e-9 << 10000000;
    QTest::newRow("start equal to end, limit 1") << 300.0 << 300.0 << 10.0 << 1;
    QTest::newRow("start above end, limit 0") << 301.0 << 300.0 << 10.0 << 0;
}

void TestTemperatureSteps::fitsAsTheCountSays()
{
    QFETCH(double, start);
    QFETCH(double, end);
    QFETCH(double, step);
    QFETCH(int, limit);
    const SweepRange range {start, end, step};
    // countSweepTemperatures goes at most one past the limit, which is enough for this comparison,
    // so a sweep of 990 million steps is not counted to its end.
    const bool fits = countSweepTemperatures(range, std::size_t(limit)) <= std::size_t(limit);
    QCOMPARE(sweepFitsIn(range, std::size_t(limit)), fits);
}

// The room a window takes for a sweep's rows before it starts: enough for every row of a
// sweep a user types, never more than the limit, and not much more than the rows.
void TestTemperatureSteps::expectedCountHoldsTheSweep_data()
{
    QTest::addColumn<double>("start");
    QTest::addColumn<double>("end");
    QTest::addColumn<double>("step");
    QTest::addColumn<int>("limit");
    QTest::newRow("10..1000 by 1") << 10.0 << 1000.0 << 1.0 << 10000001;
    QTest::newRow("10..1000 by 0.37") << 10.0 << 1000.0 << 0.37 << 10000001;
    QTest::newRow("10..1000 by 0.00099, a million") << 10.0 << 1000.0 << 0.00099 << 10000001;
    QTest::newRow("10..1000 by 0.0000990001, ten million")
        << 10.0 << 1000.0 << 0.0000990001 << 10000001;
    QTest::newRow("5..6 by 1e-7") << 5.0 << 6.0 << 1e-7 << 10000001;
    // Some 990 million steps: the count is cut to the limit, so expected has to be exactly the
    // limit.
    QTest::newRow("over the limit") << 10.0 << 1000.0 << 1e-6 << 10000001;
    QTest::newRow("start equal to end") << 300.0 << 300.0 << 10.0 << 10000001;
    QTest::newRow("start above end") << 301.0 << 300.0 << 10.0 << 10000001;
}

void TestTemperatureSteps::expectedCountHoldsTheSweep()
{
    QFETCH(double, start);
    QFETCH(double, end);
    QFETCH(double, step);
    QFETCH(int, limit);
    const SweepRange range {start, end, step};
    // The count can come back as limit + 1, which min brings down to the most that expected may
    // be.
    const std::size_t count
        = std::min(countSweepTemperatures(range, std::size_t(limit)), std::size_t(limit));
    const std::size_t expected = expectedSweepTemperatures(range, std::size_t(limit));
    // The slack is one row in 512 plus 17: for 10..1000 by 1, with 991 rows, expected may be 991
    // to 1009. For a sweep without rows it may still be up to 17.
    QVERIFY2(expected >= count && expected <= std::size_t(limit)
                 && expected <= count + count / 512 + 17,
             qPrintable(QStringLiteral("%1 expected for %2").arg(expected).arg(count)));
}

void TestTemperatureSteps::stepsInBlocksEqualWholeSweep_data()
{
    QTest::addColumn<double>("start");
    QTest::addColumn<double>("end");
    QTest::addColumn<double>("step");
    QTest::addColumn<int>("blockSize");
    QTest::addColumn<int>("rows");
    QTest::newRow("10..1000 by 0.37 in blocks of 1") << 10.0 << 1000.0 << 0.37 << 1 << 2676;
    // 2676 is 382 * 7 + 2, so the last block holds 2 temperatures.
    QTest::newRow("10..1000 by 0.37 in blocks of 7") << 10.0 << 1000.0 << 0.37 << 7 << 2676;
    QTest::newRow("10..1000 by 10 in one block") << 10.0 << 1000.0 << 10.0 << 4096 << 100;
    // Four blocks of 25 leave nothing over, so atEnd() has to be true right after the fourth; a
    // further appendNext would add nothing and fail the growth check.
    QTest::newRow("10..1000 by 10 in blocks that fit exactly")
        << 10.0 << 1000.0 << 10.0 << 25 << 100;
    QTest::newRow("start equal to end") << 300.0 << 300.0 << 10.0 << 3 << 1;
    QTest::newRow("start above end") << 301.0 << 300.0 << 10.0 << 3 << 0;
    // Doubles near 1e20 lie 16384 apart, so adding 1 changes nothing, and the sweep has to end at
    // its first temperature instead of running forever.
    QTest::newRow("step too small to advance") << 1e20 << 2e20 << 1.0 << 3 << 1;
}

void TestTemperatureSteps::stepsInBlocksEqualWholeSweep()
{
    QFETCH(double, start);
    QFETCH(double, end);
    QFETCH(double, step);
    QFETCH(int, blockSize);
    QFETCH(int, rows);

    const std::vector<double> whole = sweepTemperatures({start, end, step});
    QCOMPARE(int(whole.size()), rows);
    TemperatureSteps steps({start, end, step});
    std::vector<double> inBlocks;
    while (!steps.atEnd()) {
        const std::size_t before = inBlocks.size();
        steps.appendNext(std::size_t(blockSize), inBlocks);
        QVERIFY(inBlocks.size() > before);
        QVERIFY(inBlocks.size() - before <= std::size_t(blockSize));
        // Only the last block may be short.
        QVERIFY(inBlocks.size() - before == std::size_t(blockSize) || steps.atEnd());
    }
    // Comparing the vectors is exact, unlike QCOMPARE of two doubles, which allows a small
    // relative difference: a new block must carry on the very same sum.
    QCOMPARE(inBlocks, whole);
}

void TestTemperatureSteps::progress_data()
{
    QTest::addColumn<double>("start");
    QTest::addColumn<double>("end");
    QTest::addColumn<double>("current");
    QTest::addColumn<int>("maximum");
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("percent");
    // The percentage is current / end, here 200 / 400, while position counts from the start, so
    // the first step shows 50 percent at position 0.
    QTest::newRow("200..400 first step") << 200.0 << 400.0 << 200.0 << 200 << 0 << 50;
    QTest::newRow("10..1000 at 505") << 10.0 << 1000.0 << 505.0 << 990 << 495 << 50;
    // In doubles 29.0 / 100 * 100 comes out just under 29 and would truncate to 28.
    QTest::newRow("29 of 100 truncates exactly") << 1.0 << 100.0 << 29.0 << 99 << 28 << 29;
    // (5e11 - 1) / (1e12 - 1) of 1,000,000 is just under 500,000 and truncates to 499999.
    QTest::newRow("span beyond int is scaled") << 1.0 << 1e12 << 5e11 << 1000000 << 499999 << 50;
    // 100 * 1e307 is past the largest double, about 1.8e308, so the percentage cannot be formed by
    // multiplying first.
    QTest::newRow("huge temperatures do not overflow")
        << 1.0 << 1e307 << 1e307 << 1000000 << 1000000 << 100;
}

void TestTemperatureSteps::progress()
{
    QFETCH(double, start);
    QFETCH(double, end);
    QFETCH(double, current);
    QFETCH(int, maximum);
    QFETCH(int, position);
    QFETCH(int, percent);
    const SweepProgress progress = sweepProgress({start, end, 1}, current);
    QCOMPARE(progress.maximum, maximum);
    QCOMPARE(progress.position, position);
    QCOMPARE(progress.percent, percent);
}

QTEST_APPLESS_MAIN(TestTemperatureSteps)
#include "tst_temperature_steps.moc"
