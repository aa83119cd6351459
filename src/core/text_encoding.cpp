// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/text_encoding.h"

namespace quorvane {

// The length of the well-formed UTF-8 character at the start of `text`, or 0.
std::size_t utf8CharacterLength(std::string_view text)
{
    // `text` must not be empty, since the first byte is read before any size check. The cast
    // matters where char is signed: bytes from 0x80 up would otherwise be negative and match no
    // range below.
    const auto byte = [&](std::size_t i) {
        return static_cast<unsigned char>(text[i]);
    };
    const unsigned char lead = byte(0);
    std::size_t length = 0;
    char32_t smallest = 0;
    // C0 and C1 could only begin overlong forms, and F5 upwards would exceed 0x10FFFF. ASCII bytes
    // also end in the 0 of the last branch, so callers must handle them first.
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
    // The shift leaves the lead byte's payload: 5, 4 or 3 bits for lengths 2, 3 and 4. For C3 A9
    // this gives 3, and the loop makes 3 << 6 | 0x29 = 0xE9.
    char32_t codePoint = lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80)
            return 0;
        codePoint = codePoint << 6 | (byte(i) & 0x3F);
    }
    const bool surrogate = codePoint >= 0xD800 && codePoint <= 0xDFFF;
    // The lead ranges alone still let through overlong forms such as E0 80 80, which decodes to 0,
    // below the 0x800 that three bytes need.
    if (codePoint < smallest || codePoint > 0x10FFFF || surrogate)
        return 0;
    return length;
}

namespace {

// Expects a valid code point and does not check it. U+20AC takes the three-byte branch and becomes
// E2 82 AC.
void appendUtf8(char32_t codePoint, std::string &text)
{
    if (codePoint < 0x80) {
        text += char(codePoint);
    } else if (codePoint < 0x800) {
        text += char(0xC0 | codePoint >> 6);
        text += char(0x80 | (codePoint & 0x3F));
    } else if (codePoint < 0x10000) {
        text += char(0xE0 | codePoint >> 12);
        text += char(0x80 | (codePoint >> 6 & 0x3F));
        text += char(0x80 | (codePoint & 0x3F));
    } else {
        text += char(0xF0 | codePoint >> 18);
        text += char(0x80 | (codePoint >> 12 & 0x3F));
        text += char(0x80 | (codePoint >> 6 & 0x3F));
        text += char(0x80 | (codePoint & 0x3F));
    }
}

std::variant<std::string, TextDecodingFailure> fromUtf16(std::string_view bytes, bool bigEndian)
{
    if (bytes.size() % 2 != 0)
        return TextDecodingFailure {"is UTF-16 cut in the middle of a character"};
    const auto unit = [&](std::size_t i) {
        const auto first = static_cast<unsigned char>(bytes[2 * i]);
        const auto second = static_cast<unsigned char>(bytes[2 * i + 1]);
        return char32_t(bigEndian ? first << 8 | second : second << 8 | first);
    };
    const std::size_t units = bytes.size() / 2;
    std::string text;
    text.reserve(bytes.size());
    for (std::size_t i = 0; i < units; ++i) {
        char32_t codePoint = unit(i);
        // The bound on i + 1 is tested before the next unit is read, so a high surrogate at the
        // very end falls to the branch that refuses it.
        if (codePoint >= 0xD800 && codePoint <= 0xDBFF && i + 1 < units && unit(i + 1) >= 0xDC00
            && unit(i + 1) <= 0xDFFF) {
            // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. The extra increment skips
            // the low half, which would otherwise be refused as a lone surrogate.
            codePoint = 0x10000 + ((codePoint - 0xD800) << 10) + (unit(i + 1) - 0xDC00);
            ++i;
        } else if (codePoint >= 0xD800 && codePoint <= 0xDFFF) {
            return TextDecodingFailure {"is UTF-16 with a broken character (a lone surrogate)"};
        }
        if (codePoint == 0)
            return TextDecodingFailure {"holds a NUL character, which no text has"};
        appendUtf8(codePoint, text);
    }
    return text;
}

bool isUtf8(std::string_view bytes)
{
    for (std::size_t at = 0; at < bytes.size();) {
        if (static_cast<unsigned char>(bytes[at]) < 0x80) {
            ++at;
            continue;
        }
        const std::size_t length = utf8CharacterLength(bytes.substr(at));
        if (length == 0)
            return false;
        at += length;
    }
    return true;
}

} // namespace

std::variant<std::string, TextDecodingFailure> decodedText(std::string_view bytes)
{
    // The UTF-16 marks must be tested before the NUL search, because ASCII characters in UTF-16
    // have a zero byte each.
    if (bytes.starts_with("\xFF\xFE"))
        return fromUtf16(bytes.substr(2), false);
    if (bytes.starts_with("\xFE\xFF"))
        return fromUtf16(bytes.substr(2), true);
    if (bytes.find('\0') != std::string_view::npos) {
        return TextDecodingFailure {
            "holds NUL bytes: it is binary, or UTF-16 without a byte order mark; save it as UTF-8"};
    }
    if (bytes.starts_with("\xEF\xBB\xBF"))
        bytes.remove_prefix(3);
    // UTF-8 is tried before Latin-1, because any byte sequence can be read as Latin-1 and that
    // step could never say no.
    if (isUtf8(bytes))
        return std::string(bytes);
    std::string text;
    // Each Latin-1 byte is its own code point, and those from 0x80 up grow to two bytes; the extra
    // eighth is only a first guess at that growth.
    text.reserve(bytes.size() + bytes.size() / 8);
    for (const char byte : bytes)
        appendUtf8(static_cast<unsigned char>(byte), text);
    return text;
}

} // namespace quorvane
