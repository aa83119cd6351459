// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The editable selectors of the settings page: the material and the two element lists.

#include <QString>

class QComboBox;
class QWidget;

namespace quorvane {

// An editable selector that keeps what the user types exactly as typed: no completion, no
// case folding, no match when editing ends; only Enter over a listed name, spelt exactly,
// picks that entry.
QComboBox *makeSelector(const QString &text, const QString &hint, const QString &name,
                        QWidget *parent);

// Typing into a selector leaves no entry selected. Qt keeps the index of the last pick
// while the user edits the text, so the change handlers drop it when typing ran them; the
// typed text and the cursor stay where the user left them.
void forgetSelectedEntry(QComboBox *selector);

} // namespace quorvane
