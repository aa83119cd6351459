// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/carrier_solver.h"
#include "core/conduction_type_texts.h"
#include "core/result_table.h"
#include "testing/solver_inputs.h"

#include <QTest>

using namespace quorvane;
using namespace quorvane::test;
using quorvane::test::siliconInputs;

namespace {

// Compares the texts that the result table and the conduction type labels consist of. One test
// runs the real solver on doped and undoped silicon at 300 K and formats its row, and the other
// maps each conduction type to its carrier names and label. Both gather their std::string values
// into a QStringList, so that one comparison covers the whole row.
QStringList texts(const ResultTexts &row)
{
    QStringList list;
    for (const std::string &text : row)
        list << QString::fromStdString(text);
    return list;
}
} // namespace

class TestResultTable : public QObject
{
    Q_OBJECT

private slots:
    void rowTexts_data();
    void rowTexts();
    void conductionTypeTexts_data();
    void conductionTypeTexts();
};

void TestResultTable::rowTexts_data()
{
    QTest::addColumn<bool>("doped");
    QTest::addColumn<QStringList>("expected");
    // The columns are T, n, p, Ef and band gap. As a cross-check, n times p is about 3.755e19
    // here, and so is the square of the undoped row's 6.127856369E+9.
    QTest::newRow("Si donor 45meV 1e16 300K")
        << true
        << QStringList {"300", "9.960367183E+15", "3.770003956E+3", "0.918722496", "1.124519231"};
    QTest::newRow("Si intrinsic 300K")
        << false
        << QStringList {"300", "6.127856369E+9", "6.127856369E+9", "0.549003653", "1.124519231"};
}

void TestResultTable::rowTexts()
{
    QFETCH(bool, doped);
    QFETCH(QStringList, expected);
    const CarrierSolver solver(doped ? siliconInputs({{45, 1e16}}) : siliconInputs());
    // The flag comes from the solver and not from `doped`, so the formatter is told what the
    // solver itself concluded.
    const bool intrinsic = solver.conductionType() == ConductionType::Intrinsic;
    const QStringList actual = texts(formatResultRow(solver.solveAt(300), intrinsic));
    QCOMPARE(actual, expected);
}

void TestResultTable::conductionTypeTexts_data()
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

void TestResultTable::conductionTypeTexts()
{
    QFETCH(int, type);
    QFETCH(QStringList, expected);
    // The qualifier is needed because the test slot of the same name hides the free function.
    const ConductionTypeTexts texts = quorvane::conductionTypeTexts(ConductionType(type));
    // The outer parentheses keep the commas inside the braces from being read as extra macro
    // arguments.
    QCOMPARE((QStringList {QString::fromStdString(texts.majorityCarrier),
                           QString::fromStdString(texts.minorityCarrier),
                           QString::fromStdString(texts.type)}),
             expected);
}

QTEST_APPLESS_MAIN(TestResultTable)
#include "tst_result_table.moc"
