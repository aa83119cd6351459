// SPDX-License-Identifier: GPL-3.0-or-later
// The sweep worker on its own: the threads it solves on start with clean vector registers,
// whatever the GUI thread that started the worker left in its own, and they are started once
// for the sweep, not once per batch of rows.

#include "core/failing_thread_starter.h"
#include "core/solving_threads.h"
#include "core/temperature_steps.h"
#include "gui/run/sweep_worker.h"
#include "testing/solver_inputs.h"
#include "testing/whole_sweep.h"

#include <QTest>

#include <atomic>
#include <chrono>
#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#endif
#include <functional>
#include <thread>
#include <vector>

using namespace quorvane;
using namespace quorvane::test;

namespace {

#if defined(__x86_64__) || defined(__i386__)
// The processor keeps a bit per register component that is not in its initial state; bit 2
// stands for the upper halves of the 256-bit registers (XGETBV with ECX = 1).
bool canSeeUpperHalves()
{
    if (!__builtin_cpu_supports("avx"))
        return false;
    unsigned eax = 0;
    unsigned ebx = 0;
    unsigned ecx = 0;
    unsigned edx = 0;
    return __get_cpuid_count(0xd, 1, &eax, &ebx, &ecx, &edx) && (eax & 0x4) != 0;
}

bool upperHalvesInUse()
{
    unsigned low = 0;
    unsigned high = 0;
    __asm__ volatile("xgetbv" : "=a"(low), "=d"(high) : "c"(1));
    return (low & 0x4) != 0;
}

// As drawing code that uses 256-bit registers and returns without clearing them does. Plain
// assembly: a function compiled for AVX would clear them on return.
void leaveUpperHalvesInUse()
{
    __asm__ volatile("vpcmpeqd %%ymm0, %%ymm0, %%ymm0" ::: "xmm0");
}
#else
bool canSeeUpperHalves()
{
    return false;
}
bool upperHalvesInUse()
{
    return false;
}
void leaveUpperHalvesInUse() { }
#endif

// Notes, for every thread a sweep starts, whether the upper halves were still in use when
// its work was done: the solver's own code never touches them, so they are as the thread
// began unless it cleared them.
class RegisterWatchingStarter : public ThreadStarter
{
public:
    RegisterWatchingStarter() { install(this); }
    ~RegisterWatchingStarter() override { install(nullptr); }

    std::jthread start(std::function<void()> body) override
    {
        ++started;
        return ThreadStarter::start([this, body = std::move(body)] {
            body();
            if (upperHalvesInUse())
                ++endedWithUpperHalvesInUse;
        });
    }

    std::atomic<int> started = 0;
    std::atomic<int> endedWithUpperHalvesInUse = 0;
};

} // namespace

class TestSweepWorker : public QObject
{
    Q_OBJECT

private slots:
    void solvesWithCleanVectorRegisters();
    void startsItsThreadsOncePerSweep();
    void sharesASmallBatchOfCostlyRows();
    void pauseHoldsEachThreadWithinOneRow();
};

void TestSweepWorker::solvesWithCleanVectorRegisters()
{
    if (!canSeeUpperHalves())
        QSKIP("the processor does not report the state of its 256-bit registers");

    const SolverInputs inputs = test::siliconInputs({{39, 1e16}}, {{45, 1e10}});
    // Batches large enough to be shared by every solving thread.
    const SweepRange range {10, 1000, 0.1};

    RegisterWatchingStarter starter;
    leaveUpperHalvesInUse();
    QVERIFY(upperHalvesInUse());
    {
        SweepWorker worker {solvingWith(CarrierSolver(inputs)), range};
        worker.start();
        QTRY_VERIFY_WITH_TIMEOUT(worker.hasEnded(), 60000);
        while (worker.hasPendingSteps())
            worker.takeSteps(4096);
        worker.waitUntilEnded();
    }
    QVERIFY(starter.started >= 1);
    QCOMPARE(starter.endedWithUpperHalvesInUse.load(), 0);
}

// A sweep of many batches, paused and resumed on the way, starts one thread of its own and one
// helper per further part of its largest batch, and still hands over every row once, in order.
// A first batch of 16 rows of thousands of levels each is worth every thread, as the batch
// tool's blocks are: the worker splits its batches by their work, not by their rows.
void TestSweepWorker::sharesASmallBatchOfCostlyRows()
{
    constexpr std::size_t rows = SweepWorker::FirstBatchSteps;
    constexpr std::size_t levelsPerRow = 3000;
    const unsigned parts = SolvingThreads::partsOf(rows, solvingThreadCount(), levelsPerRow);
    if (parts < 2)
        QSKIP("one solving thread starts no helper");

    test::FailingThreadStarter starter;
    std::vector<SweepWorker::Step> taken;
    std::vector<double> values;
    {
        SweepWorker worker {[](double point, const CarrierSolver::StopRequest &) {
                                return ResultRow {point, 1.0, 1.0, 0.0, 1.0};
                            },
                            pointPlaces(rows), levelsPerRow};
        worker.start();
        QTRY_VERIFY_WITH_TIMEOUT(worker.hasEnded(), 60000);
        while (worker.hasPendingSteps()) {
            const SweepWorker::SweptSteps batch = worker.takeSteps(4096);
            taken.insert(taken.end(), batch.steps.begin(), batch.steps.end());
            values.insert(values.end(), batch.values.begin(), batch.values.end());
        }
        worker.waitUntilEnded();
        QCOMPARE(worker.failure(), QString());
    }
    // The worker's own thread and a helper for each further part of the one batch.
    QCOMPARE(starter.starts.load(), int(parts));
    QCOMPARE(taken.size(), rows);
    QCOMPARE(values.size(), rows);
    for (std::size_t i = 0; i < rows; ++i) {
        QCOMPARE(taken[i].T, double(i));
        QCOMPARE(values[i], double(i));
    }
}

void TestSweepWorker::startsItsThreadsOncePerSweep()
{
    const unsigned partsOfLargestBatch
        = SolvingThreads::partsOf(SweepWorker::LargestBatchSteps, solvingThreadCount());
    if (partsOfLargestBatch < 2)
        QSKIP("one solving thread starts no helper");

    const CarrierSolver solver(test::siliconInputs({{39, 1e16}}, {}));
    // About 20,000 rows: a dozen batches large enough to be shared.
    const SweepRange range {10, 1000, 0.05};
    const std::vector<double> temperatures = sweepTemperatures(range);

    test::FailingThreadStarter starter;
    std::vector<SweepWorker::Step> taken;
    std::vector<double> values;
    {
        SweepWorker worker {solvingWith(solver), range};
        worker.start();
        int pauses = 0;
        while (!worker.hasEnded() || worker.hasPendingSteps()) {
            const SweepWorker::SweptSteps batch = worker.takeSteps(4096);
            const std::vector<SweepWorker::Step> &steps = batch.steps;
            taken.insert(taken.end(), steps.begin(), steps.end());
            values.insert(values.end(), batch.values.begin(), batch.values.end());
            if (pauses < 3 && taken.size() > 3000 * std::size_t(pauses + 1)) {
                worker.suspend();
                QTest::qWait(20);
                worker.resume();
                ++pauses;
            }
            if (steps.empty())
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        worker.waitUntilEnded();
        QCOMPARE(pauses, 3);
        QCOMPARE(worker.failure(), QString());
    }

    // The sweep's own thread solves the first part of each batch.
    QCOMPARE(starter.starts.load(), int(partsOfLargestBatch));
    QCOMPARE(taken.size(), temperatures.size());
    // Each row with the temperature it was solved at.
    QVERIFY(values == temperatures);
    for (std::size_t i = 0; i < taken.size(); i += 97) {
        QCOMPARE(taken[i].T, temperatures[i]);
        QCOMPARE(taken[i].n, solver.solveAt(temperatures[i]).n);
    }
    QCOMPARE(taken.back().T, temperatures.back());
}

// Each solving thread stops before its next row: after suspend() only the rows already in
// progress are finished, at most one per thread, however long the pause lasts.
void TestSweepWorker::pauseHoldsEachThreadWithinOneRow()
{
    const CarrierSolver solver(test::siliconInputs({{39, 1e16}}, {{45, 1e10}}));
    // About 100,000 rows: batches of the largest size long before the last pause.
    const SweepRange range {10, 1000, 0.01};
    std::atomic<bool> suspended = false;
    std::atomic<int> solvedWhileSuspended = 0;
    SweepWorker worker {[&](double temperature, const CarrierSolver::StopRequest &) {
                            const SweepWorker::Step step = solver.solveAt(temperature);
                            if (suspended)
                                ++solvedWhileSuspended;
                            return step;
                        },
                        range};

    QList<int> solvedAfterSuspend;
    std::size_t taken = 0;
    worker.start();
    for (int pause = 0; pause < 10; ++pause) {
        const std::size_t suspendAt = taken + 3000;
        while (taken < suspendAt && !worker.hasEnded()) {
            const std::size_t count = worker.takeSteps(4096).steps.size();
            taken += count;
            if (count == 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        QVERIFY(!worker.hasEnded());
        solvedWhileSuspended = 0;
        worker.suspend();
        suspended = true;
        // Time in which a worker holding only between batches would finish its batch.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        solvedAfterSuspend << solvedWhileSuspended.load();
        QVERIFY2(solvedAfterSuspend.last() <= int(solvingThreadCount()),
                 qPrintable(QString::number(solvedAfterSuspend.last())));
        suspended = false;
        worker.resume();
    }
    qInfo() << "rows solved after suspend(), by pause:" << solvedAfterSuspend << "with"
            << solvingThreadCount() << "solving threads";
    worker.stop();
    worker.waitUntilEnded();
    QCOMPARE(worker.failure(), QString());
}

QTEST_GUILESS_MAIN(TestSweepWorker)
#include "tst_sweep_worker.moc"
