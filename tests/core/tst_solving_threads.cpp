// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/carrier_solver.h"
#include "core/failing_thread_starter.h"
#include "core/solving_threads.h"
#include "core/usable_cpus.h"
#include "testing/solver_inputs.h"
#include "testing/whole_sweep.h"

#include <QTest>

#include <atomic>
#include <new>
#include <system_error>
#include <vector>

using namespace quorvane;
using namespace quorvane::test;
using quorvane::test::siliconInputs;

namespace {

using TestStarter = quorvane::test::FailingThreadStarter;
} // namespace

// Checks that work shared among threads gives the serial results, covers its items and brings
// failures back to the calling thread. The tests drive solveTemperatures and forEachInParallel as
// free functions, and SolvingThreads as an object that serves several jobs. A TestStarter counts
// thread starts and can make a chosen one fail; it is not passed to the code under test, so it has
// to exist before the work begins. What the parts do is recorded in atomics, which the test reads
// after the call has returned or thrown.
class TestSolvingThreads : public QObject
{
    Q_OBJECT

private slots:
    void parallelSolveEqualsSerial();
    void parallelWorkUsesOneThreadPerUsableCpu();
    void parallelFailureReachesTheCaller_data();
    void parallelFailureReachesTheCaller();
    void threadsServeJobAfterJob();
};

void TestSolvingThreads::parallelSolveEqualsSerial()
{
    const CarrierSolver solver(siliconInputs({{45, 1e16}, {54, 1e15}}));
    const std::vector<double> temperatures = sweepTemperatures({10, 1000, 0.37});
    const std::vector<ResultRow> parallel = solveTemperatures(solver, temperatures, 3);
    // The sizes must agree before the loop, which indexes both vectors; a failing QCOMPARE returns
    // from the test at once.
    QCOMPARE(parallel.size(), temperatures.size());
    for (std::size_t i = 0; i < temperatures.size(); ++i) {
        const ResultRow serial = solver.solveAt(temperatures[i]);
        QCOMPARE(parallel[i].T, serial.T);
        QCOMPARE(parallel[i].n, serial.n);
        QCOMPARE(parallel[i].Ef, serial.Ef);
    }
}

void TestSolvingThreads::parallelWorkUsesOneThreadPerUsableCpu()
{
    QCOMPARE(solvingThreadCount(), usableCpuCount());

    TestStarter starter;
    std::atomic<std::size_t> done = 0;
    const auto count = [&done](std::size_t begin, std::size_t end) {
        done += end - begin;
    };
    // Zero threads asks for solvingThreadCount() of them: on 8 usable CPUs the caller and 7
    // helpers, so 7 starts.
    forEachInParallel(1000000, 0, count);
    QCOMPARE(done.load(), std::size_t(1000000));
    QCOMPARE(starter.starts.load(), int(solvingThreadCount()) - 1); // the caller takes a part
    forEachInParallel(100, 0, count); // too small to share
    QCOMPARE(starter.starts.load(), int(solvingThreadCount()) - 1);
}

void TestSolvingThreads::parallelFailureReachesTheCaller_data()
{
    QTest::addColumn<int>("failingStart"); // 0: every thread starts
    QTest::addColumn<int>("failure");
    QTest::addColumn<int>("throwingPart"); // -1: no part throws
    QTest::addColumn<QString>("expected");
    const int refused = int(TestStarter::Failure::Refused);
    const int outOfMemory = int(TestStarter::Failure::OutOfMemory);
    const int none = int(TestStarter::Failure::None);
    // failingStart counts from 1. The 3000 items make parts of 1000, so throwingPart 2 is the one
    // that begins at 2000.
    QTest::newRow("caller's part out of memory") << 0 << none << 0 << "bad_alloc";
    QTest::newRow("helper's part out of memory") << 0 << none << 2 << "bad_alloc";
    QTest::newRow("first helper refused") << 1 << refused << -1 << "refused";
    QTest::newRow("second helper refused") << 2 << refused << -1 << "refused";
    QTest::newRow("second helper without memory") << 2 << outOfMemory << -1 << "bad_alloc";
}

// An exception in any part, or a thread the system refuses, reaches the caller once the
// started parts have ended, instead of ending the program.
void TestSolvingThreads::parallelFailureReachesTheCaller()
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
            // Counted before the throw, so a part that throws adds to running but not to ended,
            // and the final difference is exactly 1.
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
void TestSolvingThreads::threadsServeJobAfterJob()
{
    TestStarter starter;
    // Declared after starter and so destroyed before it, while the starter still exists.
    SolvingThreads threads(3);
    for (const std::size_t count : {0, 100, 300, 1000, 100000, 5, 100000}) {
        // A vector of atomics cannot grow, as atomics neither copy nor move, so each job gets its
        // own at full size, with the counts at zero.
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

    // Parts that begin past item 0 throw, so more than one may fail in the same job, while the
    // caller still receives one bad_alloc.
    QVERIFY_THROWS_EXCEPTION(std::bad_alloc,
                             threads.forEach(3000, [](std::size_t begin, std::size_t) {
                                 if (begin > 0)
                                     throw std::bad_alloc();
                             }));
    // After the failed job the same object must still run a whole one, with the two helpers it
    // already has.
    std::atomic<std::size_t> done = 0;
    threads.forEach(3000, [&done](std::size_t begin, std::size_t end) { done += end - begin; });
    QCOMPARE(done.load(), std::size_t(3000));
    QCOMPARE(starter.starts.load(), 2);
}

QTEST_APPLESS_MAIN(TestSolvingThreads)
#include "tst_solving_threads.moc"
