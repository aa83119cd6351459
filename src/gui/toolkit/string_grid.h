#pragma once

#include "gui/toolkit/string_grid_model.h"

#include <QTableView>

namespace quorvane {

// A read-only grid of texts addressed as (column, row), row 0 being the fixed header.
// Rows have one fixed height so the view never measures them, however many there are.
class StringGrid : public QTableView
{
    Q_OBJECT

public:
    StringGrid(int columnCount, int rowCount, QWidget *parent = nullptr);

    QString Cells(int column, int row) const { return m_model->Cells(column, row); }
    std::string CellUtf8(int column, int row) const { return m_model->CellUtf8(column, row); }
    void SetCell(int column, int row, const QString &text) { m_model->SetCell(column, row, text); }
    int RowCount() const { return m_model->RowCount(); }
    void SetRowCount(int rowCount) { m_model->SetRowCount(rowCount); }
    int ColCount() const { return m_model->ColCount(); }
    int AppendRow(const QStringList &texts) { return m_model->AppendRow(texts); }
    template<typename Rows> void WriteRows(int firstRow, const Rows &rows)
    {
        m_model->WriteRows(firstRow, rows);
    }
    void SetColWidth(int column, int width) { setColumnWidth(column, width); }

    StringGridModel *gridModel() const { return m_model; }

private:
    StringGridModel *m_model;
};

} // namespace quorvane
