/*
 * Keeps a grid's header in a list and its data rows in a vector that may end earlier than the
 * grid, so the row count shown and the rows stored are separate numbers. A read past the store
 * gives an empty string; a write extends the store where needed, and blank rows at its end are
 * trimmed again. Bulk writing depends on an order: storeRows makes room, the caller fills the
 * cells, then rowsStored sends the signals and sets the new row count.
 */
#include "gui/toolkit/string_grid_model.h"

#include <climits>
#include <stdexcept>

namespace quorvane {

namespace {

// cell() returns a reference, so rows past the store need a string that outlives the call.
const std::string emptyCell;

} // namespace

// The row count includes the header: 5 gives four data rows, and 0 or less gives none, while
// RowCount() still reports 1.
StringGridModel::StringGridModel(int columnCount, int rowCount, QObject *parent)
    : QAbstractTableModel(parent)
    , m_columnCount(std::max(columnCount, 0))
    , m_dataRowCount(std::max(rowCount - 1, 0))
{
    for (int column = 0; column < m_columnCount; ++column)
        m_header.append(QString());
}

QString StringGridModel::Cells(int column, int row) const
{
    checkCell(column, row);
    if (row == 0)
        return m_header.at(column);
    return QString::fromStdString(cell(column, row - 1));
}

std::string StringGridModel::CellUtf8(int column, int row) const
{
    checkCell(column, row);
    if (row == 0)
        return m_header.at(column).toStdString();
    return cell(column, row - 1);
}

void StringGridModel::SetCell(int column, int row, const QString &text)
{
    checkCell(column, row);
    if (row == 0) {
        m_header[column] = text;
        emit headerDataChanged(Qt::Horizontal, column, column);
        return;
    }
    const int modelRow = row - 1;
    std::string utf8 = text.toStdString();
    // An empty text for a row past the store is skipped, as that row already reads as empty.
    if (modelRow < storedRowCount() || !utf8.empty()) {
        storeRowsUpTo(modelRow + 1);
        assignCell(m_cells[size_t(modelRow) * size_t(m_columnCount) + size_t(column)],
                   std::move(utf8));
        // Other rows need no check: the last stored row still holds a text and keeps them in the
        // store.
        if (modelRow == storedRowCount() - 1)
            dropEmptyStoredTail();
    }
    const QModelIndex changed = index(modelRow, column);
    emit dataChanged(changed, changed, {Qt::DisplayRole});
}

void StringGridModel::SetRowCount(int rowCount)
{
    const int dataRows = std::max(rowCount - 1, 0);
    if (dataRows > m_dataRowCount) {
        // The new rows are empty and not stored: growing costs nothing.
        beginInsertRows(QModelIndex(), m_dataRowCount, dataRows - 1);
        m_dataRowCount = dataRows;
        endInsertRows();
    } else if (dataRows < m_dataRowCount) {
        beginRemoveRows(QModelIndex(), dataRows, m_dataRowCount - 1);
        // Guarded because resize would also grow the store: cutting 100 rows to 20 with 10 stored
        // must leave the 10 alone.
        if (dataRows < storedRowCount())
            m_cells.resize(size_t(dataRows) * size_t(m_columnCount));
        dropEmptyStoredTail();
        m_dataRowCount = dataRows;
        endRemoveRows();
    }
}

int StringGridModel::AppendRow(const QStringList &texts)
{
    const int modelRow = m_dataRowCount;
    beginInsertRows(QModelIndex(), modelRow, modelRow);
    // Texts beyond the last column are ignored; missing ones leave their cells empty.
    const int given = std::min(int(texts.size()), m_columnCount);
    const bool filled = std::any_of(texts.begin(), texts.begin() + given,
                                    [](const QString &text) { return !text.isEmpty(); });
    if (filled) {
        storeRowsUpTo(modelRow + 1);
        std::string *cells = &m_cells[size_t(modelRow) * size_t(m_columnCount)];
        for (int column = 0; column < given; ++column)
            assignCell(cells[column], texts.at(column).toStdString());
    }
    ++m_dataRowCount;
    endInsertRows();
    // With four data rows before the call, the new one is model row 4 and grid row 5.
    return modelRow + 1;
}

int StringGridModel::rowCount(const QModelIndex &parent) const
{
    // A valid parent is a cell, and cells in a table have no children.
    return parent.isValid() ? 0 : m_dataRowCount;
}

int StringGridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_columnCount;
}

QVariant StringGridModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::AccessibleTextRole))
        return {};
    return QString::fromStdString(cell(index.column(), index.row()));
}

QVariant StringGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= m_columnCount
        || (role != Qt::DisplayRole && role != Qt::AccessibleTextRole))
        return {};
    return m_header.at(section);
}

Qt::ItemFlags StringGridModel::flags(const QModelIndex &index) const
{
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

void StringGridModel::checkCell(int column, int row) const
{
    if (column < 0 || column >= m_columnCount || row < 0 || row >= RowCount())
        throw std::out_of_range("Grid index out of range");
}

const std::string &StringGridModel::cell(int column, int modelRow) const
{
    if (modelRow >= storedRowCount())
        return emptyCell;
    return m_cells[size_t(modelRow) * size_t(m_columnCount) + size_t(column)];
}

int StringGridModel::storedRowCount() const
{
    // Without columns the division would be by zero.
    return m_columnCount > 0 ? int(m_cells.size() / size_t(m_columnCount)) : 0;
}

void StringGridModel::storeRowsUpTo(int modelRowEnd)
{
    const size_t needed = size_t(modelRowEnd) * size_t(m_columnCount);
    // Writing to an upper row must not cut off the stored rows below it.
    if (needed <= m_cells.size())
        return;
    m_cells.resize(needed);
}

void StringGridModel::dropEmptyStoredTail()
{
    size_t size = m_cells.size();
    const size_t width = size_t(m_columnCount);
    // Works back by whole rows: with 3 columns and 12 cells, two blank last rows take the size
    // from 12 to 6.
    while (size > 0
           && std::all_of(m_cells.begin() + long(size - width), m_cells.begin() + long(size),
                          [](const std::string &text) { return text.empty(); }))
        size -= width;
    m_cells.resize(size);
    // Memory goes back only after a large drop: releasing it on every dropped row would
    // copy the whole table each time.
    if (m_cells.size() < m_cells.capacity() / 4)
        m_cells.shrink_to_fit();
}

std::string *StringGridModel::storeRows(int firstRow, int count)
{
    // A first row equal to RowCount() appends; anything further would leave a gap. The subtraction
    // keeps the sum of firstRow and count from overflowing.
    if (firstRow < 1 || firstRow > RowCount() || count > INT_MAX - firstRow)
        throw std::out_of_range("Grid index out of range");
    storeRowsUpTo(firstRow - 1 + count);
    return m_cells.data() + size_t(firstRow - 1) * size_t(m_columnCount);
}

void StringGridModel::rowsStored(int firstRow, int count)
{
    const int first = firstRow - 1;
    const int end = first + count;
    // Splits the written rows into changed and new ones. With 10 data rows, 5 rows from grid row 9
    // give first 8 and end 13: rows 8 and 9 are announced as changed, 10 to 12 as inserted.
    const int overwritten = std::min(end, m_dataRowCount) - first;
    if (overwritten > 0 && m_columnCount > 0)
        emit dataChanged(index(first, 0), index(first + overwritten - 1, m_columnCount - 1),
                         {Qt::DisplayRole});
    if (end > m_dataRowCount) {
        beginInsertRows(QModelIndex(), m_dataRowCount, end - 1);
        m_dataRowCount = end;
        endInsertRows();
    }
    if (end >= storedRowCount())
        dropEmptyStoredTail();
}

} // namespace quorvane
