// SPDX-License-Identifier: GPL-3.0-or-later
// An impurity table's levels, each text exactly as typed, under the table's titles, never fewer
// than four rows shown.

#include "gui/settings/impurity_table_model.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

using namespace quorvane;

using quorvane::ImpurityLevel;

namespace {

// Exercises the impurity table model directly, without a window. Each test builds its own model
// from these three titles, changes it with append, removeLast or setLevels, and reads it back as a
// view would, through indexes and header data. Levels and rows are counted separately, because
// short tables are padded with empty rows up to four.
const QStringList titles
    = {QStringLiteral("Donor"), QStringLiteral("⊿Ed[meV]"), QStringLiteral("Nd[cm^-3]")};

// Reads the display text of each cell. An invalid index yields an empty text too, so an empty
// result alone does not prove that the row exists.
QStringList shownRow(const ImpurityTableModel &model, int row)
{
    QStringList texts;
    for (int column = 0; column < model.columnCount(); ++column)
        texts.append(model.index(row, column).data().toString());
    return texts;
}

} // namespace

class TestImpurityTableModel : public QObject
{
    Q_OBJECT

private slots:
    // Every text stays in its own cell, whatever its bytes: a unit separator, a NUL or a text
    // of nothing but separators never spills into a neighbour.
    void textsAreShownExactlyAsTyped_data()
    {
        // Three texts per row, in column order: element, energy, density.
        QTest::addColumn<QStringList>("texts");
        const QString separator(QChar(0x1f));
        QTest::newRow("separator inside an energy") << QStringList {
            QStringLiteral("P"), QStringLiteral("45") + separator + "9", QStringLiteral("1E16")};
        QTest::newRow("texts of separators only")
            << QStringList {separator, separator + separator, QString()};
        // A string built from a zero QChar holds that character as content, so the NUL does not
        // end the text.
        QTest::newRow("control bytes")
            << QStringList {QString(QChar(0)) + "1", QStringLiteral("a") + QChar(1) + "b",
                            separator + "x" + separator};
        // Full-width digits and leading or trailing blanks must survive, so nothing may be trimmed
        // or normalised.
        QTest::newRow("blanks and non-ASCII") << QStringList {
            QStringLiteral(" "), QStringLiteral("３９．０"), QStringLiteral("1E16 ")};
    }
    void textsAreShownExactlyAsTyped()
    {
        QFETCH(QStringList, texts);
        ImpurityTableModel model(titles);
        // A plain level placed before the odd one, so that a spill into the row above is noticed
        // as well.
        model.append({"Sb", "39", "1E16"});
        // The conversion to std::string keeps the length, so an embedded NUL does not cut the text
        // short.
        const ImpurityLevel level {texts.at(0).toStdString(), texts.at(1).toStdString(),
                                   texts.at(2).toStdString()};
        model.append(level);

        QCOMPARE(shownRow(model, 1), texts);
        QCOMPARE(shownRow(model, 0), (QStringList {"Sb", "39", "1E16"}));
        QCOMPARE(model.levels().at(1).energy, level.energy);
        // One of the padding rows: two levels are stored, four rows are shown.
        QCOMPARE(shownRow(model, 2), (QStringList {QString(), QString(), QString()}));
    }

    void titlesAreTheHeader()
    {
        ImpurityTableModel model(titles);
        for (int column = 0; column < 3; ++column)
            QCOMPARE(model.headerData(column, Qt::Horizontal).toString(), titles.at(column));
        // The base class would answer a missing title with the section number plus one, here 4, so
        // an invalid value shows that the model stops at its own titles.
        QVERIFY(!model.headerData(3, Qt::Horizontal).isValid());
    }

    // Four rows at least; beyond them one row a level, added and removed one at a time.
    void rowsFollowTheLevelsBeyondFour_data()
    {
        QTest::addColumn<int>("added");
        QTest::addColumn<int>("removed");
        QTest::addColumn<int>("rows");
        // Insertions and removals added together.
        QTest::addColumn<int>("rowSignals");
        QTest::newRow("none") << 0 << 0 << 4 << 0;
        QTest::newRow("four added") << 4 << 0 << 4 << 0;
        // Levels one to four fill rows already shown; the fifth and sixth insert one each, giving
        // two signals.
        QTest::newRow("six added") << 6 << 0 << 6 << 2;
        QTest::newRow("six added, one removed") << 6 << 1 << 5 << 3;
        // Two insertions, then two removals on the way from six rows to four. The last four levels
        // go without a row signal.
        QTest::newRow("six added, all removed") << 6 << 6 << 4 << 4;
        QTest::newRow("removed from an empty table") << 0 << 1 << 4 << 0;
    }
    void rowsFollowTheLevelsBeyondFour()
    {
        QFETCH(int, added);
        QFETCH(int, removed);
        QFETCH(int, rows);
        QFETCH(int, rowSignals);
        ImpurityTableModel model(titles);
        QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
        QSignalSpy gone(&model, &QAbstractItemModel::rowsRemoved);
        for (int level = 0; level < added; ++level)
            model.append({"E" + std::to_string(level), "10", "1"});
        for (int level = 0; level < removed; ++level)
            model.removeLast();

        QCOMPARE(model.rowCount(), rows);
        // Removing from an empty table is ignored, so the count stops at zero instead of reaching
        // -1.
        QCOMPARE(model.levelCount(), std::max(added - removed, 0));
        QCOMPARE(int(inserted.count() + gone.count()), rowSignals);
        // With no level left there is no last row to read. Otherwise the newest level not removed
        // must be last: six added and one removed leaves E4.
        if (model.levelCount() > 0) {
            QCOMPARE(shownRow(model, model.levelCount() - 1).first(),
                     QString::fromStdString("E" + std::to_string(model.levelCount() - 1)));
        }
        // The row after the last level shows nothing. With six levels this is already past the
        // end, and reads as empty for that reason.
        QCOMPARE(shownRow(model, model.levelCount()).first(), QString());
    }

    // What a view relies on holds through everything the panel does to its table: adding and
    // deleting levels across the four rows always shown, and replacing them all.
    void operationsKeepTheModelConsistent()
    {
        ImpurityTableModel model(titles);
        // Attached before the first change, so that it follows the model's signals throughout and
        // reports an inconsistency as a test failure.
        QAbstractItemModelTester tester(&model,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);

        for (int level = 0; level < 6; ++level)
            model.append({"E" + std::to_string(level), "10", "1E16"});
        model.removeLast();
        // Replaces five levels with two, which also takes the table from five rows back to four.
        model.setLevels({{"P", "45", "1E15"}, {"B", "45", "1E14"}});
        // One removal more than there are levels, so the last one meets an empty table.
        for (int level = 0; level < 3; ++level)
            model.removeLast();
        model.append({"Sb", "39", "1E16"});

        QCOMPARE(model.rowCount(), 4);
        QCOMPARE(shownRow(model, 0), (QStringList {"Sb", "39", "1E16"}));
        QCOMPARE(shownRow(model, 1), (QStringList {QString(), QString(), QString()}));
    }
};

QTEST_MAIN(TestImpurityTableModel)
#include "tst_impurity_table_model.moc"
