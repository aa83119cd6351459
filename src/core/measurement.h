// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A measured sample: the free carrier densities of a Hall measurement against the temperature,
// read from a table that a user writes by hand or a spreadsheet exports, or from the text export
// of a Hall measurement system.
//
// Any file: UTF-8 with or without a byte order mark, UTF-16 (LE or BE) with one, else Latin-1.
// Lines end at LF, CR LF or CR.
//
// A table: one header line, then one row per temperature. The header's first separator decides
// the file's: a tab, else a semicolon, else a comma, else runs of blanks and tabs. Fields between
// tabs, semicolons or commas may be quoted ("..." with "" for a quote) and lose the blanks around
// them; between tabs or semicolons a number may have a decimal comma. Blank lines and lines whose
// first character other than a blank is '#' are skipped wherever they stand. The header names the
// columns, in any order, each name optionally followed by its unit in square brackets or
// parentheses ("T[K]", "n (1/cm³)"):
//   T, Temp, Temperature        the temperature, K (required)
//   n, Electron density         the electron density
//   p, Hole density             the hole density
//   Carrier density, Carrier concentration
//                               n or p by a Type column (n or p) or else by its sign
//   sigma_n, sigma_p            the absolute standard deviations of n and p
//   Field, Resistivity, Hall coefficient, Mobility, Hall mobility: read past
// Long names match without letter case; the one-letter names and the sigmas match exactly, since
// "N" is a doping, not a free density. Densities are in cm^-3 (also written cm-3, 1/cm³, /cm3)
// or m^-3 (1/m³), converted to cm^-3; a temperature in K. Any other name or unit is refused, so a
// misspelt sigma column or a temperature in °C cannot be silently misread. Every row has a number
// in every column (a decimal point, an optional exponent; no "inf", "nan" or hexadecimal).
// Temperatures, densities and sigmas are above 0 and finite, a sigma is at least a millionth of
// its density, and no temperature comes twice. The rows keep the file's order.
//
// A Hall system's export: a "[Sample parameters]" part ("Sample Name:", "Hall Factor =",
// "Thickness =  3.0 [µm]", ...), then "[Measurements]" with its steps. Every row of every tab-
// separated table with a "Carrier Density" column (variable-temperature and variable-field steps)
// is a point: n where its Type is n or, without a Type column, its density is negative; p
// otherwise; by magnitude. IV curves and zero-field tables are read past. A row with a cell
// reading ERROR is left out and counted. Temperatures may repeat (a field sweep has one).
//
// The columns the header's names give are the reader's guess; a column choice read instead says
// which column (from 1) holds T, n, p, sigma_n and sigma_p, the others read past whatever they
// are named. A chosen column keeps its unit (K; a density unit, converted); a chosen carrier
// density column is taken by magnitude, and its rows' Type or sign must agree with the role. In
// a Hall system's export the choice numbers the columns of its first Hall table, and every later
// Hall table gives the columns of the same names wherever they stand. A table whose first line
// holds numbers only has no header: its columns must be chosen, and that line is its first row.
// A guess that cannot tell the columns apart (no T, neither n nor p, a name it does not know, a
// column twice, no header) leaves the roles unset rather than failing: the reading says why and
// which are missing, and shows the rows as read, so that a choice can follow.

#include <array>
#include <cstddef>
#include <optional>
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
    // What a Hall system's export adds: one entry per row, or empty.
    std::vector<double> resistivities; // ohm cm
    std::vector<double> mobilities; // cm^2/(V s), by magnitude

    // From a Hall system's export's header; empty where it has none.
    std::string sampleName;
    std::optional<double> hallFactor;
    std::optional<double> thickness; // cm
    // Rows with a cell reading ERROR, left out.
    std::size_t rowsWithErrors = 0;

    std::size_t rowCount() const { return temperatures.size(); }
    // The measured densities, n and p counted each: the residuals a fit has.
    std::size_t pointCount() const { return electrons.size() + holes.size(); }
};

// The quantities a column can be read as.
enum class MeasuredRole { Temperature, Electrons, Holes, ElectronSigmas, HoleSigmas, Count };

inline constexpr std::size_t MeasuredRoleCount = std::size_t(MeasuredRole::Count);

// "T", "n", "p", "sigma_n", "sigma_p": the role's name in a choice and in messages.
std::string_view measuredRoleName(MeasuredRole role);

// Which column of a file, counted from 1, each role is read from; 0 for none.
struct ColumnChoice
{
    bool operator==(const ColumnChoice &) const = default;

    std::size_t &operator[](MeasuredRole role) { return columns[std::size_t(role)]; }
    std::size_t operator[](MeasuredRole role) const { return columns[std::size_t(role)]; }

    std::array<std::size_t, MeasuredRoleCount> columns {};
};

// The choice written as "T=1,n=6" (blanks around a part allowed; a role not named is none), or
// what is wrong with it: a part that is not ROLE=COLUMN, an unknown role, a role twice, a column
// that is not a whole number from 1, one column for two roles, no T, neither n nor p, a sigma
// without its density.
std::variant<ColumnChoice, std::string> parseColumnChoice(std::string_view text);

// "T=1,n=6": the choice as parseColumnChoice reads it.
std::string columnChoiceText(const ColumnChoice &choice);

// What a measurement holds, for the user: "Measured: sample 7, 64 temperatures (2 rows with
// ERROR left out)"; without a sample name "Measured: 40 temperatures", or with `unnamed` in its
// place where given (the file's name: "Measured: si_hall.csv, 40 temperatures").
std::string measurementSummary(const Measurement &measurement, std::string_view unnamed = {});

// Why a file was refused: its 1-based line, or 0 where the fault is the file's as a whole (it
// cannot be read, it has no rows).
struct MeasurementError
{
    std::string fileName;
    std::size_t line = 0;
    std::string message;
    // The fault is the column choice's (a column beyond the file's, a choice a Hall system's
    // export cannot give), not the file's.
    bool ofTheChoice = false;
};

// "si_hall.csv:7: n must be above 0 cm^-3, not -3e14", or "si_hall.csv: no rows below the
// header" without a line.
std::string measurementErrorText(const MeasurementError &error);

// A column of the file as its header names it; both empty where it has no header.
struct ReadColumn
{
    std::string name;
    std::string unit;
};

// A row of the file that gave no point, and why.
struct LeftOutRow
{
    std::size_t line = 0;
    std::string reason;
};

// Why a guess left the roles unset.
struct UnsetRoles
{
    std::size_t line = 0; // the header's, or 0
    std::string reason; // "unknown column "x" (...)", "the header has no T column", ...
    std::vector<std::string> missing; // "T", "n or p": roles the guess found no column for
};

// What reading a file made of it, for a preview and for the run that takes it.
struct MeasurementReading
{
    // The columns of the table, or of the first Hall table of an export, in the file's order.
    std::vector<ReadColumn> columns;
    ColumnChoice guessed; // what the names say; 0 where they say nothing
    ColumnChoice used; // the choice read: the caller's, else the guess
    // The fields of the first rows as read (at most PreviewRowCount), with their lines.
    std::vector<std::vector<std::string>> firstRows;
    std::vector<std::size_t> firstRowLines;
    std::vector<LeftOutRow> leftOut;
    // Set when the guess could not tell the columns apart; the measurement is then empty.
    std::optional<UnsetRoles> unset;
    Measurement measurement;
};

// The rows a reading shows as read.
inline constexpr std::size_t PreviewRowCount = 10;

// "m.csv:1: unknown column "x" (...); the roles T and n or p are unset": the reading's unset
// roles, naming the file.
std::string unsetRolesText(const MeasurementReading &reading, std::string_view fileName);

// The file's text, already read, with the columns `choice` gives, or the header's guess without
// one. `fileName` names it in the errors only.
std::variant<MeasurementReading, MeasurementError>
readMeasurementText(std::string_view text, std::string_view fileName,
                    const std::optional<ColumnChoice> &choice = {});

// readMeasurementText() of the file at `path`, with readMeasurementFile()'s refusals.
std::variant<MeasurementReading, MeasurementError>
readMeasurementFileAs(const std::string &path, std::string_view fileName,
                      const std::optional<ColumnChoice> &choice);

// The file's text, already read, by the header's guess; unset roles are an error with their
// reason. `fileName` names it in the errors only.
std::variant<Measurement, MeasurementError> parseMeasurement(std::string_view text,
                                                             std::string_view fileName);

// Reads the file at `path` and parses it; a file that cannot be read (not a regular file, larger
// than a measurement can sensibly be) is an error naming it with the reason. `fileName` names
// it in the errors; empty, the path does.
std::variant<Measurement, MeasurementError> readMeasurementFile(const std::string &path,
                                                                std::string_view fileName = {});

} // namespace quorvane
