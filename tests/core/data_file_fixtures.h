// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Data-file contents built in code, shared by the codec and the window's file tests.

#include "core/data_file_codec.h"
#include "testing/settings_builder.h"

#include <string>
#include <utility>
#include <vector>

namespace quorvane::test {

// The file of `content` in one piece, through the writer's streamed parts.
inline std::string encodedFile(const DataFileContent &content)
{
    std::string bytes = encodeDataFileHead(content);
    appendEncodedResultLines(content.resultRows, bytes);
    bytes += encodeDataFilePadding(content.resultRows.size());
    return bytes;
}

// The window after a run of five temperatures as tests/data/written_five_rows.txt
// holds it.
inline DataFileContent fiveRowRun()
{
    DataFileContent content;
    content.settings = siliconSettings();
    content.settings.donors = {level("Sb", "39", "1E16")};
    content.settings.acceptors = {level("B", "45", "10000000000")};
    content.majorityCarrier = "electron";
    content.minorityCarrier = "hole";
    content.type = "n-type";
    content.resultRows = {
        {"10", "1.234567890E+2", "5.000000000E-300", "1.160000000", "1.169998580"},
        {"20", "2.2E+9", "3.3E-100", "1.150000000", "1.169994406"},
        {"30", "3E+11", "4E-50", "1.14", "1.1699"},
        {"40", "4E+12", "5E-30", "1.13", "1.1698"},
        {"50", "5E+13", "6E-20", "1.12", "1.1697"},
    };
    return content;
}

// An intrinsic germanium run of thirty temperatures, its texts made up so that no two rows
// agree, as tests/data/written_thirty_rows.txt holds it.
inline DataFileContent thirtyRowRun()
{
    DataFileContent content;
    content.settings = germaniumSettings();
    content.majorityCarrier = "electron";
    content.minorityCarrier = "hole";
    content.type = "intrinsic";
    for (int t = 100; t <= 390; t += 10) {
        const std::string text = std::to_string(t);
        content.resultRows.push_back(
            {text, text + ".5E+10", text + ".5E+10", "0.3" + text, "0.7" + text});
    }
    return content;
}

} // namespace quorvane::test
