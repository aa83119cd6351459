// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Shared pieces of the input-model tests: a window, a message-box recorder, and the user's
// ways of changing a selector as the window's event bindings deliver them.

#include "gui/main_window.h"
#include "gui/settings/settings_controls.h"
#include "gui/toolkit/dialogs.h"
#include "gui/window_controls.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QList>
#include <QPushButton>
#include <QStringList>
#include <QTableView>
#include <QTest>
#include <QWidget>

#include <memory>

namespace quorvane::test {

struct Message
{
    QString text;
    QString caption;
};

// Answers every message box at once and keeps what it was asked to show.
class RecordingDialogs : public Dialogs
{
public:
    RecordingDialogs() { Dialogs::install(this); }
    ~RecordingDialogs() override { Dialogs::install(nullptr); }

    void messageBox(const QString &text, const QString &caption) override
    {
        messages.append({text, caption});
    }

    QList<Message> messages;
};

// What each input-model test starts from: a shown window, its message boxes recorded and its
// settings controls found. A test class derives from it and calls openWindow() from init(),
// closeWindow() from cleanup().
class SettingsWindowFixture
{
protected:
    void openWindow()
    {
        dialogs = std::make_unique<RecordingDialogs>();
        form = std::make_unique<MainWindow>();
        ui = std::make_unique<SettingsControls>(form.get());
        form->show();
    }
    // The controls go before the window, the recorder after it.
    void closeWindow()
    {
        ui.reset();
        form.reset();
        dialogs.reset();
    }

    std::unique_ptr<MainWindow> form;
    std::unique_ptr<SettingsControls> ui;
    std::unique_ptr<RecordingDialogs> dialogs;
};

inline QStringList listOf(const QComboBox *selector)
{
    QStringList items;
    for (int index = 0; index < selector->count(); ++index)
        items.append(selector->itemText(index));
    return items;
}

// The user picks the entry at `position` from the list.
inline void pickAt(QComboBox *selector, int position)
{
    selector->setCurrentIndex(position);
    emit selector->textActivated(selector->itemText(position));
}

// The user picks the entry reading `text`; false when the list has none.
[[nodiscard]] inline bool pick(QComboBox *selector, const QString &text)
{
    const int position = selector->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (position < 0)
        return false;
    pickAt(selector, position);
    return true;
}

// The user selects the whole text of the selector and types `text` over it, key by key;
// an empty `text` deletes the whole text.
inline void typeOver(QComboBox *selector, const QString &text)
{
    QLineEdit *edit = selector->lineEdit();
    edit->selectAll();
    if (text.isEmpty()) {
        QTest::keyClick(edit, Qt::Key_Backspace);
        return;
    }
    QTest::keyClicks(edit, text);
}

// The user selects the whole text of an edit box and types `text` over it.
inline void typeOver(QLineEdit *edit, const QString &text)
{
    edit->selectAll();
    if (text.isEmpty()) {
        QTest::keyClick(edit, Qt::Key_Backspace);
        return;
    }
    QTest::keyClicks(edit, text);
}

// The user clicks into a box, selects its whole text with Ctrl+A and types `text` key by
// key, as keyboard focus delivers it; false when there is no box or the click did not give
// it the focus.
[[nodiscard]] inline bool clickAndType(QWidget *box, const QString &text)
{
    if (!box)
        return false;
    QWidget *clicked = box;
    if (auto *selector = qobject_cast<QComboBox *>(box))
        clicked = selector->lineEdit();
    QTest::mouseClick(clicked, Qt::LeftButton);
    if (!box->hasFocus())
        return false;
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(QApplication::focusWidget(), text);
    return true;
}

// How the user finishes typing: not at all, with Enter, or by clicking the widget of that
// accessible name; false when there is no such widget.
[[nodiscard]] inline bool finishTyping(const QWidget *window, const QString &how)
{
    if (how.isEmpty())
        return true;
    if (how == QLatin1String("Enter")) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        return true;
    }
    QWidget *clicked = widgetNamed<QWidget>(window, how);
    if (!clicked)
        return false;
    QTest::mouseClick(clicked, Qt::LeftButton);
    return true;
}

inline QStringList rowOf(const QTableView *table, int row)
{
    QStringList cells;
    for (int column = 0; column < table->model()->columnCount(); ++column)
        cells.append(cellText(table, column, row));
    return cells;
}

// True when every data row of `table` is empty.
inline bool dataRowsEmpty(const QTableView *table)
{
    for (int row = 1; row < tableRowCount(table); ++row) {
        for (const QString &cell : rowOf(table, row)) {
            if (!cell.isEmpty())
                return false;
        }
    }
    return true;
}

} // namespace quorvane::test
