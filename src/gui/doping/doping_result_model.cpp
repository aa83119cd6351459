// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/doping/doping_result_model.h"

#include "gui/toolkit/text_conversion.h"

using namespace quorvane;

// Holds a sweep's results as numbers and turns them into text only when a view asks for a cell. A
// sweep starts with begin(), which swaps in the request and empties the rows; append() then adds
// solved batches at the end. Row index, point index in the request and position in both vectors
// are the same number, so rows must arrive in point order. data() and headerData() build their
// texts from these and the request.
DopingResultModel::DopingResultModel(QObject *parent)
    : QAbstractTableModel(parent)
{ }

void DopingResultModel::begin(std::shared_ptr<const DopingSweepRequest> request,
                              char decimalSeparator)
{
    beginResetModel();
    m_request = std::move(request);
    m_rows.clear();
    m_densities.clear();
    const std::size_t pointCount = m_request ? m_request->pointCount : 0;
    m_rows.reserve(pointCount);
    m_densities.reserve(pointCount);
    m_decimalSeparator = decimalSeparator;
    endResetModel();
    emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
}

void DopingResultModel::append(std::span<const double> densities, std::span<const ResultRow> rows)
{
    // An empty batch has no last row to announce, since beginInsertRows() takes an inclusive
    // range: 100 rows added to 512 are announced as 512 to 611.
    if (rows.empty())
        return;
    const int first = resultCount();
    beginInsertRows(QModelIndex(), first, first + int(rows.size()) - 1);
    m_rows.insert(m_rows.end(), rows.begin(), rows.end());
    m_densities.insert(m_densities.end(), densities.begin(), densities.end());
    endInsertRows();
}

void DopingResultModel::clear()
{
    begin(nullptr, m_decimalSeparator);
}

QString DopingResultModel::cellText(int index, int column) const
{
    const auto point = std::size_t(index);
    // Needs a request and an existing row, as neither is checked here. Column 3, for example, is
    // ResultColumn(2), because the density takes column 0.
    if (column == 0)
        return fromStd(dopingDensityText(*m_request, point, m_decimalSeparator));
    const bool intrinsic = dopingConductionType(*m_request, point) == ConductionType::Intrinsic;
    return fromStd(
        formatResultCell(m_rows[point], ResultColumn(column - 1), intrinsic, m_decimalSeparator));
}

int DopingResultModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : resultCount();
}

int DopingResultModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ResultColumnCount + 1;
}

QVariant DopingResultModel::data(const QModelIndex &index, int role) const
{
    // checkIndex() turns away invalid and out-of-range indexes before cellText() reads the vectors
    // unchecked.
    if (role != Qt::DisplayRole || !checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    return cellText(index.row(), index.column());
}

QVariant DopingResultModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal || section < 0
        || section > ResultColumnCount)
        return QAbstractTableModel::headerData(section, orientation, role);
    if (section == 0) {
        return m_request ? fromStd(dopingColumnTitle(*m_request))
                         : QStringLiteral("Density[cm^-3]");
    }
    return fromStd(std::string(ResultColumnTitles[std::size_t(section - 1)]));
}
