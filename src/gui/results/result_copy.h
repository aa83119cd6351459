#pragma once

// Copying the data table's selected rows for a spreadsheet or an editor.

#include <QString>

class QAction;
class QAbstractItemView;

namespace quorvane {

// The header row, then every row with a selected cell in table order: each row's texts exactly
// as the table shows them, joined by tabs, each row ended by a line feed. Only the header when
// nothing is selected.
QString selectedRowsText(const QAbstractItemView &view);

// Lets whole rows of `view` be selected and copied to the clipboard with Ctrl+C or with "Copy"
// from its context menu. Returns the copy action, which `view` owns.
QAction *addRowCopying(QAbstractItemView *view);

} // namespace quorvane
