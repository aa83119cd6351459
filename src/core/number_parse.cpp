// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/number_parse.h"

#include "core/shown_input.h"

#include <cerrno>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <locale.h>

namespace quorvane {

ConversionError::ConversionError(const std::string &text)
    : std::runtime_error("'" + shownInput(text) + "' is not a valid floating point value")
    , m_text(text)
{ }

namespace {

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The grammar check; on success `normalized` holds the number with '.' as the separator and
// without blanks, ready for the C library's conversion.
bool normalizeNumber(std::string_view text, char decimalSeparator, std::string &normalized)
{
    std::size_t i = 0;
    const std::size_t size = text.size();
    while (i < size && text[i] == ' ')
        ++i;
    if (i < size && (text[i] == '+' || text[i] == '-'))
        normalized += text[i++];

    int mantissaDigits = 0;
    bool separatorSeen = false;
    for (; i < size; ++i) {
        const char c = text[i];
        if (isDigit(c)) {
            normalized += c;
            ++mantissaDigits;
        } else if (c == decimalSeparator && !separatorSeen) {
            normalized += '.';
            separatorSeen = true;
        } else {
            break;
        }
    }
    if (mantissaDigits == 0)
        return false;

    if (i < size && (text[i] == 'E' || text[i] == 'e')) {
        normalized += 'e';
        ++i;
        if (i < size && (text[i] == '+' || text[i] == '-'))
            normalized += text[i++];
        int exponentDigits = 0;
        while (i < size && isDigit(text[i])) {
            normalized += text[i++];
            ++exponentDigits;
        }
        if (exponentDigits == 0)
            return false;
    }

    while (i < size && text[i] == ' ')
        ++i;
    return i == size;
}

locale_t cLocale()
{
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    return locale;
}

} // namespace

double parseNumber(std::string_view text, char decimalSeparator)
{
    std::string normalized;
    normalized.reserve(text.size());
    if (!normalizeNumber(text, decimalSeparator, normalized))
        throw ConversionError(std::string(text));

    // strtod_l in the C locale: the grammar is already ours, only the exact rounding is
    // borrowed. Underflow gives 0 (or a subnormal), which the checks then treat as a value.
    const double value = strtod_l(normalized.c_str(), nullptr, cLocale());
    if (!std::isfinite(value))
        throw ConversionError(std::string(text));
    return value;
}

} // namespace quorvane
