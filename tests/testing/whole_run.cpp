// SPDX-License-Identifier: GPL-3.0-or-later
#include "testing/whole_run.h"

#include "core/data_file_run.h"

#include <span>
#include <utility>

namespace quorvane::test {

std::variant<DataFileContent, InputCheckFailure>
runDataFileSettings(const DataFileSettings &settings, char decimalSeparator)
{
    auto prepared = DataFileRun::prepare(settings, decimalSeparator);
    if (auto *failure = std::get_if<InputCheckFailure>(&prepared))
        return std::move(*failure);
    const DataFileRun &run = std::get<DataFileRun>(prepared);

    DataFileContent content = run.content();
    run.sweep([&content](std::span<const ResultTexts> rows) {
        content.resultRows.insert(content.resultRows.end(), rows.begin(), rows.end());
        return true;
    });
    // Every table row below the header is written, the empty ones of a short run included.
    content.resultRows.resize(resultTableRows(content.resultRows.size()));
    return content;
}

} // namespace quorvane::test
