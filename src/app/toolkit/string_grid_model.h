#pragma once

#include <QAbstractTableModel>
#include <QStringList>

#include <string>
#include <vector>

namespace quorvane {

// The cells of a string grid. Grid row 0 is the fixed header and appears as the
// horizontal header; grid row r > 0 is model row r - 1. Each data row is one UTF-8
// string with its cells joined by a unit separator, so an empty row costs no heap and a
// million rows of five numbers stay in tens of megabytes.
class StringGridModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    explicit StringGridModel(int columnCount, int rowCount, QObject *parent = nullptr);

    QString Cells(int column, int row) const;
    // The same text in UTF-8 as stored, for reading a big table without a QString per cell.
    std::string CellUtf8(int column, int row) const;
    void SetCell(int column, int row, const QString &text);
    int RowCount() const { return int(m_rows.size()) + 1; }
    void SetRowCount(int rowCount);
    int ColCount() const { return m_columnCount; }
    // Adds one data row after the last one, filled with `texts`; returns its grid row.
    int AppendRow(const QStringList &texts);
    // Writes whole rows of UTF-8 cell texts from grid row `firstRow` on, growing the grid
    // where they reach past its end; one insert and one change signal for the lot, so a sweep
    // lands thousands of rows at a time without per-row model traffic.
    template<typename Rows> void WriteRows(int firstRow, const Rows &rows)
    {
        std::vector<std::string> joined;
        joined.reserve(rows.size());
        for (const auto &cells : rows)
            joined.push_back(joinCells(cells.data(), int(cells.size())));
        writeJoinedRows(firstRow, std::move(joined));
    }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    std::string joinCells(const std::string *cells, int count) const;
    void writeJoinedRows(int firstRow, std::vector<std::string> &&rows);
    std::string cellText(const std::string &row, int column) const;
    void setCellText(std::string &row, int column, const std::string &text) const;

    int m_columnCount;
    QStringList m_header;
    std::vector<std::string> m_rows;
};

} // namespace quorvane
