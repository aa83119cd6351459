#include "gui/results/result_copy.h"

#include <QAbstractItemView>
#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QItemSelectionModel>

#include <algorithm>
#include <vector>

namespace quorvane {

namespace {

void appendRow(QString &text, const QAbstractItemModel &model, int row)
{
    for (int column = 0; column < model.columnCount(); ++column) {
        if (column > 0)
            text += QLatin1Char('\t');
        text += row < 0 ? model.headerData(column, Qt::Horizontal).toString()
                        : model.index(row, column).data().toString();
    }
    text += QLatin1Char('\n');
}

} // namespace

QString selectedRowsText(const QAbstractItemView &view)
{
    const QAbstractItemModel *model = view.model();
    if (!model)
        return {};
    std::vector<int> rows;
    if (const QItemSelectionModel *selection = view.selectionModel()) {
        for (const QModelIndex &index : selection->selectedIndexes())
            rows.push_back(index.row());
    }
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());

    QString text;
    appendRow(text, *model, -1);
    for (const int row : rows)
        appendRow(text, *model, row);
    return text;
}

QAction *addRowCopying(QAbstractItemView *view)
{
    view->setSelectionMode(QAbstractItemView::ExtendedSelection);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    auto *copy = new QAction(QStringLiteral("Copy"), view);
    copy->setShortcut(QKeySequence::Copy);
    // Only while the table has the focus: Ctrl+C in an edit box copies its own text.
    copy->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    QObject::connect(copy, &QAction::triggered, view,
                     [view] { QGuiApplication::clipboard()->setText(selectedRowsText(*view)); });
    view->addAction(copy);
    view->setContextMenuPolicy(Qt::ActionsContextMenu);
    return copy;
}

} // namespace quorvane
