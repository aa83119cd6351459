// SPDX-License-Identifier: GPL-3.0-or-later
// The one block-solving loop: every value solved once, handed on in order in blocks that grow
// from the first size to the largest, each row finished on its thread; a gate or the consumer
// ends it before the next block, and a row that throws hands on what was solved before it.

#include "core/block_solving.h"
#include "core/solving_threads.h"
#include "testing/whole_sweep.h"

#include <QTest>

#include <atomic>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>

using namespace quorvane;
using namespace quorvane::test;

namespace {

// A row that tells which value it was solved for, and not by chance.
ResultRow rowOf(double value)
{
    return {value, 2 * value + 1, 0.0, 0.0, 0.0};
}

struct Handed
{
    std::vector<std::size_t> firsts;
    std::vector<std::size_t> sizes;
    std::vector<ResultRow> rows;
};

BlockSolving sweepOf(std::size_t count, Handed &handed)
{
    BlockSolving sweep;
    sweep.nextValues = pointPlaces(count);
    sweep.solveRow = [](double value, const CarrierSolver::StopRequest &) {
        return rowOf(value);
    };
    sweep.consume = [&handed](std::size_t first, std::span<const ResultRow> rows) {
        handed.firsts.push_back(first);
        handed.sizes.push_back(rows.size());
        handed.rows.insert(handed.rows.end(), rows.begin(), rows.end());
        return true;
    };
    return sweep;
}

void verifyRowsInOrder(const Handed &handed, std::size_t count)
{
    QCOMPARE(handed.rows.size(), count);
    for (std::size_t i = 0; i < count; ++i) {
        QCOMPARE(handed.rows[i].T, double(i));
        QCOMPARE(handed.rows[i].n, 2.0 * double(i) + 1);
    }
    std::size_t first = 0;
    for (std::size_t block = 0; block < handed.sizes.size(); ++block) {
        QCOMPARE(handed.firsts[block], first);
        first += handed.sizes[block];
    }
}

} // namespace

class TestBlockSolving : public QObject
{
    Q_OBJECT

private slots:
    void handsOnEveryRowInOrder_data();
    void handsOnEveryRowInOrder();
    void endsWhereAGateOrTheConsumerSays_data();
    void endsWhereAGateOrTheConsumerSays();
    void aStopDuringARowDropsItsBlock_data();
    void aStopDuringARowDropsItsBlock();
    void aFailedRowHandsOnTheRowsBeforeIt_data();
    void aFailedRowHandsOnTheRowsBeforeIt();
    void temperatureValuesAreTheSweepsSteps();
    void sharesABlockByItsRowsCost_data();
    void sharesABlockByItsRowsCost();
};

void TestBlockSolving::handsOnEveryRowInOrder_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("firstBlock");
    QTest::addColumn<int>("largestBlock");
    QTest::addColumn<int>("threads");
    QTest::addColumn<QList<int>>("sizes");

    QTest::newRow("no value") << 0 << 16 << 2048 << 2 << QList<int> {};
    QTest::newRow("one value") << 1 << 16 << 2048 << 1 << QList<int> {1};
    QTest::newRow("fixed blocks, last short") << 10 << 4 << 4 << 1 << QList<int> {4, 4, 2};
    QTest::newRow("growing blocks")
        << 100 << 4 << 16 << 3 << QList<int> {4, 8, 16, 16, 16, 16, 16, 8};
    QTest::newRow("first above largest") << 5 << 8 << 2 << 2 << QList<int> {2, 2, 1};
    QTest::newRow("zero sizes mean one") << 3 << 0 << 0 << 2 << QList<int> {1, 1, 1};
    QTest::newRow("blocks shared by threads")
        << 5000 << 1024 << 4096 << 4 << QList<int> {1024, 2048, 1928};
}

void TestBlockSolving::handsOnEveryRowInOrder()
{
    QFETCH(int, count);
    QFETCH(int, firstBlock);
    QFETCH(int, largestBlock);
    QFETCH(int, threads);
    QFETCH(QList<int>, sizes);

    Handed handed;
    BlockSolving sweep = sweepOf(std::size_t(count), handed);
    // Each row's place in its block, seen on the thread that solved it.
    std::vector<std::atomic<int>> finished(static_cast<std::size_t>(count));
    std::atomic<bool> misplaced = false;
    std::vector<std::size_t> blockStarts;
    sweep.finishRow = [&](std::size_t place, const ResultRow &row) {
        const auto value = std::size_t(row.T);
        // The rows of one block are its values in order, so a place is the value less the
        // block's first value, whatever block it lies in.
        std::size_t first = 0;
        for (int size : sizes) {
            if (value < first + std::size_t(size))
                break;
            first += std::size_t(size);
        }
        if (place != value - first)
            misplaced = true;
        ++finished[value];
    };
    sweep.firstBlockRows = std::size_t(firstBlock);
    sweep.largestBlockRows = std::size_t(largestBlock);
    sweep.threads = unsigned(threads);

    QCOMPARE(solveInBlocks(sweep), std::size_t(count));
    verifyRowsInOrder(handed, std::size_t(count));
    QCOMPARE(QList<int>(handed.sizes.begin(), handed.sizes.end()), sizes);
    QVERIFY(!misplaced);
    for (const std::atomic<int> &calls : finished)
        QCOMPARE(calls.load(), 1);
}

void TestBlockSolving::sharesABlockByItsRowsCost_data()
{
    QTest::addColumn<int>("rowCost");
    QTest::addColumn<int>("parts");

    // One block of 16 rows on at most 4 threads.
    QTest::newRow("cheap rows stay on one thread") << 1 << 1;
    QTest::newRow("512 rows' work: three parts") << 32 << 3;
    QTest::newRow("thousands of levels a row: every thread") << 3000 << 4;
}

// A part is a sensible amount of work, not of rows: a small block of costly rows (thousands of
// levels each) is shared by the threads, and each part runs on a thread of its own.
void TestBlockSolving::sharesABlockByItsRowsCost()
{
    QFETCH(int, rowCost);
    QFETCH(int, parts);
    constexpr std::size_t rows = 16;
    constexpr unsigned threads = 4;
    QCOMPARE(SolvingThreads::partsOf(rows, threads, std::size_t(rowCost)), unsigned(parts));

    Handed handed;
    BlockSolving sweep = sweepOf(rows, handed);
    std::mutex mutex;
    std::set<std::thread::id> solvers;
    sweep.finishRow = [&](std::size_t, const ResultRow &) {
        std::lock_guard lock(mutex);
        solvers.insert(std::this_thread::get_id());
    };
    sweep.firstBlockRows = rows;
    sweep.largestBlockRows = rows;
    sweep.threads = threads;
    sweep.rowCost = std::size_t(rowCost);
    QCOMPARE(solveInBlocks(sweep), rows);
    verifyRowsInOrder(handed, rows);
    QCOMPARE(int(solvers.size()), parts);
}

enum class Ender { BlockGate, RowGate, Consumer };

void TestBlockSolving::endsWhereAGateOrTheConsumerSays_data()
{
    QTest::addColumn<Ender>("ender");
    QTest::addColumn<int>("allowed"); // blocks, rows or calls let through
    QTest::addColumn<int>("expectedRows");

    // Blocks of 4 of 20 values, on one thread so the rows come in order.
    QTest::newRow("block gate at once") << Ender::BlockGate << 0 << 0;
    QTest::newRow("block gate after two") << Ender::BlockGate << 2 << 8;
    QTest::newRow("row gate at once") << Ender::RowGate << 0 << 0;
    QTest::newRow("row gate inside the third block") << Ender::RowGate << 10 << 8;
    QTest::newRow("row gate at a block's end") << Ender::RowGate << 8 << 8;
    QTest::newRow("consumer refuses the first") << Ender::Consumer << 0 << 4;
    QTest::newRow("consumer refuses the third") << Ender::Consumer << 2 << 12;
}

void TestBlockSolving::endsWhereAGateOrTheConsumerSays()
{
    QFETCH(Ender, ender);
    QFETCH(int, allowed);
    QFETCH(int, expectedRows);

    Handed handed;
    BlockSolving sweep = sweepOf(20, handed);
    int asked = 0;
    const auto gate = [&] {
        return asked++ < allowed;
    };
    if (ender == Ender::BlockGate)
        sweep.beforeBlock = gate;
    if (ender == Ender::RowGate)
        sweep.beforeRow = gate;
    if (ender == Ender::Consumer) {
        const BlockSolving::BlockConsumer take = sweep.consume;
        sweep.consume = [&, take](std::size_t first, std::span<const ResultRow> rows) {
            take(first, rows);
            return gate();
        };
    }
    sweep.firstBlockRows = 4;
    sweep.largestBlockRows = 4;
    sweep.threads = 1;

    QCOMPARE(solveInBlocks(sweep), std::size_t(expectedRows));
    verifyRowsInOrder(handed, std::size_t(expectedRows));
}

void TestBlockSolving::aStopDuringARowDropsItsBlock_data()
{
    QTest::addColumn<int>("stoppedValue");
    QTest::addColumn<int>("threads");
    QTest::addColumn<int>("expectedRows");

    // Blocks of 4 of 20 values.
    QTest::newRow("first row, one thread") << 0 << 1 << 0;
    QTest::newRow("inside the third block, one thread") << 9 << 1 << 8;
    QTest::newRow("a block's last row, one thread") << 11 << 1 << 8;
    QTest::newRow("the sweep's last row, one thread") << 19 << 1 << 16;
    QTest::newRow("a block's last row, three threads") << 11 << 3 << 8;
}

// A stop that comes while a row is solved (the row solver sets it here, as Ctrl+C or Stop does
// from another thread) ends the sweep as a stop before the row does: that row may have been cut
// short, so neither it nor any row of its block is handed on, even where it was the block's last.
void TestBlockSolving::aStopDuringARowDropsItsBlock()
{
    QFETCH(int, stoppedValue);
    QFETCH(int, threads);
    QFETCH(int, expectedRows);

    Handed handed;
    BlockSolving sweep = sweepOf(20, handed);
    CarrierSolver::StopRequest stop = false;
    bool givenTheStop = true;
    sweep.stop = &stop;
    sweep.solveRow = [&](double value, const CarrierSolver::StopRequest &stopRow) {
        if (&stopRow != &stop)
            givenTheStop = false;
        if (value == stoppedValue) {
            stop = true;
            // What a cut-short search leaves.
            return ResultRow {-1, -1, -1, -1, -1};
        }
        return rowOf(value);
    };
    sweep.firstBlockRows = 4;
    sweep.largestBlockRows = 4;
    sweep.threads = unsigned(threads);

    QCOMPARE(solveInBlocks(sweep), std::size_t(expectedRows));
    QVERIFY(givenTheStop);
    verifyRowsInOrder(handed, std::size_t(expectedRows));
}

void TestBlockSolving::aFailedRowHandsOnTheRowsBeforeIt_data()
{
    QTest::addColumn<int>("failingValue");
    QTest::addColumn<int>("threads");

    QTest::newRow("first row, one thread") << 0 << 1;
    QTest::newRow("inside the second block, one thread") << 21 << 1;
    QTest::newRow("inside the second block, three threads") << 21 << 3;
    QTest::newRow("late in a large block, four threads") << 1900 << 4;
}

// Whatever the threads, what is handed on is every row before the failure's block and an
// unbroken run of that block's rows from its start, none at or past the failing value.
void TestBlockSolving::aFailedRowHandsOnTheRowsBeforeIt()
{
    QFETCH(int, failingValue);
    QFETCH(int, threads);

    Handed handed;
    BlockSolving sweep = sweepOf(5000, handed);
    sweep.solveRow = [failingValue](double value, const CarrierSolver::StopRequest &) {
        if (value == failingValue)
            throw std::runtime_error("refused");
        return rowOf(value);
    };
    sweep.firstBlockRows = 16;
    sweep.largestBlockRows = 2048;
    sweep.threads = unsigned(threads);

    bool thrown = false;
    try {
        solveInBlocks(sweep);
    } catch (const std::runtime_error &error) {
        thrown = QByteArray(error.what()) == "refused";
    }
    QVERIFY(thrown);
    QVERIFY(handed.rows.size() <= std::size_t(failingValue));
    // The blocks before the failing one: 16, 32, 64, ...
    std::size_t wholeBlocks = 0;
    for (std::size_t size = 16; wholeBlocks + size <= std::size_t(failingValue); size *= 2)
        wholeBlocks += size;
    QVERIFY(handed.rows.size() >= wholeBlocks);
    if (threads == 1)
        QCOMPARE(handed.rows.size(), std::size_t(failingValue));
    verifyRowsInOrder(handed, handed.rows.size());
}

void TestBlockSolving::temperatureValuesAreTheSweepsSteps()
{
    const SweepRange range {10.0, 11.0, 0.1};
    const BlockSolving::ValueSource source = temperatureValues(range);
    std::vector<double> values;
    while (true) {
        const std::size_t before = values.size();
        source(3, values);
        if (values.size() == before)
            break;
        QVERIFY(values.size() - before <= 3);
    }
    QCOMPARE(values, sweepTemperatures(range));
}

QTEST_APPLESS_MAIN(TestBlockSolving)

#include "tst_block_solving.moc"
