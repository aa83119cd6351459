// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFont>
#include <QList>
#include <QString>
#include <QStringList>

class QFrame;
class QLabel;
class QLineEdit;
class QObject;
class QPushButton;
class QSize;
class QAbstractItemModel;
class QTableView;
class QWidget;

namespace quorvane {

// The face both windows were designed in, then its metric-compatible free substitute, then
// the system's own; the size stays the system's, so a larger system font makes all larger.
QFont windowFont();
// Keeps `widget` at its designed height unless its font needs more.
void setDesignedHeight(QWidget *widget, int designedHeight);
// Keeps a push button at its designed size unless its caption needs more.
void setDesignedSize(QPushButton *button, const QSize &designedSize);
// A read-only table of `model`'s rows, without row numbers. Rows have one fixed height, so the
// view never measures them, however many there are.
QTableView *makeReadOnlyTable(QAbstractItemModel *model, QWidget *parent);
// Keeps the rows of `grid` at their designed height unless its font needs more.
void setDesignedRowHeight(QTableView *grid, int designedHeight);
// Gives each column of `grid` its designed width, or more when its header text or the widest
// cell text the program writes there needs it. With `wrap` a header may break at blanks: the
// column need only hold its longest word and the header row grows to the lines it takes.
void fitColumnsToHeader(QTableView *grid, const QStringList &headerTexts,
                        const QList<int> &designedWidths, bool wrap,
                        const QStringList &widestCells = {});

QLabel *makeLabel(const QString &text, QWidget *parent);
// An edit box with its hint; its accessible name is the label a user reads beside it.
QLineEdit *makeEdit(const QString &hint, const QString &accessibleName, QWidget *parent);
// A formula display: rich-text pieces left to right, and a stacked fraction in between
// when `numerator` is not empty.
QFrame *makeFormula(const QString &before, const QString &numerator, const QString &denominator,
                    const QString &after, const QString &accessibleName, QWidget *parent);
// Gives `object` the hint, and its long form as accessible description.
void setControlHint(QWidget *widget, const QString &hint);

} // namespace quorvane
