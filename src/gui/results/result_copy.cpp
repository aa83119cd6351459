// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/results/result_copy.h"

#include "gui/results/result_table_model.h"
#include "gui/toolkit/dialogs.h"
#include "gui/toolkit/guarded_call.h"

#include <QAbstractItemView>
#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QItemSelectionModel>
#include <QLocale>

#include <algorithm>

namespace quorvane {

namespace {

// Rows made into text between two turns of the event loop: a few milliseconds of work.
constexpr int CopiedRowsPerSlice = 2048;
// Room reserved per row: five texts of a wide row, four tabs and the line feed.
constexpr qsizetype ReservedCharactersPerRow = 80;

// Takes the titles from the model rather than from a fixed list, so the same function serves any
// table a copier is made for.
void appendHeader(QString &text, const QAbstractItemModel &model)
{
    for (int column = 0; column < model.columnCount(); ++column) {
        if (column > 0)
            text += QLatin1Char('\t');
        text += model.headerData(column, Qt::Horizontal).toString();
    }
    text += QLatin1Char('\n');
}

void appendRow(QString &text, const ResultTableModel &model, int row)
{
    // Empty rows can be selected but have no result behind them, so texts() must not be asked for
    // them. Five empty columns come out as four tabs and the line feed, which keeps the columns
    // aligned when pasted.
    if (row >= model.resultCount()) {
        // An empty row below the results: empty texts, as the table shows it.
        text += QString(ResultColumnCount - 1, QLatin1Char('\t'));
    } else {
        const ResultTexts texts = model.texts(row);
        for (std::size_t column = 0; column < texts.size(); ++column) {
            if (column > 0)
                text += QLatin1Char('\t');
            text += QLatin1StringView(texts[column].data(), qsizetype(texts[column].size()));
        }
    }
    text += QLatin1Char('\n');
}

// Numbers are grouped the US English way whatever the system's locale, to match the English
// sentence: the limit reads 1,000,000. The three texts go into one arg() call, so a percent sign
// in the advice is not taken for a placeholder.
QString tooManyRowsMessage(std::size_t selectedRows, const QString &wholeTableAdvice)
{
    const QLocale grouped(QLocale::English, QLocale::UnitedStates);
    return QStringLiteral("The clipboard takes at most %1 rows, and %2 are selected. %3")
        .arg(grouped.toString(qulonglong(ClipboardRowLimit)),
             grouped.toString(qulonglong(selectedRows)), wholeTableAdvice);
}

} // namespace

// A copy in progress: the rows still to do and the text so far.
struct ResultCopier::Copy
{
    std::vector<ModelRowRange> ranges;
    // The position is this range plus nextRow, a row number of the model and not an offset into
    // the range.
    std::size_t rangeIndex = 0;
    int nextRow = 0;
    std::size_t rowsDone = 0;
    std::size_t rowsInAll = 0;
    // Stays -1 until a percentage has been signalled. A value of 0 or more means listeners have
    // heard of this copy and must be sent ended().
    int reportedPercent = -1;
    QString text;
};

// Sorts the selection's ranges by first row and then joins them in one pass. Selected blocks of
// rows 5 to 7, 0 to 2 and 3 become [0, 3), [3, 4), [5, 8) and then [0, 4), [5, 8), so a row
// selected through several blocks is copied once.
std::vector<ModelRowRange> selectedRowRanges(const QItemSelectionModel &selection)
{
    std::vector<ModelRowRange> ranges;
    for (const QItemSelectionRange &range : selection.selection()) {
        if (range.isValid())
            ranges.push_back({range.top(), range.bottom() + 1});
    }
    std::sort(ranges.begin(), ranges.end(),
              [](const ModelRowRange &a, const ModelRowRange &b) { return a.first < b.first; });
    std::vector<ModelRowRange> merged;
    for (const ModelRowRange &range : ranges) {
        // With <= instead of <, ranges that merely touch are joined too. The larger end is kept
        // because a range may lie wholly inside the one before it.
        if (!merged.empty() && range.first <= merged.back().end)
            merged.back().end = std::max(merged.back().end, range.end);
        else
            merged.push_back(range);
    }
    return merged;
}

ResultCopier::ResultCopier(QAbstractItemView *view, const ResultTableModel *model)
    : ResultCopier(
        view, model, [model](QString &text, int row) { appendRow(text, *model, row); },
        QStringLiteral("Save them all with Save As > Data, or write them as CSV with "
                       "\"quorvane-batch --format csv\"."))
{ }

// The copier is a child of the view and is deleted with it. It also takes over the view's
// selection mode, selection behavior and context menu policy, so whole rows are selected and the
// menu is made of the view's actions.
ResultCopier::ResultCopier(QAbstractItemView *view, const QAbstractItemModel *model,
                           RowWriter writeRow, QString wholeTableAdvice)
    : QObject(view)
    , m_view(view)
    , m_model(model)
    , m_writeRow(std::move(writeRow))
    , m_wholeTableAdvice(std::move(wholeTableAdvice))
{
    view->setSelectionMode(QAbstractItemView::ExtendedSelection);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_copyAction = new QAction(QStringLiteral("Copy"), view);
    m_copyAction->setShortcut(QKeySequence::Copy);
    // Only while the table has the focus: Ctrl+C in an edit box copies its own text.
    m_copyAction->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    connect(m_copyAction, &QAction::triggered, this, [this] { runGuarded([this] { copy(); }); });
    view->addAction(m_copyAction);
    view->setContextMenuPolicy(Qt::ActionsContextMenu);
    // The rows a copy has still to read are gone or others.
    connect(model, &QAbstractItemModel::modelAboutToBeReset, this, &ResultCopier::abandon);
}

ResultCopier::~ResultCopier() = default;

void ResultCopier::copy()
{
    // Comes first, so a copy still running is given up even if the new one is then refused.
    abandon();
    const QItemSelectionModel *selection = m_view->selectionModel();
    auto copy = std::make_unique<Copy>();
    if (selection)
        copy->ranges = selectedRowRanges(*selection);
    for (const ModelRowRange &range : copy->ranges)
        copy->rowsInAll += std::size_t(range.end - range.first);
    // Checked before any text is made, so a refusal costs nothing but the count. Exactly
    // ClipboardRowLimit rows are still accepted.
    if (copy->rowsInAll > ClipboardRowLimit) {
        showMessage(tooManyRowsMessage(copy->rowsInAll, m_wholeTableAdvice), errorCaption());
        return;
    }
    // The extra row stands for the header. Reserving once spares repeated moves of a growing text:
    // 10,000 rows reserve 10,001 * 80 = 800,080 characters.
    copy->text.reserve(qsizetype(copy->rowsInAll + 1) * ReservedCharactersPerRow);
    appendHeader(copy->text, *m_model);
    if (!copy->ranges.empty())
        copy->nextRow = copy->ranges.front().first;
    m_copy = std::move(copy);
    // The first slice runs at once, not queued. A copy of up to 2048 rows, or of the header alone,
    // therefore finishes here without progressed() or ended().
    copySlice(m_generation);
}

// Writes up to 2048 rows, then queues itself for the rest. For 5000 rows the slices end at 2048,
// 4096 and 5000 rows; the first two report 40 and 81 percent, and the last fills the clipboard and
// sends ended().
void ResultCopier::copySlice(unsigned generation)
{
    if (!m_copy || generation != m_generation)
        return;
    Copy &copy = *m_copy;
    int rowsLeftInSlice = CopiedRowsPerSlice;
    while (copy.rangeIndex < copy.ranges.size() && rowsLeftInSlice > 0) {
        const ModelRowRange &range = copy.ranges[copy.rangeIndex];
        const int end = std::min(range.end, copy.nextRow + rowsLeftInSlice);
        for (int row = copy.nextRow; row < end; ++row)
            m_writeRow(copy.text, row);
        rowsLeftInSlice -= end - copy.nextRow;
        copy.rowsDone += std::size_t(end - copy.nextRow);
        copy.nextRow = end;
        // Moves to the next range only when this one is finished; a range cut off by the slice
        // goes on at nextRow. One slice may span many short ranges.
        if (copy.nextRow == range.end && ++copy.rangeIndex < copy.ranges.size())
            copy.nextRow = copy.ranges[copy.rangeIndex].first;
    }
    const bool done = copy.rangeIndex >= copy.ranges.size();
    if (!done) {
        const int percent = int(copy.rowsDone * 100 / copy.rowsInAll);
        if (percent != copy.reportedPercent) {
            copy.reportedPercent = percent;
            emit progressed(percent);
        }
        // Queued, so the event loop handles input and painting first. The call runs outside the
        // guard of the one that queued it and needs runGuarded again. The generation is captured
        // by value and no longer matches once the copy is abandoned.
        QMetaObject::invokeMethod(
            this, [this, generation] { runGuarded([this, generation] { copySlice(generation); }); },
            Qt::QueuedConnection);
        return;
    }
    // The text and the reported flag are taken out before m_copy is reset, and the copy is over
    // before the clipboard tells its listeners of the change.
    const QString text = std::move(copy.text);
    const bool reported = copy.reportedPercent >= 0;
    m_copy.reset();
    QGuiApplication::clipboard()->setText(text);
    if (reported)
        emit ended();
}

void ResultCopier::runGuarded(const std::function<void()> &step)
{
    // A copy that fails part way (out of memory) is given up, and the failure shown.
    guardedCall([&] {
        try {
            step();
        } catch (...) {
            // Frees the half-made text before the exception goes on to guardedCall.
            abandon();
            throw;
        }
    });
}

void ResultCopier::abandon()
{
    // Raised even when no copy is running; every slice queued earlier then returns without doing
    // anything.
    ++m_generation;
    if (!m_copy)
        return;
    const bool reported = m_copy->reportedPercent >= 0;
    m_copy.reset();
    if (reported)
        emit ended();
}

} // namespace quorvane
