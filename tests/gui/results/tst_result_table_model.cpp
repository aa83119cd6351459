// SPDX-License-Identifier: GPL-3.0-or-later
// The data table's model under QAbstractItemModelTester through a sweep's life: begun, filled
// in batches below and beyond the twenty rows always shown, cleared and begun again.

#include "gui/results/result_table_model.h"

#include <QAbstractItemModelTester>
#include <QTest>

#include <vector>

using namespace quorvane;

namespace {

// `count` rows at 10 K, 20 K, ... after `first` earlier ones.
std::vector<ResultRow> rowsFrom(int first, int count)
{
    std::vector<ResultRow> rows;
    for (int index = first; index < first + count; ++index)
        rows.push_back({10.0 * (index + 1), 1e16, 1e4, 0.9, 1.1});
    return rows;
}

} // namespace

class TestResultTableModel : public QObject
{
    Q_OBJECT

private slots:
    void sweepOperationsKeepTheModelConsistent()
    {
        ResultTableModel model;
        QAbstractItemModelTester tester(&model,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);

        model.beginResults(false, '.');
        // Within the empty rows: cells change, no row is inserted.
        model.appendResults(rowsFrom(0, 3));
        // Past them: the rest of the empty rows change and the others are inserted.
        model.appendResults(rowsFrom(3, 25));
        model.appendResults({});
        model.clear();
        model.beginResults(false, ',');
        model.appendResults(rowsFrom(0, 2));

        QCOMPARE(model.rowCount(), 19);
        QCOMPARE(model.cellText(ResultColumn::Temperature, 2), QStringLiteral("20"));
        QCOMPARE(model.cellText(ResultColumn::Temperature, 3), QString());
    }
};

QTEST_MAIN(TestResultTableModel)
#include "tst_result_table_model.moc"
