// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/settings/selector.h"

#include "gui/toolkit/widget_helpers.h"

#include <QComboBox>
#include <QLineEdit>

namespace quorvane {

namespace {

// An editable QComboBox would complete typed text inline from the list, ignoring letter
// case, and on Enter or when the focus leaves would select the entry matching it in any case
// and report it as picked: a typed "si" would load silicon and empty the tables.
void keepTypedText(QComboBox *combo)
{
    combo->setCompleter(nullptr);
    QLineEdit *edit = combo->lineEdit();
    QObject::disconnect(edit, &QLineEdit::editingFinished, combo, nullptr);
    QObject::connect(edit, &QLineEdit::returnPressed, combo, [combo] {
        const int entry
            = combo->findText(combo->currentText(), Qt::MatchExactly | Qt::MatchCaseSensitive);
        if (entry < 0)
            return;
        combo->setCurrentIndex(entry);
        emit combo->activated(entry);
        emit combo->textActivated(combo->itemText(entry));
    });
}

} // namespace

QComboBox *makeSelector(const QString &text, const QString &hint, const QString &name,
                        QWidget *parent)
{
    auto *combo = new QComboBox(parent);
    combo->setEditable(true);
    combo->setInsertPolicy(QComboBox::NoInsert);
    keepTypedText(combo);
    combo->setEditText(text);
    setControlHint(combo, hint);
    combo->setAccessibleName(name);
    combo->lineEdit()->setAccessibleName(name);
    setDesignedHeight(combo, 22);
    return combo;
}

void forgetSelectedEntry(QComboBox *selector)
{
    if (selector->currentIndex() < 0)
        return;
    QLineEdit *edit = selector->lineEdit();
    const QString typed = edit->text();
    const int cursor = edit->cursorPosition();
    selector->setCurrentIndex(-1);
    edit->setText(typed);
    edit->setCursorPosition(cursor);
    edit->setModified(true);
}

} // namespace quorvane
