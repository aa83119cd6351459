// SPDX-License-Identifier: GPL-3.0-or-later
// The Data page on its own: the boxes show the texts they are given, read-only, and the two
// ways of emptying it leave what each promises.

#include "gui/results/results_panel.h"
#include "gui/window_controls.h"

#include <QLineEdit>
#include <QTableView>
#include <QTest>

using namespace quorvane;
using namespace quorvane::test;

namespace {

const ConductionTypeTexts nType {"electron", "hole", "n-type"};

QStringList boxTexts(const ResultsPanel &panel)
{
    QStringList texts;
    for (const char *name : {"Majority Carrier", "Minority Carrier", "Type"})
        texts << control<QLineEdit>(&panel, QString::fromLatin1(name))->text();
    return texts;
}

void showTwoResults(ResultsPanel &panel)
{
    panel.setConductionTexts(nType);
    const std::vector<ResultRow> rows {{300, 1e16, 1e4, 0.9, 1.1}, {310, 1e16, 2e4, 0.9, 1.1}};
    panel.beginResults(false, '.', rows.size());
    panel.appendResults(rows);
}

} // namespace

class TestResultsPanel : public QObject
{
    Q_OBJECT

private slots:
    void boxesShowTheTextsGivenReadOnly()
    {
        ResultsPanel panel;
        panel.setConductionTexts(nType);

        QCOMPARE(boxTexts(panel), (QStringList {"electron", "hole", "n-type"}));
        const ConductionTypeTexts read = panel.conductionTexts();
        QCOMPARE(read.majorityCarrier, nType.majorityCarrier);
        QCOMPARE(read.minorityCarrier, nType.minorityCarrier);
        QCOMPARE(read.type, nType.type);
        for (const char *name : {"Majority Carrier", "Minority Carrier", "Type"})
            QVERIFY(control<QLineEdit>(&panel, QString::fromLatin1(name))->isReadOnly());
    }

    void tableShowsTheModelItOffers()
    {
        ResultsPanel panel;
        showTwoResults(panel);

        QCOMPARE(control<QTableView>(&panel, QStringLiteral("Results"))->model(),
                 &panel.resultModel());
        QCOMPARE(panel.resultModel().resultCount(), 2);
        QCOMPARE(panel.resultModel().cellText(ResultColumn::Temperature, 2), QStringLiteral("310"));
        QCOMPARE(panel.resultModel().nextResultRow(), 3);
    }

    // Before a run: the rows go and the next row is 0 again; the boxes keep their texts.
    void clearResultsKeepsTheBoxes()
    {
        ResultsPanel panel;
        showTwoResults(panel);

        panel.clearResults();

        QCOMPARE(panel.resultModel().resultCount(), 0);
        QCOMPARE(panel.resultModel().tableRowCount(), 20);
        QCOMPARE(panel.resultModel().nextResultRow(), 0);
        QCOMPARE(boxTexts(panel), (QStringList {"electron", "hole", "n-type"}));
    }

    // All Clear: the rows and the boxes' texts go; the next result goes to row 1.
    void clearEmptiesEverything()
    {
        ResultsPanel panel;
        showTwoResults(panel);

        panel.clear();

        QCOMPARE(panel.resultModel().resultCount(), 0);
        QCOMPARE(panel.resultModel().tableRowCount(), 20);
        QCOMPARE(panel.resultModel().nextResultRow(), 1);
        QCOMPARE(boxTexts(panel), (QStringList {"", "", ""}));
    }
};

QTEST_MAIN(TestResultsPanel)
#include "tst_results_panel.moc"
