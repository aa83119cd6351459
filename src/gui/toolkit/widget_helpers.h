#pragma once

#include <QString>

class QFrame;
class QLabel;
class QLineEdit;
class QObject;
class QWidget;

namespace quorvane {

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
