// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace quorvane {

// A text that should have been a number and is not. Its message names the text; the window
// shows it through the application's general error display.
class ConversionError : public std::runtime_error
{
public:
    explicit ConversionError(const std::string &text);
    const std::string &text() const { return m_text; }

private:
    std::string m_text;
};

// Parses a decimal number: optional blanks, an optional sign, digits with at most one
// decimal separator, an optional exponent (E or e, optional sign, digits), optional blanks,
// nothing else. No "inf", "nan" or hexadecimal. A value too large for a double is an error;
// one too small gives 0.
// Throws ConversionError.
double parseNumber(std::string_view text, char decimalSeparator = '.');

} // namespace quorvane
