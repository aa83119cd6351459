#pragma once

#include <QAbstractTableModel>
#include <QStringList>

#include <algorithm>
#include <string>
#include <vector>

namespace quorvane {

// The cells of a string grid. Grid row 0 is the fixed header and appears as the
// horizontal header; grid row r > 0 is model row r - 1. Every cell is its own UTF-8 string,
// so a cell holds exactly its text whatever bytes it has. The cells sit in one flat vector,
// row after row, up to the last row that holds a text: the empty rows below it cost nothing,
// so a grid is sized to a million rows, or cut back to twenty, without touching its cells.
class StringGridModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    explicit StringGridModel(int columnCount, int rowCount, QObject *parent = nullptr);

    QString Cells(int column, int row) const;
    // The same text in UTF-8 as stored, for reading a big table without a QString per cell.
    std::string CellUtf8(int column, int row) const;
    void SetCell(int column, int row, const QString &text);
    int RowCount() const { return m_dataRowCount + 1; }
    void SetRowCount(int rowCount);
    int ColCount() const { return m_columnCount; }
    // Adds one data row after the last one, filled with `texts`; returns its grid row.
    int AppendRow(const QStringList &texts);
    // Writes whole rows of UTF-8 cell texts from grid row `firstRow` on, growing the grid
    // where they reach past its end; one insert and one change signal for the lot, so a sweep
    // lands thousands of rows at a time without per-row model traffic. A row's cells past its
    // own size are emptied.
    template<typename Rows> void WriteRows(int firstRow, const Rows &rows)
    {
        const int count = int(rows.size());
        if (count == 0)
            return;
        std::string *cells = storeRows(firstRow, count);
        for (const auto &row : rows) {
            const int given = std::min(int(row.size()), m_columnCount);
            for (int column = 0; column < given; ++column)
                assignCell(cells[column], row[size_t(column)]);
            for (int column = given; column < m_columnCount; ++column)
                assignCell(cells[column], std::string());
            cells += m_columnCount;
        }
        rowsStored(firstRow, count);
    }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    // A cell that goes empty gives its memory back; a plain assignment would keep it.
    static void assignCell(std::string &cell, const std::string &text)
    {
        if (text.empty())
            std::string().swap(cell);
        else
            cell = text;
    }
    static void assignCell(std::string &cell, std::string &&text)
    {
        if (text.empty())
            std::string().swap(cell);
        else
            cell = std::move(text);
    }
    void checkCell(int column, int row) const;
    // Model row `modelRow`'s cell; rows below the stored ones are empty.
    const std::string &cell(int column, int modelRow) const;
    int storedRowCount() const;
    // Stores the model rows before `modelRowEnd`, the new ones empty.
    void storeRowsUpTo(int modelRowEnd);
    // Drops empty rows from the end of the store, so clearing the last rows frees them.
    void dropEmptyStoredTail();
    // The first cell of `count` stored rows from grid row `firstRow` on, for WriteRows.
    std::string *storeRows(int firstRow, int count);
    // The change and insert signals once WriteRows has filled the rows.
    void rowsStored(int firstRow, int count);

    int m_columnCount;
    int m_dataRowCount = 0;
    QStringList m_header;
    // Row-major, m_columnCount cells per row, from model row 0 to the last one stored.
    std::vector<std::string> m_cells;
};

} // namespace quorvane
