// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>
#include <string_view>

// Conversions between the program's UTF-8 texts and the data file's Shift-JIS (code page 932).
namespace quorvane {

// nullopt when the text has a character that code page 932 cannot hold, or one it would fold
// onto another character's code (such as the yen sign onto the backslash), and for text that
// is not valid UTF-8.
std::optional<std::string> utf8ToShiftJis(std::string_view utf8);

// nullopt when the bytes are not valid code page 932.
std::optional<std::string> shiftJisToUtf8(std::string_view shiftJis);

} // namespace quorvane
