// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/shown_input.h"

#include "core/text_encoding.h"

#include <cstdio>

namespace quorvane {

namespace {

// Turns arbitrary bytes into text for a message in one pass. shownInput copies printable ASCII and
// whole UTF-8 characters and passes the remaining bytes, one at a time, to appendEscaped.
// quotedInput puts that result in quotes.
void appendEscaped(unsigned char byte, std::string &shown)
{
    switch (byte) {
    case '\r':
        shown += "\\r";
        return;
    case '\n':
        shown += "\\n";
        return;
    case '\t':
        shown += "\\t";
        return;
    default:
        char escape[8];
        std::snprintf(escape, sizeof escape, "\\x%02X", unsigned(byte));
        shown += escape;
    }
}

} // namespace

std::string shownInput(std::string_view text)
{
    std::string shown;
    std::size_t characters = 0;
    for (std::size_t at = 0; at < text.size(); ++characters) {
        // Tested before the next character is read, so a text of exactly 40 ends without "…". An
        // escape counts as one character: a NUL adds the four of \x00.
        if (characters == LongestShownInput)
            return shown + "…";
        const auto byte = static_cast<unsigned char>(text[at]);
        if (byte >= 0x20 && byte < 0x7F) {
            shown += char(byte);
            ++at;
        } else if (const std::size_t length
                   = byte >= 0x80 ? utf8CharacterLength(text.substr(at)) : 0;
                   length > 0) {
            shown += text.substr(at, length);
            at += length;
        } else {
            appendEscaped(byte, shown);
            ++at;
        }
    }
    return shown;
}

std::string quotedInput(std::string_view text)
{
    return "\"" + shownInput(text) + "\"";
}

} // namespace quorvane
