/*
 * Serves a text grid as a Qt table model, holding each data row as one string with its cells
 * joined by a separator. Grid rows count the header as row 0, while Qt's model rows start at the
 * first data row, so grid row r is model row r - 1. Reads cut a cell out of the joined string and
 * writes splice it back in. Changes to the number of rows go through Qt's begin and end calls, so
 * that attached views stay in step.
 */
#include "string_grid_model.h"

#include <algorithm>
#include <stdexcept>

namespace quorvane {

namespace {

// Must not occur within a cell's text, where it would count as a cell boundary.
constexpr char cellSeparator = '\x1f';

// Offsets of cell `column` in a joined row: [begin, end). A short row means empty cells.
std::pair<size_t, size_t> cellSpan(const std::string &row, int column)
{
    size_t begin = 0;
    for (int skipped = 0; skipped < column; ++skipped) {
        const size_t separator = row.find(cellSeparator, begin);
        // Fewer separators than `column` means the cell was never stored: an empty span at the
        // row's end.
        if (separator == std::string::npos)
            return {row.size(), row.size()};
        begin = separator + 1;
    }
    // The last cell has no separator after it, so npos is cut to the row's size. In "a", "b", "c"
    // joined, column 1 spans [2, 3) and column 2 spans [4, 5).
    const size_t end = std::min(row.find(cellSeparator, begin), row.size());
    return {begin, end};
}

} // namespace

StringGridModel::StringGridModel(int columnCount, int rowCount, QObject *parent)
    : QAbstractTableModel(parent)
    , m_columnCount(columnCount)
{
    for (int column = 0; column < columnCount; ++column)
        m_header.append(QString());
    // The count includes the header, so 0 and 1 both give no data rows. Each new row is an empty
    // string, which reads as empty cells.
    m_rows.resize(size_t(std::max(rowCount - 1, 0)));
}

QString StringGridModel::Cells(int column, int row) const
{
    if (column < 0 || column >= m_columnCount || row < 0 || row >= RowCount())
        throw std::out_of_range("Grid index out of range");
    if (row == 0)
        return m_header.at(column);
    return QString::fromStdString(cellText(m_rows[size_t(row - 1)], column));
}

// Gives a data cell's stored bytes without the detour through QString that Cells makes.
std::string StringGridModel::CellUtf8(int column, int row) const
{
    if (column < 0 || column >= m_columnCount || row < 0 || row >= RowCount())
        throw std::out_of_range("Grid index out of range");
    if (row == 0)
        return m_header.at(column).toStdString();
    return cellText(m_rows[size_t(row - 1)], column);
}

void StringGridModel::SetCell(int column, int row, const QString &text)
{
    if (column < 0 || column >= m_columnCount || row < 0 || row >= RowCount())
        throw std::out_of_range("Grid index out of range");
    if (row == 0) {
        m_header[column] = text;
        emit headerDataChanged(Qt::Horizontal, column, column);
        return;
    }
    setCellText(m_rows[size_t(row - 1)], column, text.toStdString());
    const QModelIndex changed = index(row - 1, column);
    emit dataChanged(changed, changed, {Qt::DisplayRole});
}

void StringGridModel::SetRowCount(int rowCount)
{
    // Grid rows less the header: going from 10 to 4 leaves 3 data rows and removes model rows 3 to
    // 8.
    const int dataRows = std::max(rowCount - 1, 0);
    const int current = int(m_rows.size());
    if (dataRows > current) {
        beginInsertRows(QModelIndex(), current, dataRows - 1);
        m_rows.resize(size_t(dataRows));
        endInsertRows();
    } else if (dataRows < current) {
        beginRemoveRows(QModelIndex(), dataRows, current - 1);
        m_rows.resize(size_t(dataRows));
        // Memory goes back only after a large drop: releasing it on every deleted row would
        // copy the whole table each time.
        if (m_rows.size() < m_rows.capacity() / 4)
            m_rows.shrink_to_fit();
        endRemoveRows();
    }
}

// Missing texts become empty cells and texts beyond the last column are dropped. Returns the new
// row's grid number, one more than its model row.
int StringGridModel::AppendRow(const QStringList &texts)
{
    std::string joined;
    for (int column = 0; column < m_columnCount; ++column) {
        if (column > 0)
            joined += cellSeparator;
        if (column < texts.size())
            joined += texts.at(column).toStdString();
    }
    const int modelRow = int(m_rows.size());
    beginInsertRows(QModelIndex(), modelRow, modelRow);
    m_rows.push_back(std::move(joined));
    endInsertRows();
    return modelRow + 1;
}

std::string StringGridModel::joinCells(const std::string *cells, int count) const
{
    std::string joined;
    for (int column = 0; column < m_columnCount; ++column) {
        if (column > 0)
            joined += cellSeparator;
        if (column < count)
            joined += cells[column];
    }
    // A row of nothing but separators is stored as an empty string, which cellSpan reads the same
    // way.
    if (std::all_of(joined.begin(), joined.end(), [](char c) { return c == cellSeparator; }))
        joined.clear();
    return joined;
}

// Overwrites from grid row `firstRow` and appends what runs past the end. `firstRow` may be at
// most one past the last row, so no gap can arise.
void StringGridModel::writeJoinedRows(int firstRow, std::vector<std::string> &&rows)
{
    if (rows.empty())
        return;
    if (firstRow < 1 || firstRow > RowCount())
        throw std::out_of_range("Grid index out of range");
    const size_t first = size_t(firstRow - 1);
    const size_t end = first + rows.size();
    // With 5 data rows, 4 rows written at grid row 4 give first 3 and end 7: 2 are overwritten and
    // 2 inserted as model rows 5 and 6.
    const size_t overwritten = std::min(end, m_rows.size()) - first;
    for (size_t i = 0; i < overwritten; ++i)
        m_rows[first + i] = std::move(rows[i]);
    if (overwritten > 0)
        emit dataChanged(index(int(first), 0),
                         index(int(first + overwritten - 1), m_columnCount - 1), {Qt::DisplayRole});
    if (end > m_rows.size()) {
        beginInsertRows(QModelIndex(), int(m_rows.size()), int(end - 1));
        // The first `overwritten` strings were already moved from, so only those after them are
        // taken.
        m_rows.insert(m_rows.end(), std::make_move_iterator(rows.begin() + long(overwritten)),
                      std::make_move_iterator(rows.end()));
        endInsertRows();
    }
}

int StringGridModel::rowCount(const QModelIndex &parent) const
{
    // A table's cells have no children, so a valid parent has no rows.
    return parent.isValid() ? 0 : int(m_rows.size());
}

int StringGridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_columnCount;
}

QVariant StringGridModel::data(const QModelIndex &index, int role) const
{
    // Screen readers get the same text as the display.
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::AccessibleTextRole))
        return {};
    return QString::fromStdString(cellText(m_rows[size_t(index.row())], index.column()));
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

std::string StringGridModel::cellText(const std::string &row, int column) const
{
    const auto [begin, end] = cellSpan(row, column);
    return row.substr(begin, end - begin);
}

void StringGridModel::setCellText(std::string &row, int column, const std::string &text) const
{
    // Pad with separators so every cell before `column` exists, then splice.
    int separators = int(std::count(row.begin(), row.end(), cellSeparator));
    if (!row.empty() || column > 0) {
        while (separators < column) {
            row += cellSeparator;
            ++separators;
        }
    }
    // Taken after the padding, which moves the row's end: for column 2 of an empty row, two
    // separators are added and the text goes in at offset 2.
    const auto [begin, end] = cellSpan(row, column);
    row.replace(begin, end - begin, text);
    // A row whose cells are all empty goes back to costing nothing.
    if (std::all_of(row.begin(), row.end(), [](char c) { return c == cellSeparator; })) {
        row.clear();
        row.shrink_to_fit();
    }
}

} // namespace quorvane
