// SPDX-License-Identifier: GPL-3.0-or-later
// Copying rows of the data table: Ctrl+C and the context menu's "Copy" put the header row and
// the selected rows on the clipboard as tab-separated texts, exactly as the table shows them.

#include "core/data_file_run.h"
#include "gui/files/io_test_support.h"
#include "gui/results/result_copy.h"
#include "gui/results/result_table.h"
#include "gui/window_shell.h"
#include "testing/whole_run.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QItemSelectionModel>
#include <QProgressBar>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <memory>

using namespace quorvane;
using namespace quorvane::test;

namespace {

// Rows [first, end) of the table's rows under the header, 0 the first.
using RowRanges = QList<std::pair<int, int>>;

// Silicon with one donor from 10 K to 100 K: ten rows, then the table's empty rows.
DataFileContent tenRowRun()
{
    DataFileSettings settings = siliconSettings();
    settings.endT = "100";
    settings.donors = {level("Sb", "39", "1E16")};
    auto content = runDataFileSettings(settings);
    // std::get throws if the run ended in the other alternative, so no test goes on without
    // reference rows.
    return std::get<DataFileContent>(content);
}

// Splits the clipboard's text into rows and cells. A text without a final newline gives no rows;
// the final newline is cut first, or split() would add an empty row. "a\tb\nc\td\n" gives {a, b}
// and {c, d}.
QList<QStringList> clipboardRows()
{
    QList<QStringList> rows;
    const QString text = QGuiApplication::clipboard()->text();
    if (!text.endsWith(QLatin1Char('\n')))
        return rows;
    for (const QString &line : text.chopped(1).split(QLatin1Char('\n')))
        rows.append(line.split(QLatin1Char('\t')));
    return rows;
}

} // namespace

// Each test function, and each of its data rows, starts from the window, the ten-row table and the
// clipboard text that init() sets up. Tests that need more rows replace the table through
// showManyRowsSelecting().
class tst_ResultCopy : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void selectedRowsCopyWithTheHeader_data();
    void selectedRowsCopyWithTheHeader();
    void selectionsBeyondTheClipboardLimitAreRefused_data();
    void selectionsBeyondTheClipboardLimitAreRefused();
    void longCopyLeavesTheWindowServedWithItsProgress();
    void newRunAbandonsACopyInProgress();

private:
    // Fills the table with `count` rows and selects rows [first, end) of the table's rows under
    // the header (0 the first), each range in one go as a drag or Shift+click does.
    void showManyRowsSelecting(int count, const RowRanges &ranges);

    QTableView *resultTable() const
    {
        return control<QTableView>(m_form.get(), QStringLiteral("Results"));
    }

    std::unique_ptr<MainWindow> m_form;
    // The run shown by init(), the reference for the copied rows; it no longer matches the table
    // after showManyRowsSelecting().
    DataFileContent m_content;
};

void tst_ResultCopy::init()
{
    m_form = std::make_unique<MainWindow>();
    m_content = tenRowRun();
    // Ten results and nine empty rows, so table row 12 in the data below is an empty one.
    QCOMPARE(m_content.resultRows.size(), size_t(19));
    showInWindow(*m_form, m_content);
    showPage(m_form.get(), QStringLiteral("Data"));
    m_form->show();
    m_form->activateWindow();
    // Qt matches a widget's shortcut only while its window is active, so Ctrl+C has to wait for
    // this.
    QVERIFY(QTest::qWaitForWindowActive(m_form.get()));
    resultTable()->setFocus();
    // A marker without a newline: clipboardRows() reads it as no rows, so a test can tell that no
    // copy has arrived yet.
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
}

void tst_ResultCopy::cleanup()
{
    m_form.reset();
}

void tst_ResultCopy::selectedRowsCopyWithTheHeader_data()
{
    QTest::addColumn<QList<int>>("selectedRows"); // rows of the table, 1 the first under the header
    QTest::addColumn<bool>("fromMenu");

    for (const bool fromMenu : {false, true}) {
        const char *how = fromMenu ? "Copy menu" : "Ctrl+C";
        QTest::addRow("%s row 3", how) << QList<int> {3} << fromMenu;
        QTest::addRow("%s rows 2 to 5", how) << QList<int> {2, 3, 4, 5} << fromMenu;
        // Selected in reverse, to show that the copy follows the table's order.
        QTest::addRow("%s rows 9 and 1 apart", how) << QList<int> {9, 1} << fromMenu;
        QTest::addRow("%s last result and an empty row", how) << QList<int> {10, 12} << fromMenu;
        // The expected text is then the header row alone.
        QTest::addRow("%s nothing selected", how) << QList<int> {} << fromMenu;
    }
}

void tst_ResultCopy::selectedRowsCopyWithTheHeader()
{
    QFETCH(QList<int>, selectedRows);
    QFETCH(bool, fromMenu);
    QItemSelectionModel *selection = resultTable()->selectionModel();
    selection->clearSelection();
    // The model counts from 0 under the header, the data from 1: row 3 is index 2. The Rows flag
    // widens the single index to its whole row.
    for (const int row : selectedRows)
        selection->select(resultTable()->model()->index(row - 1, 0),
                          QItemSelectionModel::Select | QItemSelectionModel::Rows);

    if (fromMenu) {
        QAction *copy = nullptr;
        for (QAction *action : resultTable()->actions()) {
            if (action->text() == QLatin1String("Copy"))
                copy = action;
        }
        QVERIFY(copy);
        // With this policy Qt builds the context menu from the table's actions, so an action found
        // there is in the menu; it is triggered without opening the menu.
        QCOMPARE(resultTable()->contextMenuPolicy(), Qt::ActionsContextMenu);
        copy->trigger();
    } else {
        QTest::keyClick(resultTable(), Qt::Key_C, Qt::ControlModifier);
    }

    QList<int> inTableOrder = selectedRows;
    std::sort(inTableOrder.begin(), inTableOrder.end());
    // tableRow() gives the header for row 0; results start at 1.
    QList<QStringList> expected {tableRow(*m_form, 0)};
    for (const int row : inTableOrder)
        expected.append(textsOf(m_content.resultRows.at(size_t(row - 1))));
    QCOMPARE(expected.first().first(), QStringLiteral("Temperature[K]"));
    // Read without waiting: a copy this small must be finished when the key press or the action
    // returns.
    QCOMPARE(clipboardRows(), expected);
}

void tst_ResultCopy::showManyRowsSelecting(int count, const RowRanges &ranges)
{
    std::vector<ResultRow> rows;
    rows.reserve(size_t(count));
    // Only the temperature differs between rows, 10 K at index 0 and 30 K at index 20, so a row
    // copied out of place shows.
    for (int row = 0; row < count; ++row)
        rows.push_back({10.0 + row, 1.23456789e16, 5e-300, 1.16, 1.169998580});
    showResults(*m_form, rows);
    QItemSelectionModel *selection = resultTable()->selectionModel();
    const QAbstractItemModel *model = resultTable()->model();
    for (const auto &[first, end] : ranges) {
        // `end` is exclusive, so {20, 30} selects indexes 20 to 29. Select without Clear adds each
        // range to those before it.
        selection->select(
            QItemSelection(model->index(first, 0), model->index(end - 1, model->columnCount() - 1)),
            QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
}

void tst_ResultCopy::selectionsBeyondTheClipboardLimitAreRefused_data()
{
    QTest::addColumn<RowRanges>("ranges");
    QTest::addColumn<bool>("copied");

    const int limit = int(ClipboardRowLimit);
    QTest::newRow("every row of limit + 1") << RowRanges {{0, limit + 1}} << false;
    // 500,000 and 500,001 rows, with index 500,000 left out between them: the limit applies to the
    // sum of the ranges, not to each.
    QTest::newRow("two ranges apart of limit + 1 in all")
        << RowRanges {{0, 500'000}, {500'001, limit + 2}} << false;
    // The ranges hold 600,000 rows each but share 200,000, so 1,000,000 different rows are
    // selected: a row in both ranges must count once.
    QTest::newRow("overlapping ranges of limit rows in all")
        << RowRanges {{0, 600'000}, {400'000, limit}} << true;
}

void tst_ResultCopy::selectionsBeyondTheClipboardLimitAreRefused()
{
    QFETCH(RowRanges, ranges);
    QFETCH(bool, copied);
    ScriptedDialogs dialogs;
    // Two rows over the limit, because the range that ends at limit + 2 needs index limit + 1 to
    // exist.
    showManyRowsSelecting(int(ClipboardRowLimit) + 2, ranges);
    QSignalSpy ended(&m_form->resultsPanel(), &ResultsPanel::copyEnded);

    QTest::keyClick(resultTable(), Qt::Key_C, Qt::ControlModifier);

    // A refusal is complete when the key press returns, so nothing is waited for here.
    if (!copied) {
        QCOMPARE(dialogs.captions, QStringList {errorCaption()});
        QCOMPARE(dialogs.messages,
                 QStringList {QStringLiteral(
                     "The clipboard takes at most 1,000,000 rows, and 1,000,001 are selected. "
                     "Save them all with Save As > Data, or write them as CSV with "
                     "\"quorvane-batch --format csv\".")});
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("before"));
        return;
    }
    QTRY_COMPARE_WITH_TIMEOUT(ended.size(), 1, 60000);
    QCOMPARE(dialogs.messages, QStringList {});
    // Read in place: a million rows split into lists would take far more memory than the text.
    const QString text = QGuiApplication::clipboard()->text();
    // One newline for the header and one for each row.
    QCOMPARE(text.count(QLatin1Char('\n')), qsizetype(ClipboardRowLimit) + 1);
    const auto line = [&text](qsizetype from) {
        return text.mid(from, text.indexOf(QLatin1Char('\n'), from) - from)
            .split(QLatin1Char('\t'));
    };
    const qsizetype secondLine = text.indexOf(QLatin1Char('\n')) + 1;
    QCOMPARE(line(0), tableRow(*m_form, 0));
    QCOMPARE(line(secondLine), tableRow(*m_form, 1));
    // The text's last character is a newline, so the search starts one before it and finds the end
    // of the line before the last. In "a\nb\n" it finds index 1, and the last line starts at 2.
    QCOMPARE(line(text.lastIndexOf(QLatin1Char('\n'), -2) + 1),
             tableRow(*m_form, int(ClipboardRowLimit)));
}

// Many rows are made into text between turns of the event loop: Ctrl+C returns at once, the bar
// shows how far the copy is, and the clipboard gets the whole text at the end.
void tst_ResultCopy::longCopyLeavesTheWindowServedWithItsProgress()
{
    showManyRowsSelecting(100'000, {{20, 30}, {50'000, 100'000}});
    QProgressBar *bar = calculationProgress(m_form.get());
    QSignalSpy barValues(bar, &QProgressBar::valueChanged);
    bool servedDuringTheCopy = false;
    // Queued before the key press, so it fires on an early turn of the event loop. It still finds
    // the marker only if the copy gives way to other events before it ends.
    QTimer::singleShot(0, this, [&] {
        servedDuringTheCopy = QGuiApplication::clipboard()->text() == QLatin1String("before");
    });

    QTest::keyClick(resultTable(), Qt::Key_C, Qt::ControlModifier);

    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("before"));
    // The header, 10 rows and 50,000 rows. The marker counts as no rows, so this waits until the
    // whole text is there.
    QTRY_COMPARE_WITH_TIMEOUT(clipboardRows().size(), 1 + 10 + 50'000, 60000);
    QVERIFY(servedDuringTheCopy);
    const QList<QStringList> rows = clipboardRows();
    // The first range fills clipboard rows 1 to 10 with table rows 21 to 30; the second goes on at
    // 11 with table row 50,001.
    QCOMPARE(rows.at(1), tableRow(*m_form, 21));
    QCOMPARE(rows.at(10), tableRow(*m_form, 30));
    QCOMPARE(rows.at(11), tableRow(*m_form, 50'001));
    QCOMPARE(rows.last(), tableRow(*m_form, 100'000));
    QList<int> values;
    for (const QList<QVariant> &change : barValues)
        values.append(change.first().toInt());
    QVERIFY2(values.size() > 3, qPrintable(QString::number(values.size())));
    // The bar goes back to 0 at the end; that value is taken off first, as it would break the
    // rising order checked next.
    QCOMPARE(values.takeLast(), 0);
    QVERIFY(std::is_sorted(values.begin(), values.end()));
    // A value strictly between the ends rules out a bar that jumps from empty to full.
    QVERIFY(std::any_of(values.begin(), values.end(), [](int v) { return v > 0 && v < 100; }));
}

// A run empties the table: the rows a copy was reading are gone, so the copy ends without
// touching the clipboard.
void tst_ResultCopy::newRunAbandonsACopyInProgress()
{
    showManyRowsSelecting(100'000, {{0, 100'000}});
    QSignalSpy ended(&m_form->resultsPanel(), &ResultsPanel::copyEnded);
    QTest::keyClick(resultTable(), Qt::Key_C, Qt::ControlModifier);
    // The copy must still be going on here, or the run would have nothing to abandon.
    QCOMPARE(ended.size(), 0);

    m_form->menuActions().run->trigger();

    // Checked before the event loop turns again: the copy has to end within the trigger itself.
    QCOMPARE(ended.size(), 1);
    // Waiting for the run also turns the event loop, so a step left over from the copy would get
    // its chance to change the clipboard before the last check.
    QTRY_COMPARE_WITH_TIMEOUT(m_form->runController()->state(), RunState::Idle, 60000);
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("before"));
}

QTEST_MAIN(tst_ResultCopy)
#include "tst_result_copy.moc"
