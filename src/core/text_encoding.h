// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Text as spreadsheets and instruments write it, made UTF-8: UTF-8 with or without a byte order
// mark, UTF-16 (little or big endian) with one, and otherwise Latin-1, which is what Windows
// programs of Western Europe and America write when they are not asked for Unicode.

#include <cstddef>
#include <string>
#include <string_view>
#include <variant>

namespace quorvane {

// The length of the well-formed UTF-8 character at the start of `text`, or 0.
std::size_t utf8CharacterLength(std::string_view text);

// Why bytes are no text this reader knows, in words that follow the file's name.
struct TextDecodingFailure
{
    std::string reason;
};

// `bytes` as UTF-8 without a byte order mark. Refused: a NUL outside UTF-16 (binary, or UTF-16
// without the mark that tells its byte order), and UTF-16 that is cut or holds a lone surrogate.
std::variant<std::string, TextDecodingFailure> decodedText(std::string_view bytes);

} // namespace quorvane
