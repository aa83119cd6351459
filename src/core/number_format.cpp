// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/number_format.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace quorvane {

namespace {

// A finite non-zero value rounded to a number of significant digits, as decimal digits
// d1 d2 ... dk (no trailing zeros kept unless asked) and the exponent e of 0.d1d2... x 10^e.
struct DecimalDigits
{
    bool negative = false;
    std::string digits;
    int exponent = 0;
};

DecimalDigits roundToSignificantDigits(double value, int precision)
{
    // to_chars rounds correctly from the binary value, so 0.5-ulp cases come out right.
    char buffer[64];
    // Scientific format counts the digits after the point, hence one less than `precision`.
    // to_chars ignores the locale, so the point searched for below is always '.'.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value,
                                      std::chars_format::scientific, precision - 1);
    const std::string_view text(buffer, result.ptr - buffer);

    DecimalDigits decimal;
    std::size_t position = 0;
    if (text[position] == '-') {
        decimal.negative = true;
        ++position;
    }
    const std::size_t exponentMark = text.find('e');
    for (std::size_t i = position; i < exponentMark; ++i) {
        if (text[i] != '.')
            decimal.digits.push_back(text[i]);
    }
    // The added 1 moves from d.ddd to 0.ddd form: 250 at three digits is written "2.50e+02",
    // giving digits "250" and exponent 3. atoi needs a terminated string, which a view into the
    // buffer is not.
    decimal.exponent = std::atoi(std::string(text.substr(exponentMark + 1)).c_str()) + 1;
    return decimal;
}

void dropTrailingZeros(std::string &digits)
{
    // One digit always stays, because callers read digits[0].
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();
}

std::string nonFiniteText(double value)
{
    // NaN is tested first, since `value < 0` is false for it and would yield "INF".
    if (std::isnan(value))
        return "NAN";
    return value < 0 ? "-INF" : "INF";
}

} // namespace

std::string formatGeneral(double value, int precision, char decimalSeparator)
{
    if (!std::isfinite(value))
        return nonFiniteText(value);
    // This also catches -0.0, which would otherwise keep its minus sign.
    if (value == 0.0)
        return "0";

    // Rounding comes before the choice of notation because a carry can raise the exponent:
    // 99999.96 at six digits becomes 100000, with e = 6 instead of 5.
    DecimalDigits decimal = roundToSignificantDigits(value, precision);
    dropTrailingZeros(decimal.digits);
    const int e = decimal.exponent;
    const std::string &digits = decimal.digits;

    std::string text = decimal.negative ? "-" : "";
    // e belongs to the 0.ddd form, one above the usual exponent. So 0.0001 (e = -3) is still plain
    // and 0.00001 becomes 1E-5; at precision 10, 1E9 is written out and 1E10 is not.
    if (e >= -3 && e <= precision) {
        if (e <= 0) {
            text += '0';
            text += decimalSeparator;
            // 0.067 has digits "67" and e = -1, so one zero goes between the separator and the
            // digits.
            text.append(static_cast<std::size_t>(-e), '0');
            text += digits;
        } else if (static_cast<int>(digits.size()) <= e) {
            text += digits;
            // Puts back the integer zeros that were dropped: 300 arrives as "3" with e = 3 and
            // gains two.
            text.append(static_cast<std::size_t>(e) - digits.size(), '0');
        } else {
            // The separator falls inside the digits: "7735" with e = 2 gives 77.35.
            text += digits.substr(0, static_cast<std::size_t>(e));
            text += decimalSeparator;
            text += digits.substr(static_cast<std::size_t>(e));
        }
        return text;
    }

    text += digits[0];
    if (digits.size() > 1) {
        text += decimalSeparator;
        text += digits.substr(1);
    }
    text += 'E';
    text += std::to_string(e - 1); // to_string writes the minus sign and no plus sign
    return text;
}

std::string formatScientific(double value, char decimalSeparator)
{
    if (!std::isfinite(value))
        return nonFiniteText(value);
    constexpr int Precision = 10;
    if (value == 0.0)
        return std::string("0") + decimalSeparator + "000000000E+0";

    // Trailing zeros are kept here, so there are always ten digits and the text has nine decimals.
    const DecimalDigits decimal = roundToSignificantDigits(value, Precision);
    const int exponent = decimal.exponent - 1;
    std::string text = decimal.negative ? "-" : "";
    text += decimal.digits[0];
    text += decimalSeparator;
    text += decimal.digits.substr(1);
    // The sign is written by hand for both directions, so to_string gets the magnitude only and
    // adds no leading zeros: E+5, E-7.
    text += exponent < 0 ? "E-" : "E+";
    text += std::to_string(std::abs(exponent));
    return text;
}

std::string formatFixed(double value, char decimalSeparator)
{
    if (!std::isfinite(value))
        return nonFiniteText(value);
    constexpr int Decimals = 9;
    constexpr int Precision = 10;
    constexpr double FixedLimit = 1e10;
    if (std::fabs(value) >= FixedLimit)
        return formatGeneral(value, Precision, decimalSeparator);

    // Below 10 in magnitude nine decimals never exceed ten significant digits; from 10 up
    // the value is first rounded to ten significant digits and padded with zeros.
    std::string digits;
    // Both branches below leave `digits` without a separator, and this count says where to insert
    // it.
    int integerDigits = 0;
    bool negative = false;
    if (std::fabs(value) >= 10) {
        const DecimalDigits decimal = roundToSignificantDigits(value, Precision);
        // The earlier limit test saw the unrounded value: 9999999999.99 passes it but rounds to an
        // eleven-digit integer part.
        if (decimal.exponent > Precision) // rounded up to 1e10
            return formatGeneral(value, Precision, decimalSeparator);
        negative = decimal.negative;
        digits = decimal.digits;
        integerDigits = decimal.exponent;
        // 1234.5 has ten digits, "1234500000", with four before the point; three more zeros make
        // the thirteen that nine decimals need. The count cannot go negative, as at least two
        // integer digits are present here.
        digits.append(static_cast<std::size_t>(integerDigits + Decimals) - digits.size(), '0');
    } else {
        char buffer[64];
        const auto result = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value),
                                          std::chars_format::fixed, Decimals);
        const std::string_view text(buffer, result.ptr - buffer);
        const std::size_t point = text.find('.');
        // Read from the rounded text and not assumed to be 1, because 9.9999999999 carries to
        // "10.000000000".
        integerDigits = static_cast<int>(point);
        digits = std::string(text.substr(0, point)) + std::string(text.substr(point + 1));
        // A value that rounds to zero is written without a sign.
        negative = value < 0 && digits.find_first_not_of('0') != std::string::npos;
    }

    std::string text = negative ? "-" : "";
    text += digits.substr(0, static_cast<std::size_t>(integerDigits));
    text += decimalSeparator;
    text += digits.substr(static_cast<std::size_t>(integerDigits));
    return text;
}

std::string formatSettingValue(double value, char decimalSeparator)
{
    // A decimal of up to 15 significant digits survives the trip through a double, so 0.067 comes
    // back as 0.067 without binary noise such as a trailing ...01.
    constexpr int SettingValuePrecision = 15;
    return formatGeneral(value, SettingValuePrecision, decimalSeparator);
}

} // namespace quorvane
