// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/results/result_table_model.h"

#include "core/result_table.h"
#include "gui/toolkit/release_in_background.h"

#include <algorithm>
#include <stdexcept>

namespace quorvane {

ResultTableModel::ResultTableModel(QObject *parent)
    : QAbstractTableModel(parent)
{ }

// The index counts results, not table rows. row() checks it with at(), so an empty row below the
// results throws std::out_of_range instead of giving an empty text.
std::string ResultTableModel::text(int index, ResultColumn column) const
{
    return formatResultCell(row(index), column, m_intrinsic, m_decimalSeparator);
}

ResultTexts ResultTableModel::texts(int index) const
{
    return formatResultRow(row(index), m_intrinsic, m_decimalSeparator);
}

QString ResultTableModel::cellText(ResultColumn column, int tableRow) const
{
    // Table rows count the header, so result 0 is table row 1. In a fresh table rows 0 to 20 are
    // accepted, and the empty ones give an empty text through data().
    if (tableRow < 0 || tableRow >= tableRowCount())
        throw std::out_of_range("Row " + std::to_string(tableRow) + " is not in the data table");
    if (tableRow == 0)
        return headerData(int(column), Qt::Horizontal).toString();
    return data(index(tableRow - 1, int(column))).toString();
}

void ResultTableModel::clear()
{
    // The reset is announced while the old rows still stand, which lets a running copy be
    // abandoned before they go.
    beginResetModel();
    releaseInBackground(m_rows);
    // Makes nextResultRow() 0, where beginResults() makes it 1.
    m_counting = false;
    endResetModel();
}

void ResultTableModel::beginResults(bool intrinsic, char decimalSeparator)
{
    beginResetModel();
    releaseInBackground(m_rows);
    // Texts are formatted when asked for, so these two settings apply to every row in the table.
    // They change inside the reset, with the old rows already given up.
    m_intrinsic = intrinsic;
    m_decimalSeparator = decimalSeparator;
    m_counting = true;
    endResetModel();
}

// With 18 results in the 20 rows and 5 more arriving, 2 fill rows 18 and 19 and are told as a
// change; the other 3 are inserted as rows 20 to 22.
void ResultTableModel::appendResults(std::span<const ResultRow> rows)
{
    if (rows.empty())
        return;
    // Results first fill the empty rows under the last one, which change; only those beyond
    // the table's twenty rows are inserted, after that change is told, so that no row a view
    // already has changes inside an insert.
    const int first = resultCount();
    // Both counts depend on m_rows and must be read before it grows.
    const int before = rowCount();
    const auto filling = std::min(rows.size(), std::size_t(before - first));
    m_counting = true;
    if (filling > 0) {
        m_rows.insert(m_rows.end(), rows.begin(), rows.begin() + std::ptrdiff_t(filling));
        emit dataChanged(index(first, 0), index(resultCount() - 1, ResultColumnCount - 1),
                         {Qt::DisplayRole});
    }
    if (filling < rows.size()) {
        // Views must hear of the insert before the rows are there, so the vector grows between the
        // begin and end calls. The last row is inclusive, hence the -1.
        beginInsertRows(QModelIndex(), before, before + int(rows.size() - filling) - 1);
        m_rows.insert(m_rows.end(), rows.begin() + std::ptrdiff_t(filling), rows.end());
        endInsertRows();
    }
}

int ResultTableModel::rowCount(const QModelIndex &parent) const
{
    // A valid parent is a cell, and cells of a flat table have no children.
    return parent.isValid() ? 0 : int(resultTableRows(std::size_t(resultCount())));
}

int ResultTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ResultColumnCount;
}

QVariant ResultTableModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::AccessibleTextRole))
        return {};
    // An empty row has an empty text, not an invalid value; text() would throw for it.
    if (index.row() >= resultCount())
        return QString();
    return QString::fromStdString(text(index.row(), ResultColumn(index.column())));
}

QVariant ResultTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= ResultColumnCount
        || (role != Qt::DisplayRole && role != Qt::AccessibleTextRole))
        return {};
    return QString::fromUtf8(ResultColumnTitles.at(size_t(section)).data(),
                             qsizetype(ResultColumnTitles.at(size_t(section)).size()));
}

Qt::ItemFlags ResultTableModel::flags(const QModelIndex &index) const
{
    // Empty rows are selectable like the others, so they can be part of a copy.
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

} // namespace quorvane
