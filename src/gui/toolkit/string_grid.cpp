/*
 * Sets up a table view for reading a grid of texts and creates the model behind it; the cell calls
 * forward to that model, and its signals bring changes to the view.
 */
#include "gui/toolkit/string_grid.h"

#include <QHeaderView>

namespace quorvane {

StringGrid::StringGrid(int columnCount, int rowCount, QWidget *parent)
    : QTableView(parent)
    , m_model(new StringGridModel(columnCount, rowCount, this))
{
    // setModel takes no ownership; the model goes with this view as its child.
    setModel(m_model);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setWordWrap(false);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setMinimumSectionSize(16);
    verticalHeader()->setDefaultSectionSize(18);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

} // namespace quorvane
