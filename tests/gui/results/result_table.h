#pragma once

// Reading the window's data table back as texts, to compare it with the core's rows.

#include "core/data_file_codec.h"
#include "gui/main_window.h"

#include <QStringList>

namespace quorvane::test {

inline QStringList tableRow(const MainWindow &form, int row)
{
    QStringList texts;
    for (int column = 0; column < 5; ++column)
        texts << form.resultTable->Cells(column, row);
    return texts;
}

inline QStringList textsOf(const ResultTexts &row)
{
    QStringList texts;
    for (const std::string &text : row)
        texts << QString::fromStdString(text);
    return texts;
}

} // namespace quorvane::test
