// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Reading the window's data table back as texts, to compare it with the core's rows, and
// putting results into it as a sweep leaves them.

#include "core/data_file_codec.h"
#include "core/number_parse.h"
#include "gui/main_window.h"

#include <QStringList>

#include <vector>

namespace quorvane::test {

inline QStringList tableRow(const MainWindow &form, int row)
{
    QStringList texts;
    for (int column = 0; column < ResultColumnCount; ++column)
        texts << form.resultsPanel().resultModel().cellText(ResultColumn(column), row);
    return texts;
}

inline QStringList textsOf(const ResultTexts &row)
{
    QStringList texts;
    for (const std::string &text : row)
        texts << QString::fromStdString(text);
    return texts;
}

// The numbers a row of texts shows ("." separator); the table shows the same texts again
// when they are as the core writes them.
inline ResultRow numbersOf(const ResultTexts &texts)
{
    return {parseNumber(texts[0]), parseNumber(texts[1]), parseNumber(texts[2]),
            parseNumber(texts[3]), parseNumber(texts[4])};
}

// The table as a sweep of `rows` leaves it.
inline void showResults(MainWindow &form, const std::vector<ResultRow> &rows,
                        bool intrinsic = false)
{
    form.resultsPanel().beginResults(intrinsic, '.');
    form.resultsPanel().appendResults(rows);
}

} // namespace quorvane::test
