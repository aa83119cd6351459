// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/carrier_solver.h"
#include "core/data_file_codec.h"

#include <QAbstractTableModel>

#include <span>
#include <string>
#include <vector>

namespace quorvane {

// The data table: the sweep's rows kept as numbers, each text made when it is asked for with
// the core's formatting, so the table, the pointer, the copy and the data file read the very
// texts the batch tool writes. Table row 0 is the header (the view's horizontal header); table
// row r > 0 is result r - 1, or an empty row below the results, as the table never shows fewer
// than 20 rows.
class ResultTableModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    explicit ResultTableModel(QObject *parent = nullptr);

    // The results, first to last in sweep order.
    int resultCount() const { return int(m_rows.size()); }
    const ResultRow &row(int index) const { return m_rows.at(size_t(index)); }
    std::span<const ResultRow> results() const { return m_rows; }
    // The rows where they are kept, for the chart series that read them as they grow.
    const std::vector<ResultRow> &rowStore() const { return m_rows; }
    // The text result `index` shows in `column`; its five texts as a data-file line takes them.
    std::string text(int index, ResultColumn column) const;
    ResultTexts texts(int index) const;
    bool intrinsic() const { return m_intrinsic; }
    char decimalSeparator() const { return m_decimalSeparator; }

    // The table as shown: its rows with the header, and the text of a cell, header and empty
    // rows included. Throws std::out_of_range for a cell outside the table.
    int tableRowCount() const { return rowCount() + 1; }
    QString cellText(ResultColumn column, int tableRow) const;

    // The table row the next result goes to: 1 once a sweep has begun or All Clear has
    // emptied the table, then one more with every result; 0 before either.
    int nextResultRow() const { return m_counting ? resultCount() + 1 : 0; }

    // No results and the 20 rows of a fresh table; the next row is 0 again.
    void clear();
    // Empties the table for the rows of a sweep whose texts take `intrinsic` and
    // `decimalSeparator`; the next row is 1.
    void beginResults(bool intrinsic, char decimalSeparator);
    // Room for `count` results in all, so a long sweep's rows are never moved to grow; pages
    // of the room the sweep does not reach are never touched.
    void reserveResults(std::size_t count) { m_rows.reserve(count); }
    // Adds results after the last one: one change signal for the empty rows they fill, one
    // insert signal for the rest.
    void appendResults(std::span<const ResultRow> rows);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    std::vector<ResultRow> m_rows;
    bool m_intrinsic = false;
    char m_decimalSeparator = '.';
    bool m_counting = false;
};

} // namespace quorvane
