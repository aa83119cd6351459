#pragma once

// The window's controls and counter that one kind of impurity works on, so the donor and
// acceptor handlers share one body.

#include "core/impurity_level.h"
#include "gui/main_window.h"

#include <QString>

#include <cstdint>
#include <vector>

class QComboBox;
class QLineEdit;

namespace quorvane {

struct ImpurityControls
{
    QComboBox *selector;
    QLineEdit *energyEdit;
    QLineEdit *densityEdit;
    StringGrid *table;
    std::int32_t &count;
    // What the element selector shows when no element is chosen.
    QString placeholder;
};

ImpurityControls impurityControls(MainWindow &form, ImpurityKind kind);

// The filled rows of one impurity table, as the texts the user entered: what Run checks and
// Save As writes.
std::vector<ImpurityLevel> impurityLevels(MainWindow &form, ImpurityKind kind);

// Typing into a selector leaves no entry selected. Qt keeps the index of the last pick
// while the user edits the text, so the change handlers drop it when typing ran them; the
// typed text and the cursor stay where the user left them.
void forgetSelectedEntry(QComboBox *selector);

} // namespace quorvane
