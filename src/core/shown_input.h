// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Input that a message quotes: a field of a file, a typed text, an argument. Whatever it holds,
// the message stays a line a user can read: a 10 MB field is shown by its start, and control
// bytes (a CR, a NUL, which would cut a message box short) and bytes that are no UTF-8 are
// shown as escapes.

#include <cstddef>
#include <string>
#include <string_view>

namespace quorvane {

// The characters of the input a message shows at most; a longer one ends in "…".
inline constexpr std::size_t LongestShownInput = 40;

// `text` for a message: its first LongestShownInput characters, "…" after them when there are
// more; a control byte as \r, \n, \t or \xNN, a byte that starts no UTF-8 character as \xNN.
std::string shownInput(std::string_view text);

// shownInput in double quotes.
std::string quotedInput(std::string_view text);

} // namespace quorvane
