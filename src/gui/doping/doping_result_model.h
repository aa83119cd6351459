// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/doping_sweep.h"

#include <QAbstractTableModel>

#include <memory>
#include <span>
#include <vector>

namespace quorvane {

// The rows of the last doping sweep as numbers, with the request that made them: the swept
// density, then the data table's five columns, each text made when it is shown.
class DopingResultModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    explicit DopingResultModel(QObject *parent = nullptr);

    // Empties the table and takes the sweep whose rows come next.
    void begin(std::shared_ptr<const DopingSweepRequest> request, char decimalSeparator);
    // Rows of the points from resultCount() on, each with the density it was solved with.
    void append(std::span<const double> densities, std::span<const ResultRow> rows);
    void clear();

    // Null before the first sweep and after clear().
    const DopingSweepRequest *request() const { return m_request.get(); }
    int resultCount() const { return int(m_rows.size()); }
    const ResultRow &row(int index) const { return m_rows[std::size_t(index)]; }
    // The density point `index` was solved with, in cm^-3.
    double density(int index) const { return m_densities[std::size_t(index)]; }
    // The texts of a cell as the table shows it: column 0 the density, then ResultColumn + 1.
    QString cellText(int index, int column) const;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

private:
    std::shared_ptr<const DopingSweepRequest> m_request;
    std::vector<ResultRow> m_rows;
    std::vector<double> m_densities; // cm^-3, one per row
    char m_decimalSeparator = '.';
};

} // namespace quorvane
