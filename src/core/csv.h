// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Comma-separated values as RFC 4180 writes them: fields joined by commas, every record ended
// by CR LF, and a field quoted only when it must be (it holds a comma, a double quote, CR or LF),
// its double quotes then doubled. The texts are kept byte for byte, so UTF-8 stays UTF-8.

#include <string>
#include <string_view>

namespace quorvane {

// CSV is read by programs, not people: its numbers carry a decimal point whatever the locale,
// so the same run gives the same bytes everywhere (and a field never needs quotes for a comma).
inline constexpr char CsvDecimalSeparator = '.';

// Appends `field`, quoted if it needs to be.
void appendCsvField(std::string_view field, std::string &bytes);

// Appends one record: the fields of `fields` (any range of texts) and its CR LF.
template<typename Fields> void appendCsvRecord(const Fields &fields, std::string &bytes)
{
    bool first = true;
    for (const auto &field : fields) {
        if (!first)
            bytes += ',';
        first = false;
        appendCsvField(field, bytes);
    }
    bytes += "\r\n";
}

} // namespace quorvane
