/*
 * Drives a StringGrid through its own column and row calls and compares what comes back from the
 * grid and from its Qt model. Grid row 0 is the header, which the model hands out as header data,
 * so grid row r is model row r - 1 and the model has one row fewer than RowCount(). Signal spies
 * check that added or removed rows are announced in one step. Positions outside the table must
 * throw std::out_of_range. Each test builds its own grid, so their order does not matter.
 */
#include "gui/toolkit/string_grid.h"

#include <QSignalSpy>
#include <QTest>

using quorvane::StringGrid;

// Grid cells by (column, row), row 0 the header, sized rows that shrink and grow.
class TestStringGrid : public QObject
{
    Q_OBJECT

private slots:
    // The positions must fit the 5 by 20 grid of cellRoundTrip(): columns 0 to 4, rows 0 to 19.
    // The header, the last column and the last row are among them.
    void cellRoundTrip_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("text");
        QTest::newRow("header 0") << 0 << 0 << "Temperature[K]";
        QTest::newRow("first cell") << 0 << 1 << "10";
        QTest::newRow("last column before others") << 4 << 3 << "1.12";
        QTest::newRow("middle cell") << 2 << 19 << "9.960367183E+15";
        QTest::newRow("non-ASCII") << 1 << 2 << "⊿Ed[meV]";
        QTest::newRow("empty") << 3 << 4 << "";
    }
    void cellRoundTrip()
    {
        QFETCH(int, column);
        QFETCH(int, row);
        QFETCH(QString, text);
        StringGrid grid(5, 20);
        grid.SetCell(column, row, text);
        QCOMPARE(grid.Cells(column, row), text);
        // Neighbours stay empty.
        if (column > 0)
            QCOMPARE(grid.Cells(column - 1, row), QString());
        // Column 4 is the last of five; asking for column 5 would throw instead of giving an empty
        // text.
        if (column < 4)
            QCOMPARE(grid.Cells(column + 1, row), QString());
    }

    void cellsOfOneRowAreIndependent()
    {
        StringGrid grid(5, 3);
        const QStringList texts = {QStringLiteral("10"), QStringLiteral("1.5E+10"), QString(),
                                   QStringLiteral("0.55"), QStringLiteral("1.16")};
        // Filled from right to left, so each write goes in front of texts already stored in the
        // row, and these must not move.
        for (int column = 4; column >= 0; --column)
            grid.SetCell(column, 2, texts.at(column));
        // The new text is shorter than the 1.5E+10 it replaces; the cells on both sides must keep
        // theirs, the empty one in column 2 included.
        grid.SetCell(1, 2, QStringLiteral("2"));
        QCOMPARE(grid.Cells(0, 2), QStringLiteral("10"));
        QCOMPARE(grid.Cells(1, 2), QStringLiteral("2"));
        QCOMPARE(grid.Cells(2, 2), QString());
        QCOMPARE(grid.Cells(3, 2), QStringLiteral("0.55"));
        QCOMPARE(grid.Cells(4, 2), QStringLiteral("1.16"));
    }

    // Every cell holds exactly its own text, whatever its bytes: a unit separator, a NUL or a
    // cell of nothing but separators stays in its cell and never spills into a neighbour.
    void cellsKeepTheirOwnBytes_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QStringList>("texts");

        const QString separator(QChar(0x1f));
        // Three texts for five columns: the two cells left over must read as empty.
        const QStringList energyWithSeparator
            = {QStringLiteral("P"), QStringLiteral("45") + separator + "9", QStringLiteral("1E16")};
        const QStringList onlySeparators
            = {separator, separator + separator, QString(), separator, QString()};
        const QStringList controlBytes
            = {QString(QChar(0)) + "1", QStringLiteral("a") + QChar(1) + "b",
               separator + "x" + separator, QStringLiteral("\t"), QChar(0x7f) + separator};
        // Three ways of writing times three lists of texts give nine rows.
        for (const char *how : {"SetCell", "AppendRow", "WriteRows"}) {
            QTest::addRow("%s separator inside a value", how)
                << QString::fromLatin1(how) << energyWithSeparator;
            QTest::addRow("%s cells of separators only", how)
                << QString::fromLatin1(how) << onlySeparators;
            QTest::addRow("%s control bytes", how) << QString::fromLatin1(how) << controlBytes;
        }
    }
    void cellsKeepTheirOwnBytes()
    {
        QFETCH(QString, how);
        QFETCH(QStringList, texts);
        StringGrid grid(5, 3);
        int row = 2;
        if (how == QStringLiteral("SetCell")) {
            for (int column = 0; column < texts.size(); ++column)
                grid.SetCell(column, row, texts.at(column));
        } else if (how == QStringLiteral("AppendRow")) {
            // The grid starts with rows 0 to 2, so the appended row is number 3.
            row = grid.AppendRow(texts);
        } else {
            std::vector<std::string> cells;
            // A std::string carries its length, so a NUL inside a text does not end it.
            for (const QString &text : texts)
                cells.push_back(text.toStdString());
            // Writing starts at row 2 with an empty row, so the texts land in row 3 and the grid
            // has to grow from three rows to four.
            grid.WriteRows(row, std::vector<std::vector<std::string>> {{}, cells});
            ++row;
        }
        for (int column = 0; column < 5; ++column) {
            const QString expected = column < texts.size() ? texts.at(column) : QString();
            QCOMPARE(grid.Cells(column, row), expected);
            QCOMPARE(grid.CellUtf8(column, row), expected.toStdString());
            QCOMPARE(grid.model()->index(row - 1, column).data().toString(), expected);
        }
        // Later writes to one cell leave the others as they were, down to an empty row.
        QStringList expected = texts;
        // Padded to five entries so that every column can be looked up below.
        while (expected.size() < 5)
            expected.append(QString());
        expected[1] = QStringLiteral("7");
        grid.SetCell(1, row, expected[1]);
        // Emptying from the right shortens the row's contents step by step; all five cells are
        // compared after each step.
        for (int emptied = 4; emptied >= 0; --emptied) {
            grid.SetCell(emptied, row, QString());
            expected[emptied] = QString();
            for (int column = 0; column < 5; ++column)
                QCOMPARE(grid.Cells(column, row), expected.at(column));
        }
        // An emptied row still counts: three rows after SetCell, four after AppendRow or
        // WriteRows.
        QCOMPARE(grid.RowCount(), row + 1);
    }

    void headerShowsInTheView()
    {
        StringGrid grid(3, 5);
        grid.SetCell(1, 0, QStringLiteral("⊿Ea[meV]"));
        QCOMPARE(grid.model()->headerData(1, Qt::Horizontal).toString(),
                 QStringLiteral("⊿Ea[meV]"));
        QCOMPARE(grid.model()->rowCount(), 4);
        grid.SetCell(0, 1, QStringLiteral("B"));
        QCOMPARE(grid.model()->index(0, 0).data().toString(), QStringLiteral("B"));
        // Users cannot edit cells in the view; texts come in through calls such as SetCell().
        QVERIFY(!(grid.model()->flags(grid.model()->index(0, 0)) & Qt::ItemIsEditable));
    }

    void shrinkingDropsRowsAndGrowingGivesEmptyOnes()
    {
        StringGrid grid(5, 20);
        grid.SetCell(0, 0, QStringLiteral("T"));
        grid.SetCell(0, 5, QStringLiteral("50"));
        grid.SetCell(0, 19, QStringLiteral("190"));
        QSignalSpy removed(grid.model(), &QAbstractItemModel::rowsRemoved);
        // Rows 0 to 4 remain, of which the model shows four. The fifteen lost rows must be
        // announced by a single signal.
        grid.SetRowCount(5);
        QCOMPARE(grid.RowCount(), 5);
        QCOMPARE(grid.model()->rowCount(), 4);
        QCOMPARE(removed.count(), 1);
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, grid.Cells(0, 5));
        grid.SetRowCount(20);
        // The texts 50 and 190 stood here before the shrinking and must not come back with the
        // rows.
        QCOMPARE(grid.Cells(0, 5), QString());
        QCOMPARE(grid.Cells(0, 19), QString());
        QCOMPARE(grid.Cells(0, 0), QStringLiteral("T"));
    }

    void appendRowAddsOneFilledRow()
    {
        StringGrid grid(5, 1);
        QSignalSpy inserted(grid.model(), &QAbstractItemModel::rowsInserted);
        // A grid of one row has just its header, so the first appended row is 1. The list may be
        // shorter than the grid is wide; the remaining cells are empty.
        const int row = grid.AppendRow({QStringLiteral("10"), QStringLiteral("1E16")});
        QCOMPARE(row, 1);
        QCOMPARE(grid.RowCount(), 2);
        QCOMPARE(grid.Cells(1, 1), QStringLiteral("1E16"));
        QCOMPARE(grid.Cells(4, 1), QString());
        QCOMPARE(inserted.count(), 1);
    }

    void aMillionRowsStayAddressable()
    {
        StringGrid grid(5, 1);
        // One more than a million, because the header takes row 0; the last data row is then
        // number 1000000.
        grid.SetRowCount(1000001);
        grid.SetCell(4, 1000000, QStringLiteral("1.12"));
        QCOMPARE(grid.Cells(4, 1000000), QStringLiteral("1.12"));
        QCOMPARE(grid.model()->rowCount(), 1000000);
    }

    void outsideTheTableThrows()
    {
        // Valid columns are 0 to 2 and valid rows 0 to 4, so each position below is one step
        // outside.
        StringGrid grid(3, 5);
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, grid.Cells(3, 1));
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, grid.Cells(0, -1));
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, grid.SetCell(0, 5, QStringLiteral("x")));
    }
};

QTEST_MAIN(TestStringGrid)
#include "tst_string_grid.moc"
