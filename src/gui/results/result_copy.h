// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Copying the data table's selected rows for a spreadsheet or an editor.

#include <QObject>
#include <QString>

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

class QAction;
class QAbstractItemModel;
class QAbstractItemView;
class QItemSelectionModel;

namespace quorvane {

class ResultTableModel;

// The most rows under the header that a copy puts on the clipboard. A larger table is saved
// whole with Save As > Data or written as CSV by the batch tool.
inline constexpr std::size_t ClipboardRowLimit = 1'000'000;

// Rows [first, end) of a model.
struct ModelRowRange
{
    int first = 0;
    int end = 0;
};

// The rows that have a selected cell, in table order, as ranges that neither overlap nor touch.
// Walks the selection's ranges: a selection of every row of a huge table costs no more than one
// of a single row.
std::vector<ModelRowRange> selectedRowRanges(const QItemSelectionModel &selection);

// Ctrl+C and the context menu's "Copy" of a results view (the Data page's, the doping page's):
// the header row, then every row with
// a selected cell in table order, each row's texts exactly as the table shows them, joined by
// tabs, each row ended by a line feed; only the header when nothing is selected. More rows than
// ClipboardRowLimit are refused with a message. The text is made a slice of rows at a time
// between two turns of the event loop, so a long copy never freezes the window; the clipboard
// takes it whole at the end. A reset of the table (a new run, All Clear) abandons a copy in
// progress, and so does the next copy.
class ResultCopier : public QObject
{
    Q_OBJECT

public:
    // Appends row `row`'s texts, joined by tabs, and its line feed, as the view shows it.
    using RowWriter = std::function<void(QString &text, int row)>;

    // `wholeTableAdvice` says in the refusal of too many rows how to have them all.
    ResultCopier(QAbstractItemView *view, const QAbstractItemModel *model, RowWriter writeRow,
                 QString wholeTableAdvice);
    // The Data page's table.
    ResultCopier(QAbstractItemView *view, const ResultTableModel *model);
    ~ResultCopier() override;

signals:
    // A copy longer than one slice: the percentage of its rows done, 0 to 100.
    void progressed(int percent);
    // That copy has put its text on the clipboard or was abandoned.
    void ended();

private:
    struct Copy;

    void copy();
    void copySlice(unsigned generation);
    void runGuarded(const std::function<void()> &step);
    void abandon();

    QAbstractItemView *m_view;
    const QAbstractItemModel *m_model;
    const RowWriter m_writeRow;
    const QString m_wholeTableAdvice;
    QAction *m_copyAction = nullptr;
    std::unique_ptr<Copy> m_copy;
    // Tells a slice queued for an abandoned copy from one of the copy in progress.
    unsigned m_generation = 0;
};

} // namespace quorvane
