// SPDX-License-Identifier: GPL-3.0-or-later
// A run of a data file's settings handed on a block at a time: the blocks together are the
// rows of the sweep solved one after the other, and written piece by piece as they come they
// make the same bytes as the whole file written at once. The consumer or a stop ends it early.

#include "core/data_file_fixtures.h"
#include "core/data_file_run.h"
#include "testing/whole_run.h"
#include "testing/whole_sweep.h"

#include <QStringList>
#include <QTest>

#include <atomic>

using namespace quorvane;
using namespace quorvane::test;

// QTest keeps each table cell as a QVariant, so the type must be registered before addColumn and
// QFETCH can carry it. The macro specialises a template of Qt's and so has to stand at global
// scope.
Q_DECLARE_METATYPE(quorvane::DataFileSettings)

namespace {

enum class EarlyEnd { ConsumerRefuses, StopSetByConsumer, StopSetBefore };

// With doped false the levels stay as siliconSettings leaves them, which the tables use for the
// intrinsic row.
DataFileSettings sweep(const char *startT, const char *endT, const char *stepT, bool doped = true)
{
    DataFileSettings result = siliconSettings(startT, endT, stepT);
    if (doped) {
        result.donors = {level("Sb", "39", "1E16")};
        result.acceptors = {level("B", "45", "10000000000")};
    }
    return result;
}

// The rows solved one temperature after the other, without blocks or threads.
std::vector<ResultTexts> rowsOneByOne(const DataFileSettings &settings)
{
    // std::get throws if prepareRun refused the settings, so this helper takes only settings that
    // pass the checks. It goes through CarrierSolver directly and shares no block or thread
    // handling with the sweep it is compared with.
    const RunRequest run = std::get<RunRequest>(prepareRun(settings));
    const CarrierSolver solver(run.solver);
    const bool intrinsic = solver.conductionType() == ConductionType::Intrinsic;
    std::vector<ResultTexts> rows;
    for (const double T : sweepTemperatures(run.range))
        rows.push_back(formatResultRow(solver.solveAt(T), intrinsic));
    return rows;
}

// A helper that returns a value cannot use QVERIFY, which returns void from its caller, so refused
// settings end the whole test program with their message.
DataFileRun prepared(const DataFileSettings &settings)
{
    auto run = DataFileRun::prepare(settings);
    if (const auto *failure = std::get_if<InputCheckFailure>(&run))
        qFatal("the settings were refused: %s", failure->message.c_str());
    return std::move(std::get<DataFileRun>(run));
}

// One string a row lets QCOMPARE name the index of the first differing row and show its cells on
// both sides.
QStringList textsOf(const std::vector<ResultTexts> &rows)
{
    QStringList texts;
    for (const ResultTexts &row : rows) {
        QStringList cells;
        for (const std::string &cell : row)
            cells << QString::fromStdString(cell);
        texts << cells.join(QLatin1Char('|'));
    }
    return texts;
}

} // namespace

Q_DECLARE_METATYPE(EarlyEnd)

class TestDataFileRun : public QObject
{
    Q_OBJECT

private slots:
    void blocksEqualRowsOneByOne_data();
    void blocksEqualRowsOneByOne();
    void writtenInPiecesEqualsWholeFile_data();
    void writtenInPiecesEqualsWholeFile();
    void endsEarly_data();
    void endsEarly();
};

// The row count is the whole steps that fit, plus one: (1000 - 10) / 0.37 is 2675.7, so 2676 rows,
// which blocks of 700 split into three full ones and one of 576. With blocks of 1 no block is ever
// short.
void TestDataFileRun::blocksEqualRowsOneByOne_data()
{
    QTest::addColumn<DataFileSettings>("settings");
    QTest::addColumn<int>("blockRows");
    QTest::addColumn<int>("threads");
    QTest::addColumn<int>("rows");
    QTest::newRow("10..1000 by 10 in one block") << sweep("10", "1000", "10") << 4096 << 0 << 100;
    QTest::newRow("10..1000 by 10 in blocks of 1") << sweep("10", "1000", "10") << 1 << 2 << 100;
    QTest::newRow("10..1000 by 0.37 in blocks of 700 on 3 threads")
        << sweep("10", "1000", "0.37") << 700 << 3 << 2676;
    QTest::newRow("intrinsic 10..1000 by 0.5 in blocks of 512")
        << sweep("10", "1000", "0.5", false) << 512 << 2 << 1981;
    QTest::newRow("one temperature") << sweep("300", "300", "10") << 4096 << 0 << 1;
    // Only the donors are replaced here; the acceptor that sweep() adds stays.
    DataFileSettings fermiDirac = sweep("10", "1000", "10");
    fermiDirac.donors = {level("P", "45", "1E20")};
    fermiDirac.models.statistics = Statistics::FermiDirac;
    QTest::newRow("Fermi-Dirac degenerate 10..1000 by 10 in blocks of 7")
        << fermiDirac << 7 << 2 << 100;
}

void TestDataFileRun::blocksEqualRowsOneByOne()
{
    QFETCH(DataFileSettings, settings);
    QFETCH(int, blockRows);
    QFETCH(int, threads);
    QFETCH(int, rows);

    std::vector<ResultTexts> handedOn;
    // Returning false on a broken rule ends the sweep and leaves that block out of handedOn, so
    // the comparison of rows below fails. A last block that happens to be full leaves this flag
    // false, which is allowed.
    bool shortBlockSeen = false;
    const auto takeBlock = [&](std::span<const ResultTexts> block) {
        // Only the last block may be short, and none is empty.
        if (block.empty() || block.size() > std::size_t(blockRows) || shortBlockSeen)
            return false;
        shortBlockSeen = block.size() < std::size_t(blockRows);
        handedOn.insert(handedOn.end(), block.begin(), block.end());
        return true;
    };
    const std::size_t count
        = prepared(settings).sweep(takeBlock, std::size_t(blockRows), unsigned(threads)).rowCount;

    const std::vector<ResultTexts> expected = rowsOneByOne(settings);
    // The reference is checked against the hand-counted number first, so that two paths agreeing
    // on a wrong length still fail.
    QCOMPARE(int(expected.size()), rows);
    QCOMPARE(textsOf(handedOn), textsOf(expected));
    QCOMPARE(count, expected.size());
}

// The counts lie on both sides of the table's 19 rows: below it the file is filled up with empty
// rows, at 19 and beyond nothing is added.
void TestDataFileRun::writtenInPiecesEqualsWholeFile_data()
{
    QTest::addColumn<DataFileSettings>("settings");
    QTest::addColumn<int>("rows");
    QTest::newRow("1 row then 18 empty rows") << sweep("300", "300", "10") << 1;
    QTest::newRow("5 rows then 14 empty rows") << sweep("10", "50", "10") << 5;
    QTest::newRow("19 rows, none empty") << sweep("10", "190", "10") << 19;
    QTest::newRow("20 rows") << sweep("10", "200", "10") << 20;
    QTest::newRow("100 rows") << sweep("10", "1000", "10") << 100;
    DataFileSettings katakana = sweep("10", "100", "10");
    katakana.material = "シリコン・";
    katakana.donors.push_back(level("⊿①", "45", "1E15"));
    QTest::newRow("Shift-JIS material and donor") << katakana << 10;
}

void TestDataFileRun::writtenInPiecesEqualsWholeFile()
{
    QFETCH(DataFileSettings, settings);
    QFETCH(int, rows);

    const DataFileRun run = prepared(settings);
    // The pieces must be joined in the file's own order: head, result lines, padding. The padding
    // depends on how many rows came, so it can only be made once the sweep has returned its count.
    // Blocks of 3 cut most of these runs unevenly: 10 rows come as 3, 3, 3 and 1.
    std::string pieces = encodeDataFileHead(run.content());
    const auto appendBlock = [&pieces](std::span<const ResultTexts> block) {
        appendEncodedResultLines(block, pieces);
        return true;
    };
    const std::size_t count = run.sweep(appendBlock, 3).rowCount;
    pieces += encodeDataFilePadding(count);

    // The whole file takes its rows from the one-by-one path, so a fault in the sweep cannot hide
    // in both sides of the comparison.
    DataFileContent whole = run.content();
    whole.resultRows = rowsOneByOne(settings);
    QCOMPARE(int(whole.resultRows.size()), rows);
    const std::string expected = encodedFile(whole);
    // Line by line first, so that a difference is shown where it is.
    QCOMPARE(QByteArray::fromStdString(pieces).split('\n'),
             QByteArray::fromStdString(expected).split('\n'));
    QCOMPARE(QByteArray::fromStdString(pieces), QByteArray::fromStdString(expected));

    // The run held whole has the same rows, padded to the table's 19 rows below its header.
    const auto held = runDataFileSettings(settings);
    QVERIFY(std::holds_alternative<DataFileContent>(held));
    std::vector<ResultTexts> padded = whole.resultRows;
    padded.resize(resultTableRows(padded.size()));
    QCOMPARE(textsOf(std::get<DataFileContent>(held).resultRows), textsOf(padded));
}

void TestDataFileRun::endsEarly_data()
{
    QTest::addColumn<EarlyEnd>("end");
    QTest::addColumn<int>("expectedCalls");
    QTest::addColumn<int>("expectedRows");

    // endsEarly sweeps 991 temperatures in blocks of 16. A block that was handed on counts in full
    // even when the consumer refuses it, hence 16 rows after one call.
    QTest::newRow("consumer refuses the first block") << EarlyEnd::ConsumerRefuses << 1 << 16;
    QTest::newRow("stop set while the first block is handed on")
        << EarlyEnd::StopSetByConsumer << 1 << 16;
    QTest::newRow("stop set before the sweep") << EarlyEnd::StopSetBefore << 0 << 0;
}

// A stop ends the sweep where it stands: no block solved after it is handed on.
void TestDataFileRun::endsEarly()
{
    QFETCH(EarlyEnd, end);
    QFETCH(int, expectedCalls);
    QFETCH(int, expectedRows);

    std::atomic<bool> stop = end == EarlyEnd::StopSetBefore;
    int calls = 0;
    const auto consume = [&](std::span<const ResultTexts>) {
        ++calls;
        // The consumer still returns true in this case, so the flag alone must end the sweep.
        if (end == EarlyEnd::StopSetByConsumer)
            stop = true;
        return end != EarlyEnd::ConsumerRefuses;
    };
    const std::size_t count
        = prepared(sweep("10", "1000", "1")).sweep(consume, stop, 16, 2).rowCount;
    QCOMPARE(calls, expectedCalls);
    QCOMPARE(count, std::size_t(expectedRows));
}

QTEST_APPLESS_MAIN(TestDataFileRun)

#include "tst_data_file_run.moc"
