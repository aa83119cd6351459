// Copying rows of the data table: Ctrl+C and the context menu's "Copy" put the header row and
// the selected rows on the clipboard as tab-separated texts, exactly as the table shows them.

#include "core/data_file_run.h"
#include "gui/files/io_test_support.h"
#include "gui/results/result_table.h"
#include "gui/window_shell.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QItemSelectionModel>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

#include <algorithm>
#include <memory>

using namespace quorvane;
using namespace quorvane::test;

namespace {

// Silicon with one donor from 10 K to 100 K: ten rows, then the table's empty rows.
DataFileContent tenRowRun()
{
    DataFileSettings settings = siliconSettings();
    settings.endT = "100";
    settings.donors = {level("Sb", "39", "1E16")};
    auto content = runDataFileSettings(settings);
    return std::get<DataFileContent>(content);
}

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

class tst_ResultCopy : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void selectedRowsCopyWithTheHeader_data();
    void selectedRowsCopyWithTheHeader();

private:
    QTableView *resultTable() const
    {
        return control<QTableView>(m_form.get(), QStringLiteral("Results"));
    }

    std::unique_ptr<MainWindow> m_form;
    DataFileContent m_content;
};

void tst_ResultCopy::init()
{
    m_form = std::make_unique<MainWindow>();
    m_content = tenRowRun();
    QCOMPARE(m_content.resultRows.size(), size_t(19));
    showInWindow(*m_form, m_content);
    showPage(m_form.get(), QStringLiteral("Data"));
    m_form->show();
    m_form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_form.get()));
    resultTable()->setFocus();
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
        QTest::addRow("%s rows 9 and 1 apart", how) << QList<int> {9, 1} << fromMenu;
        QTest::addRow("%s last result and an empty row", how) << QList<int> {10, 12} << fromMenu;
        QTest::addRow("%s nothing selected", how) << QList<int> {} << fromMenu;
    }
}

void tst_ResultCopy::selectedRowsCopyWithTheHeader()
{
    QFETCH(QList<int>, selectedRows);
    QFETCH(bool, fromMenu);
    QItemSelectionModel *selection = resultTable()->selectionModel();
    selection->clearSelection();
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
        QCOMPARE(resultTable()->contextMenuPolicy(), Qt::ActionsContextMenu);
        copy->trigger();
    } else {
        QTest::keyClick(resultTable(), Qt::Key_C, Qt::ControlModifier);
    }

    QList<int> inTableOrder = selectedRows;
    std::sort(inTableOrder.begin(), inTableOrder.end());
    QList<QStringList> expected {tableRow(*m_form, 0)};
    for (const int row : inTableOrder)
        expected.append(textsOf(m_content.resultRows.at(size_t(row - 1))));
    QCOMPARE(expected.first().first(), QStringLiteral("Temperature[K]"));
    QCOMPARE(clipboardRows(), expected);
}

QTEST_MAIN(tst_ResultCopy)
#include "tst_result_copy.moc"
