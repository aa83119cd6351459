// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/settings/impurity_table_model.h"

#include <algorithm>

using namespace quorvane;

namespace {

// The table always shows at least four rows under its header: it grows only from the fifth
// level on.
constexpr int alwaysShownRows = 4;

} // namespace

ImpurityTableModel::ImpurityTableModel(const QStringList &titles, QObject *parent)
    : QAbstractTableModel(parent)
    , m_titles(titles)
{ }

// Gives the row count the view sees, not the number of levels: 0, 3 and 4 levels all show 4 rows,
// 5 levels show 5.
int ImpurityTableModel::shownRows(std::size_t levelCount)
{
    return std::max(alwaysShownRows, int(levelCount));
}

void ImpurityTableModel::setLevels(const std::vector<ImpurityLevel> &levels)
{
    // A full reset, because the new list may be longer or shorter and any row may differ.
    beginResetModel();
    m_levels = levels;
    endResetModel();
}

void ImpurityTableModel::append(const ImpurityLevel &level)
{
    const int row = levelCount();
    // Worked out before the list changes, since beginInsertRows has to be called first. With 3
    // levels the count stays 4, so blank row 3 is filled and only dataChanged is sent; with 4
    // levels it goes from 4 to 5 and row 4 is inserted.
    const bool grows = shownRows(m_levels.size() + 1) > shownRows(m_levels.size());
    if (grows)
        beginInsertRows(QModelIndex(), row, row);
    m_levels.push_back(level);
    if (grows)
        endInsertRows();
    else
        emit dataChanged(index(row, 0), index(row, int(Column::Count) - 1), {Qt::DisplayRole});
}

void ImpurityTableModel::removeLast()
{
    // Must come first: size() is unsigned, so size() - 1 would wrap on an empty list.
    if (m_levels.empty())
        return;
    const int row = levelCount() - 1;
    // Mirror of append: going from 5 levels to 4 removes row 4, while going from 4 to 3 keeps the
    // row and only blanks it.
    const bool shrinks = shownRows(m_levels.size() - 1) < shownRows(m_levels.size());
    if (shrinks)
        beginRemoveRows(QModelIndex(), row, row);
    m_levels.pop_back();
    if (shrinks)
        endRemoveRows();
    else
        emit dataChanged(index(row, 0), index(row, int(Column::Count) - 1), {Qt::DisplayRole});
}

int ImpurityTableModel::rowCount(const QModelIndex &parent) const
{
    // A cell has no children, as Qt expects of a flat table.
    return parent.isValid() ? 0 : shownRows(m_levels.size());
}

int ImpurityTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(Column::Count);
}

QVariant ImpurityTableModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::AccessibleTextRole))
        return {};
    // The filler rows below the levels have no entry in m_levels, so this check also guards the
    // indexing that follows.
    if (index.row() >= levelCount())
        return QString();
    const ImpurityLevel &level = m_levels[std::size_t(index.row())];
    switch (Column(index.column())) {
    case Column::Element:
        return QString::fromStdString(level.element);
    case Column::Energy:
        return QString::fromStdString(level.energy);
    case Column::Density:
        return QString::fromStdString(level.density);
    case Column::Count:
        break;
    }
    return {};
}

QVariant ImpurityTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Only the columns have titles; row headers get no text.
    if (orientation != Qt::Horizontal || section < 0 || section >= m_titles.size()
        || (role != Qt::DisplayRole && role != Qt::AccessibleTextRole))
        return {};
    return m_titles.at(section);
}

Qt::ItemFlags ImpurityTableModel::flags(const QModelIndex &index) const
{
    // Filler rows get the same flags as filled ones, and no cell is editable.
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}
