// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/impurity_level.h"

#include <QAbstractTableModel>
#include <QStringList>

#include <vector>

namespace quorvane {

// The levels of one impurity table, each text kept exactly as typed. The view shows the
// titles as its header and never fewer than four rows, empty below the levels.
class ImpurityTableModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum class Column { Element, Energy, Density, Count };

    explicit ImpurityTableModel(const QStringList &titles, QObject *parent = nullptr);

    const std::vector<ImpurityLevel> &levels() const { return m_levels; }
    int levelCount() const { return int(m_levels.size()); }
    void setLevels(const std::vector<ImpurityLevel> &levels);
    void append(const ImpurityLevel &level);
    // The last level goes; there is no row selection.
    void removeLast();

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    static int shownRows(std::size_t levelCount);

    const QStringList m_titles;
    std::vector<ImpurityLevel> m_levels;
};

} // namespace quorvane
