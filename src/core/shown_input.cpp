// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/shown_input.h"

#include <cstdio>

namespace quorvane {

namespace {

// The length of the well-formed UTF-8 character at the start of `text`, or 0.
std::size_t utf8CharacterLength(std::string_view text)
{
    const auto byte = [&](std::size_t i) {
        return static_cast<unsigned char>(text[i]);
    };
    const unsigned char lead = byte(0);
    std::size_t length = 0;
    char32_t smallest = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        smallest = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        smallest = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        smallest = 0x10000;
    } else {
        return 0;
    }
    if (text.size() < length)
        return 0;
    char32_t codePoint = lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80)
            return 0;
        codePoint = codePoint << 6 | (byte(i) & 0x3F);
    }
    const bool surrogate = codePoint >= 0xD800 && codePoint <= 0xDFFF;
    if (codePoint < smallest || codePoint > 0x10FFFF || surrogate)
        return 0;
    return length;
}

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
