// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Settings typed into a window, the rows its table shows, and the rows the core's own run of the
// same settings gives: what the settings-page tests compare.

#include "core/data_file_run.h"
#include "gui/main_window.h"
#include "gui/results/result_table_model.h"
#include "gui/results/results_panel.h"
#include "gui/settings/impurity_panel.h"
#include "gui/settings/material_panel.h"
#include "testing/whole_run.h"

#include <variant>
#include <vector>

namespace quorvane::test {

inline void enter(MainWindow &form, const DataFileSettings &settings)
{
    form.materialPanel().setInputs(settings);
    form.donorPanel().setLevels(settings.donors);
    form.acceptorPanel().setLevels(settings.acceptors);
}

inline std::vector<ResultTexts> tableTexts(const MainWindow &form)
{
    const ResultTableModel &results = form.resultsPanel().resultModel();
    std::vector<ResultTexts> rows;
    for (int index = 0; index < results.resultCount(); ++index)
        rows.push_back(results.texts(index));
    return rows;
}

// The rows the core's run of `settings` gives, without its empty padding rows.
inline std::vector<ResultTexts> coreRows(const DataFileSettings &settings)
{
    std::vector<ResultTexts> rows
        = std::get<DataFileContent>(runDataFileSettings(settings)).resultRows;
    std::erase_if(rows, [](const ResultTexts &row) { return row[0].empty(); });
    return rows;
}

} // namespace quorvane::test
