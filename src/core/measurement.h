// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A measured sample: the free carrier densities of a Hall measurement against the temperature,
// read from a small text file that a user writes by hand or exports from a spreadsheet.
//
// The file: UTF-8 or ASCII text, one header line, then one row per temperature; lines end at LF,
// CR LF or CR. Fields are separated by commas when the header has a comma (blanks around a field
// dropped), or else by runs of blanks and tabs. Blank lines and lines whose first character
// other than a blank is '#' are skipped wherever they stand. The header names the columns, in any
// order, each name optionally followed by its unit in square brackets, which is not read ("T[K]";
// between commas also "n [cm^-3]"):
//   T        the temperature, K (required)
//   n, p     the electron and hole densities, cm^-3 (at least one of them)
//   sigma_n, sigma_p
//            their absolute standard deviations, cm^-3 (each only with its density's column)
// Any other name is refused, so a misspelt sigma column cannot be silently ignored. Every row
// has a number in every column, written in the C locale whatever the system's (a decimal point,
// an optional exponent; no "inf", "nan" or hexadecimal). Temperatures, densities and sigmas are
// above 0 and finite, a sigma is at least a millionth of its density, and no temperature comes
// twice. The rows keep the file's order.

#include <cstddef>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace quorvane {

// The measured points, one entry per row of the file in every vector that is not empty.
struct Measurement
{
    std::vector<double> temperatures; // K
    std::vector<double> electrons; // n, cm^-3; empty when the file has no n column
    std::vector<double> holes; // p, cm^-3; empty when the file has no p column
    std::vector<double> electronSigmas; // cm^-3; empty when the file has no sigma_n column
    std::vector<double> holeSigmas; // cm^-3; empty when the file has no sigma_p column

    std::size_t rowCount() const { return temperatures.size(); }
    // The measured densities, n and p counted each: the residuals a fit has.
    std::size_t pointCount() const { return electrons.size() + holes.size(); }
};

// Why a file was refused: its 1-based line, or 0 where the fault is the file's as a whole (it
// cannot be read, it has no rows).
struct MeasurementError
{
    std::string fileName;
    std::size_t line = 0;
    std::string message;
};

// "si_hall.csv:7: n must be above 0 cm^-3, not -3e14", or "si_hall.csv: no rows below the
// header" without a line.
std::string measurementErrorText(const MeasurementError &error);

// The file's text, already read. `fileName` names it in the errors only.
std::variant<Measurement, MeasurementError> parseMeasurement(std::string_view text,
                                                             std::string_view fileName);

// Reads the file at `path` and parses it; a file that cannot be read (not a regular file, larger
// than a measurement can sensibly be) is an error naming it with the reason. `fileName` names
// it in the errors; empty, the path does.
std::variant<Measurement, MeasurementError> readMeasurementFile(const std::string &path,
                                                                std::string_view fileName = {});

} // namespace quorvane
