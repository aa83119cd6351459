// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

// The number texts the program writes. Every function takes the decimal separator of the
// system locale, so writing and reading agree.
namespace quorvane {

// Rounded to `precision` significant digits, trailing zeros dropped; plain notation for
// decimal exponents -3..precision, else d.dddE-5 style (no plus sign, no leading zeros).
std::string formatGeneral(double value, int precision, char decimalSeparator = '.');

// 10 significant digits, always d.dddddddddE+x: 9.960367183E+15, 0.000000000E+0.
std::string formatScientific(double value, char decimalSeparator = '.');

// 9 decimals, at most 10 significant digits: 0.918722496. From 1e10 on, formatGeneral(10).
std::string formatFixed(double value, char decimalSeparator = '.');

// The rule for a setting's value the program fills in itself (a preset's constant, a catalogue
// level's energy, the default example's density): general with 15 digits (0.067, 10000000000,
// 1E16).
std::string formatSettingValue(double value, char decimalSeparator = '.');

} // namespace quorvane
