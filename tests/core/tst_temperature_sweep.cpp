// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/carrier_solver.h"
#include "core/failing_thread_starter.h"
#include "core/solver_fixtures.h"
#include "core/temperature_sweep.h"
#include "core/usable_cpus.h"

#include <QTest>

#include <atomic>
#include <limits>
#include <new>
#include <system_error>
#include <vector>

using namespace quorvane;
using quorvane::test::siliconInputs;

namespace {

// The spacing of doubles between 1 and 2.
constexpr double Spacing = std::numeric_limits<double>::epsilon();

using TestStarter = quorvane::test::FailingThreadStarter;

// Checks a temperature sweep from its steps to its output: stepping through the range, solving it
// on several threads, turning rows and conduction types into text, and reporting progress. The
// stepping tests hold the count, the estimate and the blocks of TemperatureSteps to the sequence
// made by repeated addition. The thread tests count starts through a TestStarter, which must exist
// before the work begins, and read their atomics after the call has returned or thrown. The text
// tests convert std::string to QString, so that QCOMPARE can print both sides.
QStringList texts(const ResultTexts &row)
{
    QStringList list;
    for (const std::string &text : row)
        list << QString::fromStdString(text);
    return list;
}

} // namespace

// QTest runs the private slots in this order and takes the rows of a test from the slot with the
// same name plus _data, so such a pair has to be renamed together. The class has no fields: each
// test builds its own ranges, solvers and threads.
class TestTemperatureSweep : public QObject
{
    Q_OBJECT

private slots:
    void accumulatedTemperatures_data();
    void accumulatedTemperatures();
    void countFollowsTheAccumulation_data();
    void countFollowsTheAccumulation();
    void expectedCountHoldsTheSweep_data();
    void expectedCountHoldsTheSweep();
    void stepsInBlocksEqualWholeSweep_data();
    void stepsInBlocksEqualWholeSweep();
    void rowTexts_data();
    void rowTexts();
    void conductionTypeTexts_data();
    void conductionTypeTexts();
    void parallelSolveEqualsSerial();
    void parallelWorkUsesOneThreadPerUsableCpu();
    void parallelFailureReachesTheCaller_data();
    void parallelFailureReachesTheCaller();
    void threadsServeJobAfterJob();
    void progress_data();
    void progress();
};

void TestTemperatureSweep::accumulatedTemperatures_data()
{
    QTest::addColumn<double>("start");
    QTest::addColumn<double>("end");
    QTest::addColumn<double>("step");
    QTest::addColumn<bool>("intrinsic");
    QTest::addColumn<int>("rows");
    QTest::addColumn<QString>("lastText");
    QTest::newRow("100..101 by 0.1") << 100.0 << 101.0 << 0.1 << false << 11 << "101";
    QTest::newRow("100..200 by 0.1 doped") << 100.0 << 200.0 << 0.1 << false << 1001 << "200";
    // This is the same sweep as in the row above, and only the flag differs: the sum after 1000
    // additions is 199.999999999994, which the intrinsic text keeps and the doped text rounds to
    // 200.
    QTest::newRow("100..200 by 0.1 intrinsic")
        << 100.0 << 200.0 << 0.1 << true << 1001 << "199.999999999994";
    QTest::newRow("start equal to end") << 300.0 << 300.0 << 10.0 << false << 1 << "300";
    // 10 + 10 is already past 15, so only the start is left.
    QTest::newRow("step larger than range") << 10.0 << 15.0 << 10.0 << false << 1 << "10";
}

void TestTemperatureSweep::accumulatedTemperatures()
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

void TestTemperatureSweep::countFollowsTheAccumulation_data()
{
    QTest::addColumn<double>("start");
    QTest::addColumn<double>("end");
    QTest::addColumn<double>("step");
    QTest::addColumn<int>("limit");
    QTest::addColumn<int>("count");
    QTest::newRow("100..101 by 0.1") << 100.0 << 101.0 << 0.1 << 1000 << 11;
    // The result is limit + 1 for a sweep that is too long, here one of 1001 temperatures, so 51
    // means "more than 50" and not a real length.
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

void TestTemperatureSweep::countFollowsTheAccumulation()
{
    QFETCH(double, start);
    QFETCH(double, end);
    QFETCH(double, step);
    QFETCH(int, limit);
    QFETCH(int, count);
    const SweepRange range {start, end, step};
    QCOMPARE(int(countSweepTemperatures(range, std::size_t(limit))), count);
    if (count <= limit)
        QCOMPARE(int(sweepTemperatures(range).size()), count);
}

// The room a window takes for a sweep's rows before it starts: enough for every row of a
// sweep a user types, never more than the limit, and not much more than the rows.
void TestTemperatureSweep::expectedCountHoldsTheSweep_data()
{
    QTest::addColumn<double>("start");
    QTest::addColumn<double>("end");
    QTest::addColumn<double>("step");
    QTest::addColumn<int>("limit");
    QTest::newRow("10..1000 by 1") << 10.0 << 1000.0 << 1.0 << 10000001;
    QTest::newRow("10..1000 by 0.37") << 10.0 << 1000.0 << 0.37 << 10000001;
    QTest::newRow("10..1000 by 0.00099, a million") << 10.0 << 1000.0 << 0.00099 << 10000001;
    // About 9,999,990 rows. The slack alone would allow some 19,500 more, but the limit of
    // 10,000,001 is the tighter bound here.
    QTest::newRow("10..1000 by 0.0000990001, ten million")
        << 10.0 << 1000.0 << 0.0000990001 << 10000001;
    QTest::newRow("5..6 by 1e-7") << 5.0 << 6.0 << 1e-7 << 10000001;
    // With some 990 million steps the count is cut to the limit, which leaves the limit itself as
    // the only value expected may have.
    QTest::newRow("over the limit") << 10.0 << 1000.0 << 1e-6 << 10000001;
    QTest::newRow("start equal to end") << 300.0 << 300.0 << 10.0 << 10000001;
    QTest::newRow("start above end") << 301.0 << 300.0 << 10.0 << 10000001;
}

void TestTemperatureSweep::expectedCountHoldsTheSweep()
{
    QFETCH(double, start);
    QFETCH(double, end);
    QFETCH(double, step);
    QFETCH(int, limit);
    const SweepRange range {start, end, step};
    const std::size_t count
        = std::min(countSweepTemperatures(range, std::size_t(limit)), std::size_t(limit));
    const std::size_t expected = expectedSweepTemperatures(range, std::size_t(limit));
    // Too little room fails, and so does too much: 991 rows allow 991 / 512 + 17 = 18 more, up to
    // 1009, and a sweep without rows allows up to 17.
    QVERIFY2(expected >= count && expected <= std::size_t(limit)
                 && expected <= count + count / 512 + 17,
             qPrintable(QStringLiteral("%1 expected for %2").arg(expected).arg(count)));
}

void TestTemperatureSweep::stepsInBlocksEqualWholeSweep_data()
{
    QTest::addColumn<double>("start");
    QTest::addColumn<double>("end");
    QTest::addColumn<double>("step");
    QTest::addColumn<int>("blockSize");
    QTest::addColumn<int>("rows");
    QTest::newRow("10..1000 by 0.37 in blocks of 1") << 10.0 << 1000.0 << 0.37 << 1 << 2676;
    QTest::newRow("10..1000 by 0.37 in blocks of 7") << 10.0 << 1000.0 << 0.37 << 7 << 2676;
    QTest::newRow("10..1000 by 10 in one block") << 10.0 << 1000.0 << 10.0 << 4096 << 100;
    // 100 rows fill four blocks of 25, so atEnd() has to be true as soon as the fourth is full;
    // otherwise the loop would ask for a fifth, empty block and fail the growth check.
    QTest::newRow("10..1000 by 10 in blocks that fit exactly")
        << 10.0 << 1000.0 << 10.0 << 25 << 100;
    QTest::newRow("start equal to end") << 300.0 << 300.0 << 10.0 << 3 << 1;
    QTest::newRow("start above end") << 301.0 << 300.0 << 10.0 << 3 << 0;
    // Doubles near 1e20 lie 16384 apart, so adding 1 gives the same number again, and the sweep
    // must stop there with one row.
    QTest::newRow("step too small to advance") << 1e20 << 2e20 << 1.0 << 3 << 1;
}

void TestTemperatureSweep::stepsInBlocksEqualWholeSweep()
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
        // Each call must add something, or this loop would never end; a failing QVERIFY leaves the
        // test.
        QVERIFY(inBlocks.size() > before);
        QVERIFY(inBlocks.size() - before <= std::size_t(blockSize));
        // Only the last block may be short.
        QVERIFY(inBlocks.size() - before == std::size_t(blockSize) || steps.atEnd());
    }
    // The vectors must be equal to the last bit, which holds only if each block goes on from the
    // exact sum where the one before it stopped.
    QCOMPARE(inBlocks, whole);
}

void TestTemperatureSweep::rowTexts_data()
{
    QTest::addColumn<bool>("doped");
    QTest::addColumn<QStringList>("expected");
    // In this row and the next the second and third numbers multiply to about 3.755E+19, and the
    // last number is the same. Doping shifts the balance between those two and moves the fourth;
    // without it the two are equal.
    QTest::newRow("Si donor 45meV 1e16 300K")
        << true
        << QStringList {"300", "9.960367183E+15", "3.770003956E+3", "0.918722496", "1.124519231"};
    QTest::newRow("Si intrinsic 300K")
        << false
        << QStringList {"300", "6.127856369E+9", "6.127856369E+9", "0.549003653", "1.124519231"};
}

void TestTemperatureSweep::rowTexts()
{
    QFETCH(bool, doped);
    QFETCH(QStringList, expected);
    const CarrierSolver solver(doped ? siliconInputs({{45, 1e16}}) : siliconInputs());
    // The flag comes from the solver and not from doped, so the row is formatted by the type the
    // solver found.
    const bool intrinsic = solver.conductionType() == ConductionType::Intrinsic;
    const QStringList actual = texts(formatResultRow(solver.solveAt(300), intrinsic));
    QCOMPARE(actual, expected);
}

void TestTemperatureSweep::conductionTypeTexts_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("p-type") << int(ConductionType::PType)
                            << QStringList {"hole", "electron", "p-type"};
    QTest::newRow("n-type") << int(ConductionType::NType)
                            << QStringList {"electron", "hole", "n-type"};
    QTest::newRow("intrinsic") << int(ConductionType::Intrinsic)
                               << QStringList {"electron or hole", "electron or hole", "Intrinsic"};
}

void TestTemperatureSweep::conductionTypeTexts()
{
    QFETCH(int, type);
    QFETCH(QStringList, expected);
    // The quorvane:: is needed: inside this slot the plain name finds the slot itself, which takes
    // no arguments. The variable hides the helper texts() here.
    const ConductionTypeTexts texts = quorvane::conductionTypeTexts(ConductionType(type));
    // The outer parentheses keep the commas within the braces from being read as further arguments
    // of the macro.
    QCOMPARE((QStringList {QString::fromStdString(texts.majorityCarrier),
                           QString::fromStdString(texts.minorityCarrier),
                           QString::fromStdString(texts.type)}),
             expected);
}

void TestTemperatureSweep::parallelSolveEqualsSerial()
{
    const CarrierSolver solver(siliconInputs({{45, 1e16}, {54, 1e15}}));
    const std::vector<double> temperatures = sweepTemperatures({10, 1000, 0.37});
    const std::vector<ResultRow> parallel = solveTemperatures(solver, temperatures, 3);
    QCOMPARE(parallel.size(), temperatures.size());
    for (std::size_t i = 0; i < temperatures.size(); ++i) {
        const ResultRow serial = solver.solveAt(temperatures[i]);
        // QCOMPARE allows doubles a small relative difference, so this asks for the same values
        // and not for the same bits.
        QCOMPARE(parallel[i].T, serial.T);
        QCOMPARE(parallel[i].n, serial.n);
        QCOMPARE(parallel[i].Ef, serial.Ef);
    }
}

void TestTemperatureSweep::parallelWorkUsesOneThreadPerUsableCpu()
{
    QCOMPARE(solvingThreadCount(), usableCpuCount());

    TestStarter starter;
    std::atomic<std::size_t> done = 0;
    const auto count = [&done](std::size_t begin, std::size_t end) {
        done += end - begin;
    };
    // A thread count of 0 stands for solvingThreadCount(), so with 4 usable CPUs there are 3
    // starts.
    forEachInParallel(1000000, 0, count);
    QCOMPARE(done.load(), std::size_t(1000000));
    QCOMPARE(starter.starts.load(), int(solvingThreadCount()) - 1); // the caller takes a part
    forEachInParallel(100, 0, count); // too small to share
    QCOMPARE(starter.starts.load(), int(solvingThreadCount()) - 1);
}

void TestTemperatureSweep::parallelFailureReachesTheCaller_data()
{
    QTest::addColumn<int>("failingStart"); // 0: every thread starts
    QTest::addColumn<int>("failure");
    QTest::addColumn<int>("throwingPart"); // -1: no part throws
    QTest::addColumn<QString>("expected");
    const int refused = int(TestStarter::Failure::Refused);
    const int outOfMemory = int(TestStarter::Failure::OutOfMemory);
    const int none = int(TestStarter::Failure::None);
    // The failing start is numbered from 1 and the throwing part from 0: part 0 begins at item 0
    // and is the caller's, part 2 begins at item 2000.
    QTest::newRow("caller's part out of memory") << 0 << none << 0 << "bad_alloc";
    QTest::newRow("helper's part out of memory") << 0 << none << 2 << "bad_alloc";
    QTest::newRow("first helper refused") << 1 << refused << -1 << "refused";
    QTest::newRow("second helper refused") << 2 << refused << -1 << "refused";
    QTest::newRow("second helper without memory") << 2 << outOfMemory << -1 << "bad_alloc";
}

// An exception in any part, or a thread the system refuses, reaches the caller once the
// started parts have ended, instead of ending the program.
void TestTemperatureSweep::parallelFailureReachesTheCaller()
{
    QFETCH(int, failingStart);
    QFETCH(int, failure);
    QFETCH(int, throwingPart);
    QFETCH(QString, expected);
    TestStarter starter(failingStart, TestStarter::Failure(failure));
    std::atomic<int> running = 0;
    std::atomic<int> ended = 0;
    QString caught;
    try {
        forEachInParallel(3000, 3, [&](std::size_t begin, std::size_t) {
            // Raised on entry, before a part can throw, so running counts every part that began;
            // ended then lacks just the one that threw.
            ++running;
            if (int(begin / 1000) == throwingPart)
                throw std::bad_alloc();
            ++ended;
        });
    } catch (const std::bad_alloc &) {
        caught = "bad_alloc";
    } catch (const std::system_error &) {
        caught = "refused";
    }
    QCOMPARE(caught, expected);
    QCOMPARE(ended.load(), running.load() - (throwingPart >= 0 ? 1 : 0)); // none left running
}

// The same threads take job after job, small and large, one that throws included: each job
// covers every item once, and no job starts a thread beyond those the largest one needed.
void TestTemperatureSweep::threadsServeJobAfterJob()
{
    TestStarter starter;
    // Created after starter, so it is destroyed first and its helpers never outlive the starter.
    SolvingThreads threads(3);
    for (const std::size_t count : {0, 100, 300, 1000, 100000, 5, 100000}) {
        // Atomics can be neither copied nor moved, so the vector is made at full size for each
        // job, and its zero counts show a skipped item as well as a repeated one.
        std::vector<std::atomic<int>> visits(count);
        threads.forEach(count, [&visits](std::size_t begin, std::size_t end) {
            for (std::size_t i = begin; i < end; ++i)
                ++visits[i];
        });
        for (std::size_t i = 0; i < count; ++i)
            QCOMPARE(visits[i].load(), 1);
        if (count == 300) // two parts: one helper so far
            QCOMPARE(starter.starts.load(), 1);
    }
    QCOMPARE(starter.starts.load(), 2);

    // Only the part that begins at item 0 ends normally. Several others may throw in the same job,
    // and the caller must still receive a single bad_alloc.
    QVERIFY_THROWS_EXCEPTION(std::bad_alloc,
                             threads.forEach(3000, [](std::size_t begin, std::size_t) {
                                 if (begin > 0)
                                     throw std::bad_alloc();
                             }));
    // A failed job must leave the object usable: the next one covers all 3000 items with the two
    // helpers already started.
    std::atomic<std::size_t> done = 0;
    threads.forEach(3000, [&done](std::size_t begin, std::size_t end) { done += end - begin; });
    QCOMPARE(done.load(), std::size_t(3000));
    QCOMPARE(starter.starts.load(), 2);
}

void TestTemperatureSweep::progress_data()
{
    QTest::addColumn<double>("start");
    QTest::addColumn<double>("end");
    QTest::addColumn<double>("current");
    QTest::addColumn<int>("maximum");
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("percent");
    // The percentage is taken from zero kelvin, 200 / 400, and the position from the start of the
    // range, so the first step stands at position 0 and 50 percent.
    QTest::newRow("200..400 first step") << 200.0 << 400.0 << 200.0 << 200 << 0 << 50;
    QTest::newRow("10..1000 at 505") << 10.0 << 1000.0 << 505.0 << 990 << 495 << 50;
    // Dividing first gives 0.29, and 0.29 * 100 is just under 29 in doubles, which would truncate
    // to 28.
    QTest::newRow("29 of 100 truncates exactly") << 1.0 << 100.0 << 29.0 << 99 << 28 << 29;
    // The span does not fit an int, so maximum is 1,000,000; the position is just under half of it
    // and truncates to 499999.
    QTest::newRow("span beyond int is scaled") << 1.0 << 1e12 << 5e11 << 1000000 << 499999 << 50;
    // Multiplying 1e307 by 100 before dividing would give infinity, as doubles end near 1.8e308.
    QTest::newRow("huge temperatures do not overflow")
        << 1.0 << 1e307 << 1e307 << 1000000 << 1000000 << 100;
}

void TestTemperatureSweep::progress()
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

QTEST_APPLESS_MAIN(TestTemperatureSweep)
#include "tst_temperature_sweep.moc"
