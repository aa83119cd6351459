// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/csv.h"

namespace quorvane {

// Appends a plain field unchanged and wraps any other in quotes, leaving separators to the caller.
void appendCsvField(std::string_view field, std::string &bytes)
{
    if (field.find_first_of(",\"\r\n") == std::string_view::npos) {
        bytes += field;
        return;
    }
    bytes += '"';
    for (const char character : field) {
        // The field a"b comes out as "a""b".
        if (character == '"')
            bytes += '"';
        bytes += character;
    }
    bytes += '"';
}

} // namespace quorvane
