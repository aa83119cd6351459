// SPDX-License-Identifier: GPL-3.0-or-later
// The doping table's model under QAbstractItemModelTester through a sweep's life: begun,
// filled in batches, cleared and begun again.

#include "core/data_file_fixtures.h"
#include "gui/doping/doping_result_model.h"

#include <QAbstractItemModelTester>
#include <QTest>

#include <memory>
#include <variant>
#include <vector>

using namespace quorvane;
using namespace quorvane::test;

namespace {

// Silicon with one donor, its density swept from 1E14 to 1E16 cm^-3, two points a decade.
std::shared_ptr<const DopingSweepRequest> donorSweep()
{
    const DataFileSettings texts
        = withImpurities(siliconSettings(), {level("P", "45", "1E15")}, {});
    const DopingSweepTexts sweepTexts {ImpurityKind::Donor, 0, true, "1E14", "1E16", "2", "300"};
    return std::make_shared<const DopingSweepRequest>(
        std::get<DopingSweepRequest>(prepareDopingSweep(texts, sweepTexts)));
}

// Points as the worker hands them over: their densities and their rows.
void appendSolvedPoints(DopingResultModel &model, const DopingSweepRequest &request,
                        std::size_t first, std::size_t count)
{
    std::vector<double> densities;
    std::vector<ResultRow> rows;
    for (std::size_t point = first; point < first + count; ++point) {
        densities.push_back(dopingDensity(request, point));
        rows.push_back(solveDopingPoint(request, point));
    }
    model.append(densities, rows);
}

} // namespace

class TestDopingResultModel : public QObject
{
    Q_OBJECT

private slots:
    void sweepOperationsKeepTheModelConsistent()
    {
        const std::shared_ptr<const DopingSweepRequest> request = donorSweep();
        QCOMPARE(request->pointCount, std::size_t(5));
        DopingResultModel model;
        QAbstractItemModelTester tester(&model,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);

        model.begin(request, '.');
        appendSolvedPoints(model, *request, 0, 2);
        appendSolvedPoints(model, *request, 2, 3);
        appendSolvedPoints(model, *request, 5, 0);
        model.clear();
        model.begin(request, ',');
        appendSolvedPoints(model, *request, 0, 1);

        QCOMPARE(model.rowCount(), 1);
        QCOMPARE(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("Nd1[cm^-3]"));
        QCOMPARE(model.index(0, 0).data().toString(), QStringLiteral("100000000000000"));
    }
};

QTEST_MAIN(TestDopingResultModel)
#include "tst_doping_result_model.moc"
