// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/measurement.h"

#include "core/number_parse.h"
#include "core/shown_input.h"
#include "core/text_encoding.h"
#include "core/whole_file.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <map>
#include <new>
#include <optional>
#include <tuple>

namespace quorvane {

namespace {

// A density column whose name left n or p open is the role its rows gave; the reading uses that
// guess unless the columns were chosen.
void noteDensityRole(MeasurementReading &reading, std::size_t column,
                     const Measurement &measurement, bool chosen)
{
    // Needs the rows to be read already. checkCarrier lets through rows of one carrier only, so an
    // empty electron list means that the column held holes.
    const MeasuredRole role
        = measurement.electrons.empty() ? MeasuredRole::Holes : MeasuredRole::Electrons;
    // Columns of a choice count from 1, because 0 there means that the role has no column.
    reading.guessed[role] = column + 1;
    if (!chosen)
        reading.used = reading.guessed;
}

// Far beyond any measurement (a row is a few dozen bytes), and a bound on what reading a
// device such as /dev/zero by mistake costs.
constexpr std::size_t LargestFileSize = 16 * 1024 * 1024;

// A sigma is the standard deviation of its density: one below a millionth of it claims what no
// Hall measurement reaches (the best are good to about 1e-4), and would give its point a weight,
// (n / sigma)^2, that leaves a fit nothing to do but chase the model's rounding, or overflows.
constexpr double SmallestRelativeSigma = 1e-6;

// What a column of a table holds.
enum class Column {
    // The first five values stand in the order of ColumnNames, and takeColumns casts a role's
    // number straight to a Column. Moving one of them, or putting another before them, would mix
    // up the roles.
    Temperature,
    Electrons,
    Holes,
    ElectronSigmas,
    HoleSigmas,
    Carriers, // n or p by the Type column or the sign
    CarrierType,
    // A plain table's rows pass over this column and the next. Only a Hall system's export stores
    // their values.
    Resistivity,
    Mobility,
    // Also stands for the columns that a choice of columns leaves out.
    ReadPast, // a quantity no fit uses
    Count
};

// HoleSigmas must stay the last of the measured columns: its value 4 plus 1 gives the 5 names
// below and the size of the array of cell texts in readRow.
constexpr std::size_t MeasuredColumns = std::size_t(Column::HoleSigmas) + 1;
constexpr std::array<std::string_view, MeasuredColumns> ColumnNames
    = {"T", "n", "p", "sigma_n", "sigma_p"};

// The names a column goes by: exact ones, and long ones matched without letter case.
struct ColumnName
{
    std::string_view name;
    Column column;
    // False for the short names, where the case carries meaning: T is a temperature, while a
    // column named t stays unknown.
    bool anyCase;
};

// Several names may lead to one column. A plain table must give the whole name, so a longer
// heading that merely begins with "carrier density" is unknown there, though a Hall system's
// export accepts it.
constexpr std::array<ColumnName, 22> KnownColumnNames = {{
    {"T", Column::Temperature, false},
    {"temp", Column::Temperature, true},
    {"temperature", Column::Temperature, true},
    {"n", Column::Electrons, false},
    {"electron density", Column::Electrons, true},
    {"electron concentration", Column::Electrons, true},
    {"p", Column::Holes, false},
    {"hole density", Column::Holes, true},
    {"hole concentration", Column::Holes, true},
    {"sigma_n", Column::ElectronSigmas, false},
    {"sigma_p", Column::HoleSigmas, false},
    {"carrier density", Column::Carriers, true},
    {"carrier concentration", Column::Carriers, true},
    {"type", Column::CarrierType, true},
    {"resistivity", Column::Resistivity, true},
    {"mobility", Column::Mobility, true},
    {"hall mobility", Column::Mobility, true},
    {"field", Column::ReadPast, true},
    {"hall coefficient", Column::ReadPast, true},
    {"zero-field resistivity", Column::ReadPast, true},
    {"current", Column::ReadPast, true},
    {"voltage", Column::ReadPast, true},
}};

// Density units and what a density in them is divided by for cm^-3 (a division by 1e6 keeps
// 1.5e21 m^-3 at exactly 1.5e15 cm^-3), compared with the blanks taken out.
constexpr std::array<std::pair<std::string_view, double>, 12> DensityUnits = {{
    {"cm^-3", 1},
    {"cm-3", 1},
    {"1/cm³", 1},
    {"1/cm^3", 1},
    {"1/cm3", 1},
    {"/cm3", 1},
    {"/cm³", 1},
    {"cm⁻³", 1},
    {"m^-3", 1e6},
    {"m-3", 1e6},
    {"1/m³", 1e6},
    {"1/m^3", 1e6},
}};

// Thickness units and their factor to cm.
constexpr std::array<std::pair<std::string_view, double>, 6> LengthUnits = {{
    {"µm", 1e-4},
    {"um", 1e-4},
    {"nm", 1e-7},
    {"mm", 0.1},
    {"cm", 1},
    {"m", 100},
}};

std::string lowered(std::string_view text)
{
    std::string lower(text);
    // The cast keeps bytes above 127, as in the UTF-8 form of µ, from reaching tolower as negative
    // numbers, for which its behaviour is undefined.
    for (char &c : lower)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}

bool sameText(std::string_view a, std::string_view b)
{
    return lowered(a) == lowered(b);
}

// Returns a view into the given text and copies nothing, so the text must outlive the result. Line
// ends are not stripped here, as Lines has already cut them off.
std::string_view trimmed(std::string_view text)
{
    const auto blank = [](char c) {
        return c == ' ' || c == '\t';
    };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return text;
}

// Takes out inner blanks as well, unlike trimmed, so that "cm ^-3" compares equal to "cm^-3".
std::string withoutBlanks(std::string_view text)
{
    std::string kept;
    for (const char c : text) {
        if (c != ' ' && c != '\t')
            kept += c;
    }
    return kept;
}

// The letter case counts here. Whether the result is a divisor or a multiplier depends on the
// table passed in: DensityUnits holds divisors and LengthUnits holds multipliers.
std::optional<double> factorOf(std::string_view unit, auto const &units)
{
    const std::string plain = withoutBlanks(unit);
    for (const auto &[name, factor] : units) {
        if (plain == name)
            return factor;
    }
    return std::nullopt;
}

enum class Separator { Comma, Semicolon, Tab, Blanks };

// A header's first tab, semicolon or comma decides, in that order: a spreadsheet's tab or
// semicolon export has commas inside its numbers.
Separator separatorOf(std::string_view header)
{
    if (header.find('\t') != std::string_view::npos)
        return Separator::Tab;
    if (header.find(';') != std::string_view::npos)
        return Separator::Semicolon;
    if (header.find(',') != std::string_view::npos)
        return Separator::Comma;
    // A header of a single column also ends here, as it has no separator to show.
    return Separator::Blanks;
}

// The fields of a line, or the message why they cannot be told apart. Between separators a
// field loses the blanks around it, may be quoted, and an empty field stays a field that a check
// then refuses; between blanks a run of blanks and tabs separates.
std::variant<std::vector<std::string>, std::string> splitFields(std::string_view line,
                                                                Separator separator)
{
    std::vector<std::string> fields;
    if (separator == Separator::Blanks) {
        std::size_t i = 0;
        while (i < line.size()) {
            while (i < line.size() && (line[i] == ' ' || line[i] == '\t'))
                ++i;
            const std::size_t start = i;
            while (i < line.size() && line[i] != ' ' && line[i] != '\t')
                ++i;
            // Blanks at the end of the line leave start at the end of the line, and without this
            // test they would add an empty last field.
            if (i > start)
                fields.emplace_back(line.substr(start, i - start));
        }
        return fields;
    }
    const char mark = separator == Separator::Tab ? '\t'
        : separator == Separator::Comma           ? ','
                                                  : ';';
    std::size_t i = 0;
    for (;;) {
        // Only spaces are skipped. A tab may be the separator itself, and skipping it would
        // swallow an empty field.
        while (i < line.size() && line[i] == ' ')
            ++i;
        std::string field;
        if (i < line.size() && line[i] == '"') {
            ++i;
            for (;;) {
                if (i >= line.size())
                    return std::string("a quoted field has no closing quote on its line");
                // Two quotes in a row stand for one quote inside the field and do not close it, so
                // "a ""b""" gives a "b". This test must come before the one for a single quote.
                if (line[i] == '"' && i + 1 < line.size() && line[i + 1] == '"') {
                    field += '"';
                    i += 2;
                } else if (line[i] == '"') {
                    ++i;
                    break;
                } else {
                    field += line[i++];
                }
            }
            // A tab after the closing quote counts as a blank unless it is the separator.
            while (i < line.size() && (line[i] == ' ' || (line[i] == '\t' && mark != '\t')))
                ++i;
            if (i < line.size() && line[i] != mark)
                return "text after the closing quote of " + quotedInput(field);
        } else {
            // For the last field find returns npos, and the minimum turns that into the length of
            // the line.
            const std::size_t end = std::min(line.find(mark, i), line.size());
            field = trimmed(line.substr(i, end - i));
            i = end;
        }
        fields.push_back(std::move(field));
        // Tested after a field is stored and before the separator is passed, so a line that ends
        // in a separator gets one more, empty field: "300," gives "300" and "".
        if (i >= line.size())
            break;
        ++i; // the separator
    }
    return fields;
}

// A number as the file writes it: a decimal point, or a decimal comma where the separator leaves
// the comma free.
double cellNumber(std::string_view text, Separator separator)
{
    // The decimal point is tried first whatever the separator is, so one file may hold numbers of
    // both forms where the comma is free.
    try {
        return parseNumber(text, '.');
    } catch (const ConversionError &) {
        const bool commaFree = separator == Separator::Tab || separator == Separator::Semicolon;
        // The second attempt needs a comma and no point. In "1,234.5" the comma could only group
        // digits, so the first error goes on to the caller.
        if (!commaFree || text.find(',') == std::string_view::npos
            || text.find('.') != std::string_view::npos)
            throw;
        return parseNumber(text, ',');
    }
}

// A header's field: the name and the unit in square brackets or parentheses after it.
struct NamedUnit
{
    std::string_view name;
    std::string_view unit;
};

NamedUnit splitUnit(std::string_view field)
{
    field = trimmed(field);
    for (const auto &[open, close] : {std::pair {'[', ']'}, std::pair {'(', ')'}}) {
        // The last opening bracket is taken, so "Density (bulk) [cm^-3]" keeps "Density (bulk)" as
        // its name.
        const std::size_t start = field.rfind(open);
        if (!field.ends_with(close) || start == std::string_view::npos)
            continue;
        // The 2 stands for the two brackets: in "n[cm^-3]", 8 characters with the bracket at 1,
        // the unit has 8 - 1 - 2 = 5 characters. Both parts are views into the field, so the
        // field's string must outlive them.
        return {trimmed(field.substr(0, start)),
                trimmed(field.substr(start + 1, field.size() - start - 2))};
    }
    return {field, {}};
}

std::optional<Column> columnNamed(std::string_view name)
{
    for (const ColumnName &known : KnownColumnNames) {
        // The name is compared whole in both cases. Only the treatment of the letter case differs.
        if (known.anyCase ? sameText(name, known.name) : name == known.name)
            return known.column;
    }
    return std::nullopt;
}

// Blank lines and comments carry nothing, wherever they stand.
bool isSkipped(std::string_view line)
{
    // The blanks go first, so an indented # still starts a comment.
    line = trimmed(line);
    return line.empty() || line.front() == '#';
}

// Walks the text line by line, numbering the lines from 1. A line ends at LF, CR LF or a CR
// alone, as an old spreadsheet of the Mac writes it.
class Lines
{
public:
    // Keeps a view of the text and hands out views into it, so the text must live as long as the
    // lines are in use.
    explicit Lines(std::string_view text)
        : m_rest(text)
    { }

    // The next line, whatever it holds.
    std::optional<std::string_view> nextAny()
    {
        // The flag is needed because an empty rest does not mean the end. Text that ends in a line
        // break gives one more, empty line before this returns nothing.
        if (m_finished)
            return std::nullopt;
        const std::size_t end = m_rest.find_first_of("\r\n");
        const std::string_view line = m_rest.substr(0, end);
        if (end == std::string_view::npos) {
            m_finished = true;
            m_rest = {};
        } else {
            // CR LF is taken off as one line end. Counted as two, it would put an empty line after
            // each row, which would end a Hall table early and shift the line numbers in messages.
            const bool crLf = m_rest.substr(end, 2) == "\r\n";
            m_rest.remove_prefix(end + (crLf ? 2 : 1));
        }
        ++m_number;
        return line;
    }

    // The next line that is neither blank nor a comment.
    std::optional<std::string_view> next()
    {
        // The lines passed over still raise the count in nextAny, so number() stays the line's
        // place in the file.
        while (const std::optional<std::string_view> line = nextAny()) {
            if (!isSkipped(*line))
                return line;
        }
        return std::nullopt;
    }

    std::size_t number() const { return m_number; }

private:
    std::string_view m_rest;
    std::size_t m_number = 0;
    bool m_finished = false;
};

// One point as a row gives it; a density that is absent is 0.
struct Point
{
    double temperature = 0;
    // In HallExportParser this first takes the cell's signed value in the file's own unit, before
    // the row's carrier is known.
    double electrons = 0;
    double holes = 0;
    double electronSigma = 0;
    double holeSigma = 0;
    double resistivity = 0;
    double mobility = 0;
};

// Gathers the points of a file into a measurement, each with the checks every format shares.
class Collector
{
public:
    explicit Collector(std::string_view fileName)
        : m_fileName(fileName)
    { }

    MeasurementError fail(std::size_t line, std::string message) const
    {
        return {m_fileName, line, std::move(message)};
    }

    // A density column read by its type or sign: every row must give the same carrier, since a
    // measurement holds each density for every row or for none.
    std::optional<MeasurementError> checkCarrier(bool electrons, std::size_t line)
    {
        // The first row fixes the carrier and its line. Later rows are only compared with it, and
        // the message can name the line they disagree with.
        if (!m_carrierLine) {
            m_electronsByType = electrons;
            m_carrierLine = line;
            return std::nullopt;
        }
        if (electrons == m_electronsByType)
            return std::nullopt;
        return fail(line,
                    std::string(electrons ? "electrons (type n)" : "holes (type p)")
                        + " where line " + std::to_string(*m_carrierLine) + " has "
                        + (electrons ? "holes" : "electrons")
                        + ": a measurement holds one kind of carrier from a carrier density "
                          "column");
    }

    // A temperature that comes twice is a typing slip in a table; a Hall system's field sweep
    // repeats its temperature on purpose.
    std::optional<MeasurementError> checkRepeat(double temperature, std::string_view text,
                                                std::size_t line)
    {
        // emplace leaves an earlier entry in place and reports whether it inserted a new one. The
        // numbers are compared, not their texts, so 300 and 300.0 count as a repeat.
        const auto [earlier, first] = m_temperatureLines.emplace(temperature, line);
        if (first)
            return std::nullopt;
        return fail(line,
                    "T = " + shownInput(text) + " K comes twice (first on line "
                        + std::to_string(earlier->second) + ")");
    }

    void add(const Point &point, bool resistivityAndMobility)
    {
        m_measurement.temperatures.push_back(point.temperature);
        for (const auto &[value, values] :
             {std::pair {point.electrons, &m_measurement.electrons},
              std::pair {point.holes, &m_measurement.holes},
              std::pair {point.electronSigma, &m_measurement.electronSigmas},
              std::pair {point.holeSigma, &m_measurement.holeSigmas}}) {
            // An absent density or sigma is 0 and is not stored. As the rows of a file fill the
            // same fields, each of these lists ends up either empty or as long as the
            // temperatures.
            if (value > 0)
                values->push_back(value);
        }
        // These two are stored even when they are 0, so that they stay in step with the
        // temperatures. A Hall table without one of the columns therefore gives zeros for it.
        if (resistivityAndMobility) {
            m_measurement.resistivities.push_back(point.resistivity);
            m_measurement.mobilities.push_back(point.mobility);
        }
    }

    Measurement &measurement() { return m_measurement; }

private:
    std::string m_fileName;
    // Empty until the first row with a typed or signed density. Only then does m_electronsByType
    // mean anything.
    std::optional<std::size_t> m_carrierLine;
    bool m_electronsByType = false;
    // Each temperature read so far and its line, for the repeats.
    std::map<double, std::size_t> m_temperatureLines;
    Measurement m_measurement;
};

// The type of a carrier density: "n" or "p" in any case, as a word's first letter ("n-type").
std::optional<bool> electronsByType(std::string_view type)
{
    type = trimmed(type);
    if (type.empty())
        return std::nullopt;
    const char first = char(std::tolower(static_cast<unsigned char>(type.front())));
    // The second character must not be a letter, so "n", "P" and "n-type" are accepted while
    // "none" is refused.
    const bool alone = type.size() == 1 || !std::isalpha(static_cast<unsigned char>(type[1]));
    if (alone && (first == 'n' || first == 'p'))
        return first == 'n';
    return std::nullopt;
}

// A row whose Type (or, in a Hall system's export, sign) names the other carrier than the role
// its carrier density column was chosen for.
std::string chosenCarrierConflict(bool electrons, bool chosenElectrons)
{
    return std::string(electrons ? "electrons (type n)" : "holes (type p)")
        + " in the carrier density column chosen as " + (chosenElectrons ? "n" : "p");
}

// Whether every field of a line is a number: a line of a table without a header.
bool allNumbers(const std::vector<std::string> &fields, Separator separator)
{
    // The test for an empty list is needed because all_of is true of no fields at all.
    return !fields.empty() && std::all_of(fields.begin(), fields.end(), [&](const auto &field) {
        try {
            // The value is dropped. What counts is whether the conversion throws.
            cellNumber(field, separator);
            return true;
        } catch (const ConversionError &) {
            return false;
        }
    });
}

// The roles a guess found no column for, by the columns it made of the header.
std::vector<std::string> missingRoles(const std::vector<std::optional<Column>> &guess)
{
    // Takes a list because the density role is met by any one of three columns, while the
    // temperature has only one.
    const auto found = [&](std::initializer_list<Column> columns) {
        return std::any_of(guess.begin(), guess.end(), [&](const std::optional<Column> &column) {
            return column && std::find(columns.begin(), columns.end(), *column) != columns.end();
        });
    };
    std::vector<std::string> missing;
    if (!found({Column::Temperature}))
        missing.emplace_back("T");
    if (!found({Column::Electrons, Column::Holes, Column::Carriers}))
        missing.emplace_back("n or p");
    return missing;
}

// A choice's column beyond a file's, or nothing.
std::optional<std::string> columnBeyond(const ColumnChoice &choice, std::size_t columnCount,
                                        std::string_view what)
{
    for (std::size_t role = 0; role < MeasuredRoleCount; ++role) {
        const std::size_t column = choice.columns[role];
        // A role that is not chosen holds 0 and so passes. Column numbers start at 1, so one equal
        // to the count is the last column and valid.
        if (column > columnCount) {
            return "column " + std::to_string(column) + ", chosen for "
                + std::string(measuredRoleName(MeasuredRole(role))) + ", is beyond the "
                + std::to_string(columnCount) + (columnCount == 1 ? " column of " : " columns of ")
                + std::string(what);
        }
    }
    return std::nullopt;
}

// Reads a plain table in one pass. The first line gives a guess of the columns, takeColumns
// settles which ones are used, and readRow checks each row against them and gathers its point. If
// the guess fails and no choice was given, only the first rows are kept and the reading comes back
// with its roles unset, so that a choice can be made from them.
class TableParser
{
public:
    TableParser(std::string_view fileName, const std::optional<ColumnChoice> &choice)
        : m_collector(fileName)
        , m_choice(choice)
    { }

    std::variant<MeasurementReading, MeasurementError> parse(std::string_view text)
    {
        Lines lines(text);
        const std::optional<std::string_view> header = lines.next();
        if (!header)
            return fail(0, "no header line (it names the columns, e.g. T[K],n[cm^-3])");
        // Kept now because number() moves on with each line that is read.
        const std::size_t headerLine = lines.number();
        // The first line decides for the whole file. The rows are split by the same separator.
        m_separator = separatorOf(*header);
        auto split = splitFields(*header, m_separator);
        if (const auto *message = std::get_if<std::string>(&split))
            return fail(headerLine, *message);
        const auto &fields = std::get<std::vector<std::string>>(split);
        m_headerless = allNumbers(fields, m_separator);
        if (m_headerless) {
            // Without names there is nothing to guess from, so such a table always needs a choice.
            // The empty entries still give the number of columns.
            m_reading.columns.assign(fields.size(), {});
            m_guess.assign(fields.size(), std::nullopt);
            m_reading.unset
                = UnsetRoles {headerLine, "the first line holds numbers, not the columns' names",
                              missingRoles(m_guess)};
        } else if (auto error = readHeader(fields, headerLine)) {
            return *error;
        }
        // A choice takes the place of the guess, so whatever the guess lacked no longer matters.
        if (m_choice)
            m_reading.unset.reset();
        // This line is data, so it leads the preview. With a choice it goes through readRow below,
        // which puts it into the preview itself.
        if (m_headerless && m_reading.unset) {
            m_reading.firstRows.push_back(fields);
            m_reading.firstRowLines.push_back(headerLine);
        }
        // takeColumns must come before any row is read, since it fills the columns and divisors
        // that readRow looks up by position.
        if (!m_reading.unset) {
            if (auto error = takeColumns(headerLine))
                return *error;
            if (m_headerless) {
                if (auto error = readRow(*header, headerLine))
                    return *error;
            }
        }
        while (const std::optional<std::string_view> row = lines.next()) {
            // With the roles unset, readRow only gathers the preview, so there is no use in going
            // on once that is full.
            if (m_reading.unset && m_reading.firstRows.size() >= PreviewRowCount)
                break;
            if (auto error = readRow(*row, lines.number()))
                return *error;
        }
        // Must come before the test for missing rows: with unset roles no points are gathered, and
        // the file would be reported as having none.
        if (m_reading.unset)
            return std::move(m_reading);
        Measurement &measurement = m_collector.measurement();
        if (measurement.temperatures.empty())
            return fail(0, "no rows below the header");
        // A carrier density column the header's name left open is n or p by its rows.
        if (m_carriersColumn && m_columns[*m_carriersColumn] == Column::Carriers) {
            // Must come before the measurement is moved into the reading, because the role is told
            // from its list of electrons.
            noteDensityRole(m_reading, *m_carriersColumn, measurement, m_choice.has_value());
        }
        m_reading.measurement = std::move(measurement);
        return std::move(m_reading);
    }

private:
    MeasurementError fail(std::size_t line, std::string message) const
    {
        return m_collector.fail(line, std::move(message));
    }

    // Asks about the columns the rows are read by, while guessed() asks what the header's names
    // said. With a choice the two can differ.
    bool has(Column column) const
    {
        return std::find(m_columns.begin(), m_columns.end(), column) != m_columns.end();
    }

    bool guessed(Column column) const
    {
        // A column whose name was not recognised is an empty optional and compares unequal to any
        // Column.
        return std::find(m_guess.begin(), m_guess.end(), column) != m_guess.end();
    }

    static bool isDensity(Column column)
    {
        // These are the columns whose unit is converted to cm^-3. The sigmas belong here because
        // checkSigmas compares them directly with their densities.
        return column == Column::Electrons || column == Column::Holes
            || column == Column::ElectronSigmas || column == Column::HoleSigmas
            || column == Column::Carriers;
    }

    static std::string nameOf(Column column)
    {
        if (std::size_t(column) < MeasuredColumns)
            return std::string(ColumnNames[std::size_t(column)]);
        // Past the five named columns, the messages that use this name speak of a carrier density
        // only.
        return "carrier density";
    }

    // The header's names and units, and the guess they make; a guess that cannot tell the
    // columns apart leaves the roles unset, with its first reason.
    std::optional<MeasurementError> readHeader(const std::vector<std::string> &fields,
                                               std::size_t number)
    {
        // Holds the first reason only. The loop goes on after it, so that the reading lists all
        // columns of the header for a choice to be made from.
        std::optional<std::string> fault;
        for (const std::string &field : fields) {
            // Between blanks "T [K]" is two fields: tell so, not that a name is missing.
            if (m_separator == Separator::Blanks && field.starts_with('[')
                && field.ends_with(']')) {
                // Returned as an error and not kept as a reason, because no choice would help: "T
                // [K] n [cm^-3]" counts four columns where the rows have two fields.
                return fail(number,
                            "the unit " + quotedInput(field)
                                + " stands apart from its column's name; write it right after "
                                  "the name (T[K]), or separate the columns by commas");
            }
            const auto [name, unit] = splitUnit(field);
            m_reading.columns.push_back({std::string(name), std::string(unit)});
            const std::optional<Column> column = name.empty() ? std::nullopt : columnNamed(name);
            if (!fault && name.empty())
                fault = "a column of the header has no name";
            if (!fault && !name.empty() && !column) {
                fault = "unknown column " + quotedInput(name)
                    + " (the columns are T, n, p, sigma_n and sigma_p)";
            }
            // guessed() is asked before this column joins m_guess, or each column would find
            // itself. Columns whose cells are not read may come twice.
            if (!fault && column && *column != Column::ReadPast && *column != Column::Resistivity
                && *column != Column::Mobility && guessed(*column))
                fault = "the column " + quotedInput(name) + " comes twice";
            // The first column of a name is kept as the guess. m_guess does not hold the current
            // column yet, so its size plus 1 is that column's number counted from 1.
            if (column && std::size_t(*column) < MeasuredColumns && !guessed(*column))
                m_reading.guessed.columns[std::size_t(*column)] = m_guess.size() + 1;
            m_guess.push_back(column);
        }
        // The header is judged as a whole only if no single column already gave a reason, so the
        // more exact message wins.
        if (!fault)
            fault = guessFault();
        if (fault)
            m_reading.unset = UnsetRoles {number, std::move(*fault), missingRoles(m_guess)};
        // A failed guess is not an error here. It travels in the reading as unset roles, which a
        // choice can settle.
        return std::nullopt;
    }

    // What the guessed columns lack as a whole, or nothing.
    std::optional<std::string> guessFault() const
    {
        if (!guessed(Column::Temperature))
            return "the header has no T column";
        // The rows of a carrier density become electrons or holes themselves and would collide
        // with the separate column.
        if (guessed(Column::Carriers) && (guessed(Column::Electrons) || guessed(Column::Holes)))
            return "a carrier density column stands beside an n or p column";
        if (guessed(Column::CarrierType) && !guessed(Column::Carriers))
            return "a Type column without a carrier density column";
        if (!guessed(Column::Electrons) && !guessed(Column::Holes) && !guessed(Column::Carriers))
            return "the header has neither an n nor a p column";
        // checkSigmas weighs each sigma against its own density, so a sigma alone would have
        // nothing to be compared with.
        if (guessed(Column::ElectronSigmas) && !guessed(Column::Electrons))
            return "sigma_n is given without an n column";
        if (guessed(Column::HoleSigmas) && !guessed(Column::Holes))
            return "sigma_p is given without a p column";
        return std::nullopt;
    }

    // The columns the rows are read by: the choice's, else the guess; each with its unit.
    std::optional<MeasurementError> takeColumns(std::size_t number)
    {
        const std::size_t count = m_reading.columns.size();
        if (m_choice) {
            if (auto beyond = columnBeyond(*m_choice, count, "the file")) {
                MeasurementError error = fail(number, *beyond);
                // Tells the caller that the chosen columns are to blame and not the content of the
                // file.
                error.ofTheChoice = true;
                return error;
            }
            // Starting from ReadPast makes the rows pass over the columns that were not chosen,
            // even those whose names the header guess knew.
            m_columns.assign(count, Column::ReadPast);
            for (std::size_t role = 0; role < MeasuredRoleCount; ++role) {
                const std::size_t column = m_choice->columns[role];
                if (column == 0)
                    continue;
                const bool density = MeasuredRole(role) == MeasuredRole::Electrons
                    || MeasuredRole(role) == MeasuredRole::Holes;
                // A chosen density that the header calls a carrier density stays one, so readRow
                // takes its magnitude and accepts a minus sign. A column read simply as n or p
                // must hold values above 0.
                if (density && m_guess[column - 1] == Column::Carriers) {
                    m_columns[column - 1] = Column::Carriers;
                    m_chosenElectrons = MeasuredRole(role) == MeasuredRole::Electrons;
                } else {
                    // The cast relies on the roles and the first five columns standing in the same
                    // order.
                    m_columns[column - 1] = Column(role);
                }
            }
            // A Type column tells the carrier of a chosen carrier density column.
            for (std::size_t i = 0; i < count; ++i) {
                // Only a column that is otherwise passed over is taken, so a Type column chosen
                // for some role keeps that role.
                if (has(Column::Carriers) && m_guess[i] == Column::CarrierType
                    && m_columns[i] == Column::ReadPast)
                    m_columns[i] = Column::CarrierType;
            }
            m_reading.used = *m_choice;
        } else {
            // Each entry holds a value here: an unknown or nameless column would have left the
            // roles unset, and this method would not have been called.
            for (const std::optional<Column> &column : m_guess)
                m_columns.push_back(*column);
            m_reading.used = m_reading.guessed;
        }
        for (std::size_t i = 0; i < count; ++i) {
            // Taken from the guess even when a choice uses another density. parse compares it with
            // m_columns before relying on it.
            if (m_guess[i] == Column::Carriers)
                m_carriersColumn = i;
        }
        for (std::size_t i = 0; i < count; ++i) {
            const Column column = m_columns[i];
            const std::string &unit = m_reading.columns[i].unit;
            double divisor = 1;
            // A missing unit is taken as K. The units of columns that are passed over are not
            // looked at, so they may be anything.
            if (column == Column::Temperature && !unit.empty() && unit != "K") {
                return fail(number,
                            "the unit " + quotedInput(unit)
                                + " of the T column is not K; give the temperatures in K");
            }
            if (isDensity(column) && !unit.empty()) {
                const std::optional<double> known = factorOf(unit, DensityUnits);
                if (!known) {
                    return fail(number,
                                "the unit " + quotedInput(unit) + " of the " + nameOf(column)
                                    + " column is not a density (cm^-3, cm-3, 1/cm³, /cm3, "
                                      "m^-3 or 1/m³)");
                }
                divisor = *known;
            }
            // One entry is added for each column, the unread ones included, so that a field and
            // its divisor share an index.
            m_divisors.push_back(divisor);
        }
        return std::nullopt;
    }

    std::optional<MeasurementError> readRow(std::string_view line, std::size_t number)
    {
        auto split = splitFields(line, m_separator);
        if (const auto *message = std::get_if<std::string>(&split))
            return fail(number, *message);
        const auto &fields = std::get<std::vector<std::string>>(split);
        // Kept before the checks, as the preview shows the cells as the file has them. When the
        // roles are unset, this is all the row is read for.
        if (m_reading.firstRows.size() < PreviewRowCount) {
            m_reading.firstRows.push_back(fields);
            m_reading.firstRowLines.push_back(number);
        }
        if (m_reading.unset)
            return std::nullopt;
        // Must come before the loop, which looks up the column and divisor of each field by its
        // position.
        if (fields.size() != m_columns.size()) {
            return fail(
                number,
                std::to_string(fields.size()) + (fields.size() == 1 ? " field" : " fields")
                    + (m_headerless ? " where the first row has " : " where the header has ")
                    + std::to_string(m_columns.size()));
        }
        Point point;
        // The cells as written, for the messages of checkSigmas. They are views into the fields of
        // this row, so they must not be kept beyond the call.
        std::array<std::string_view, MeasuredColumns> texts {};
        // The Type column may stand on either side of the density, so both are only noted in the
        // loop and joined after it.
        std::optional<bool> typed;
        double carriers = 0;
        for (std::size_t i = 0; i < fields.size(); ++i) {
            const Column column = m_columns[i];
            // These cells are not converted, so they may be empty or hold plain text.
            if (column == Column::ReadPast || column == Column::Resistivity
                || column == Column::Mobility)
                continue;
            const std::string name = nameOf(column);
            if (column == Column::CarrierType) {
                typed = electronsByType(fields[i]);
                if (!typed) {
                    return fail(number,
                                "the type " + quotedInput(fields[i]) + " is neither n nor p");
                }
                continue;
            }
            if (fields[i].empty())
                return fail(number, "the " + name + " field is empty");
            double value = 0;
            try {
                // A cell of 1.5e21 in a column in m^-3 becomes 1.5e21 / 1e6 = 1.5e15.
                value = cellNumber(fields[i], m_separator) / m_divisors[i];
            } catch (const ConversionError &) {
                return fail(number,
                            quotedInput(fields[i]) + " in the " + name
                                + " column is not a finite number");
            }
            if (column == Column::Carriers) {
                // The sign tells the carrier where no Type column does; 0 is no density.
                if (value == 0)
                    return fail(number, "the carrier density must not be 0");
                carriers = value;
                const bool electrons = m_chosenElectrons ? *m_chosenElectrons : value < 0;
                // The text is filed under the carrier for the messages of checkSigmas. The header
                // guess allows no sigma beside a carrier density, so the two meet only under a
                // choice, which has settled the carrier.
                texts[std::size_t(electrons ? Column::Electrons : Column::Holes)] = fields[i];
                continue;
            }
            // An underflow to 0 lands here too: no measured quantity can be that small.
            if (!(value > 0)) {
                return fail(number,
                            name + " must be above 0 "
                                + (column == Column::Temperature ? "K" : "cm^-3") + ", not "
                                + shownInput(fields[i]));
            }
            texts[std::size_t(column)] = fields[i];
            switch (column) {
            case Column::Temperature:
                // Only temperatures are tested for repeats. Two rows may well have the same
                // density.
                if (auto error = m_collector.checkRepeat(value, fields[i], number))
                    return error;
                point.temperature = value;
                break;
            case Column::Electrons:
                point.electrons = value;
                break;
            case Column::Holes:
                point.holes = value;
                break;
            case Column::ElectronSigmas:
                point.electronSigma = value;
                break;
            default:
                // The holes' sigma is the only column left here, because the others were handled
                // by a case or by a continue above.
                point.holeSigma = value;
                break;
            }
        }
        if (has(Column::Carriers)) {
            // The Type wins over the sign: -2e15 alone is read as electrons, but with Type p it is
            // 2e15 holes.
            bool electrons = typed ? *typed : carriers < 0;
            if (m_chosenElectrons) {
                // Chosen, the column is the role's by magnitude; a Type column must agree.
                if (typed && *typed != *m_chosenElectrons)
                    return fail(number, chosenCarrierConflict(*typed, *m_chosenElectrons));
                electrons = *m_chosenElectrons;
            }
            if (auto error = m_collector.checkCarrier(electrons, number))
                return error;
            (electrons ? point.electrons : point.holes) = std::abs(carriers);
        }
        // Has to wait until a carrier density has been placed in the point, as the sigmas are
        // compared with the densities there.
        if (auto error = checkSigmas(point, texts, number))
            return error;
        // False because this parser passes over the resistivity and mobility, so their lists stay
        // empty and are not filled with zeros.
        m_collector.add(point, false);
        return std::nullopt;
    }

    // Each sigma of a row against its density.
    std::optional<MeasurementError>
    checkSigmas(const Point &point, const std::array<std::string_view, MeasuredColumns> &texts,
                std::size_t number) const
    {
        for (const auto &[sigma, density, sigmaValue, densityValue] :
             {std::tuple {Column::ElectronSigmas, Column::Electrons, point.electronSigma,
                          point.electrons},
              std::tuple {Column::HoleSigmas, Column::Holes, point.holeSigma, point.holes}}) {
            // A sigma column that is not there leaves 0, which would fail the comparison, so its
            // presence is asked first. For a density of 1e15 the limit is 1e15 * 1e-6 = 1e9: a
            // sigma of 5e8 is refused.
            if (!has(sigma) || sigmaValue >= densityValue * SmallestRelativeSigma)
                continue;
            const std::size_t s = std::size_t(sigma);
            const std::size_t d = std::size_t(density);
            return fail(number,
                        std::string(ColumnNames[s]) + " = " + shownInput(texts[s])
                            + " cm^-3 is below a millionth of " + std::string(ColumnNames[d])
                            + " = " + shownInput(texts[d])
                            + " cm^-3: no measurement is that exact");
        }
        return std::nullopt;
    }

    Collector m_collector;
    std::optional<ColumnChoice> m_choice;
    MeasurementReading m_reading;
    std::vector<std::optional<Column>> m_guess; // by the header's names
    std::vector<Column> m_columns; // as the rows are read
    std::vector<double> m_divisors; // to K and cm^-3, by column
    std::optional<std::size_t> m_carriersColumn; // a guessed carrier density column, from 0
    std::optional<bool> m_chosenElectrons; // a chosen carrier density column's role
    Separator m_separator = Separator::Blanks;
    bool m_headerless = false;
};

// The text export of a Hall measurement system: its header's sample, then every Hall table of
// its steps, in the file's order.
class HallExportParser
{
public:
    HallExportParser(std::string_view fileName, const std::optional<ColumnChoice> &choice)
        : m_collector(fileName)
        , m_choice(choice)
    { }

    static bool recognises(std::string_view text)
    {
        // Uses its own walk over the text, so parse starts again from the first line. Blank lines
        // and comments before the heading do not matter.
        Lines lines(text);
        const std::optional<std::string_view> first = lines.next();
        return first && sameText(trimmed(*first), "[Sample parameters]");
    }

    std::variant<MeasurementReading, MeasurementError> parse(std::string_view text)
    {
        Lines lines(text);
        std::optional<std::string_view> line = lines.next();
        // Before the measurements the lines are settings of the header, and after that heading
        // only Hall tables are looked for. The same words further down are therefore not taken as
        // settings.
        bool inMeasurements = false;
        while (line) {
            const std::string_view content = trimmed(*line);
            if (sameText(content, "[Measurements]")) {
                inMeasurements = true;
            } else if (!inMeasurements) {
                if (auto error = readSetting(content, lines.number()))
                    return *error;
            } else if (isHallHeader(*line)) {
                auto end = readHallTable(*line, lines);
                if (auto *error = std::get_if<MeasurementError>(&end))
                    return *error;
                // The line that ended the table has been read but not yet looked at. Going on
                // without fetching another lets it count as the heading of the next table.
                line = std::get<std::optional<std::string_view>>(end);
                continue;
            }
            line = lines.next();
        }
        Measurement &measurement = m_collector.measurement();
        // Asked before the rows are, so that a file without any Hall table is not reported as one
        // whose rows are unusable.
        if (m_hallTables == 0) {
            return m_collector.fail(0,
                                    "no Hall table: none of its steps has a table with a Carrier "
                                    "Density column (IV curves and zero-field tables are not Hall "
                                    "data)");
        }
        if (measurement.temperatures.empty()) {
            return m_collector.fail(0,
                                    "no usable rows: every row of its Hall tables holds ERROR ("
                                        + std::to_string(measurement.rowsWithErrors) + ")");
        }
        // The carrier density is n or p by its rows, seen when it gave the points.
        if (m_densityColumn && (!m_choice || m_chosenDensity == m_densityHeader)) {
            // Under a choice this holds only when the chosen density is the carrier density of the
            // first table. Otherwise the rows tell nothing about that column. It reads the
            // measurement, so it comes before the move below.
            noteDensityRole(m_reading, *m_densityColumn, measurement, m_choice.has_value());
        }
        m_reading.measurement = std::move(measurement);
        return std::move(m_reading);
    }

private:
    // "Key = value" or "Key: value" of the header; the keys a measurement keeps.
    std::optional<MeasurementError> readSetting(std::string_view line, std::size_t number)
    {
        // The first of the two marks splits the line, so "Sample ID: A=3" gives the value A=3.
        const std::size_t mark = line.find_first_of(":=");
        if (mark == std::string_view::npos)
            return std::nullopt;
        const std::string key = lowered(trimmed(line.substr(0, mark)));
        const std::string_view value = trimmed(line.substr(mark + 1));
        Measurement &measurement = m_collector.measurement();
        if (key == "sample name" || key == "sample id") {
            // If the header gives both a name and an ID, the later line wins.
            measurement.sampleName = value;
            return std::nullopt;
        }
        // Other keys leave before the conversion, so their values may be any text.
        if (key != "hall factor" && key != "thickness")
            return std::nullopt;
        const auto [number_text, unit] = splitUnit(value);
        double parsed = 0;
        try {
            // The tab is named here only because it leaves the comma free, so a decimal comma is
            // accepted in a setting.
            parsed = cellNumber(number_text, Separator::Tab);
        } catch (const ConversionError &) {
            return m_collector.fail(
                number, "the " + key + " " + quotedInput(value) + " is not a finite number");
        }
        if (key == "hall factor") {
            if (!(parsed > 0))
                return m_collector.fail(number, "the hall factor must be above 0");
            measurement.hallFactor = parsed;
            return std::nullopt;
        }
        // Without a unit the thickness is taken in micrometres: 0.5 gives 0.5 * 1e-4 = 5e-5 cm.
        const std::optional<double> factor
            = unit.empty() ? std::optional<double>(1e-4) : factorOf(unit, LengthUnits);
        if (!factor) {
            return m_collector.fail(number,
                                    "the unit " + quotedInput(unit)
                                        + " of the thickness is not a length (µm, nm, mm, cm, m)");
        }
        if (!(parsed > 0))
            return m_collector.fail(number, "the thickness must be above 0");
        measurement.thickness = parsed * *factor;
        return std::nullopt;
    }

    static std::vector<std::string> tabFields(std::string_view line)
    {
        auto split = splitFields(line, Separator::Tab);
        if (auto *fields = std::get_if<std::vector<std::string>>(&split))
            return std::move(*fields);
        // A line whose quotes do not match gives no fields, so it cannot pass as the header of a
        // Hall table.
        return {};
    }

    static bool startsWithText(std::string_view text, std::string_view start)
    {
        // substr stops at the end of a shorter text, which then compares unequal.
        return sameText(text.substr(0, start.size()), start);
    }

    static bool isHallHeader(std::string_view line)
    {
        for (const std::string &field : tabFields(line)) {
            // Only the beginning of the name is compared, so a heading with more words after
            // "Carrier Density" still marks a Hall table.
            if (startsWithText(splitUnit(field).name, "carrier density"))
                return true;
        }
        return false;
    }

    // Reads the table whose header is `header` up to its end (a blank line or a line that is no
    // row); returns the line after it.
    std::variant<std::optional<std::string_view>, MeasurementError>
    readHallTable(std::string_view header, Lines &lines)
    {
        // Counted even if no row turns out usable, since parse tells the two failures apart by
        // this number.
        ++m_hallTables;
        const std::size_t headerLine = lines.number();
        const std::vector<std::string> names = tabFields(header);
        // A choice gives column numbers of the first table only. takeFirstTable turns them into
        // header texts, which the search below then looks for in each table.
        if (m_hallTables == 1) {
            if (auto error = takeFirstTable(names, headerLine))
                return *error;
        }
        // Found anew for each table, because the columns of a later table may stand in another
        // order.
        std::optional<std::size_t> temperature, density, type, resistivity, mobility;
        double densityDivisor = 1;
        for (std::size_t i = 0; i < names.size(); ++i) {
            const auto [name, unit] = splitUnit(names[i]);
            // The whole header text is compared, its unit included, so a later table with the same
            // name in another unit does not have the chosen column.
            const bool chosenT = m_chosenTemperature && names[i] == *m_chosenTemperature;
            const bool chosenDensity = m_chosenDensity && names[i] == *m_chosenDensity;
            // Under a choice the names are not used for the temperature and the density. Only the
            // chosen headers are.
            if (chosenT || (!m_choice && sameText(name, "temperature"))) {
                if (!unit.empty() && unit != "K") {
                    return m_collector.fail(headerLine,
                                            "the unit " + quotedInput(unit)
                                                + " of the temperature is not K");
                }
                temperature = i;
            } else if (chosenDensity || (!m_choice && startsWithText(name, "carrier density"))) {
                const std::optional<double> factor
                    = unit.empty() ? std::optional<double>(1) : factorOf(unit, DensityUnits);
                if (!factor) {
                    return m_collector.fail(headerLine,
                                            "the unit " + quotedInput(unit) + " of the "
                                                + std::string(chosenDensity ? "chosen " : "")
                                                + "carrier density is not a density");
                }
                densityDivisor = *factor;
                // The search goes on after a match, so with several carrier density columns the
                // last one is used, the same one that takeFirstTable keeps.
                density = i;
            } else if (sameText(name, "type")) {
                type = i;
            } else if (sameText(name, "resistivity")) {
                resistivity = i;
            } else if (sameText(name, "hall mobility")) {
                mobility = i;
            }
        }
        for (const auto &[chosen, found, role] :
             {std::tuple {&m_chosenTemperature, temperature, "T"},
              std::tuple {&m_chosenDensity, density,
                          m_chosenElectrons.value_or(true) ? "n" : "p"}}) {
            // Without a choice both headers are empty and this never applies. With one, a later
            // table that lacks the column stops the reading, so its rows are not dropped
            // unnoticed.
            if (*chosen && !found) {
                return m_collector.fail(headerLine,
                                        "the Hall table has no column " + quotedInput(**chosen)
                                            + ", chosen as " + role + " in the first Hall table");
            }
        }
        // A chosen density that is no carrier density has no Type to tell its carrier.
        if (density && !startsWithText(splitUnit(names[*density]).name, "carrier density"))
            type.reset();
        // The density needs no such test: without a choice isHallHeader has already seen it, and
        // with one the loop above has.
        if (!temperature)
            return m_collector.fail(headerLine, "the Hall table has no Temperature column");
        Measurement &measurement = m_collector.measurement();
        for (;;) {
            // Must be nextAny, because a blank line ends the table and next would pass over it
            // into whatever follows.
            const std::optional<std::string_view> line = lines.nextAny();
            if (!line || trimmed(*line).empty())
                return lines.next();
            const std::vector<std::string> cells = tabFields(*line);
            // Looked for before the test of the first cell. Otherwise a row with ERROR as its
            // first cell would end the table instead of being counted and left out.
            const bool hasError = std::any_of(cells.begin(), cells.end(), [](const auto &cell) {
                return sameText(cell, "ERROR");
            });
            if (m_reading.firstRows.size() < PreviewRowCount) {
                m_reading.firstRows.push_back(cells);
                m_reading.firstRowLines.push_back(lines.number());
            }
            if (hasError) {
                ++measurement.rowsWithErrors;
                m_reading.leftOut.push_back({lines.number(), "a cell reads ERROR"});
                continue;
            }
            // A line that starts with no number ends the table: a step's settings, say.
            try {
                // The value is dropped. Only a conversion that throws matters, and the line then
                // goes back to parse unread.
                cellNumber(cells.empty() ? std::string() : cells.front(), Separator::Tab);
            } catch (const ConversionError &) {
                return line;
            }
            const std::size_t number = lines.number();
            // Must come before the cells are read by the positions found in the header.
            if (cells.size() != names.size()) {
                return m_collector.fail(
                    number,
                    std::to_string(cells.size()) + " fields where the Hall table's header (line "
                        + std::to_string(headerLine) + ") has " + std::to_string(names.size()));
            }
            Point point;
            // Pairs each column with the field its cell fills. A column the table does not have
            // leaves its field at 0.
            for (const auto &[column, what, target] :
                 {std::tuple {temperature, "temperature", &point.temperature},
                  std::tuple {density, "carrier density", &point.electrons},
                  std::tuple {resistivity, "resistivity", &point.resistivity},
                  std::tuple {mobility, "Hall mobility", &point.mobility}}) {
                if (!column)
                    continue;
                std::optional<double> value;
                try {
                    value = cellNumber(cells[*column], Separator::Tab);
                } catch (const ConversionError &) { }
                if (!value) {
                    return m_collector.fail(number,
                                            quotedInput(cells[*column]) + " in the " + what
                                                + " column is not a finite number");
                }
                *target = *value;
            }
            if (!(point.temperature > 0)) {
                return m_collector.fail(number,
                                        "the temperature must be above 0 K, not "
                                            + shownInput(cells[*temperature]));
            }
            // The sign survives the division and is still needed below, so the magnitude is taken
            // only when the point is filled.
            const double signedDensity = point.electrons / densityDivisor;
            if (signedDensity == 0)
                return m_collector.fail(number, "the carrier density must not be 0");
            // Without a Type column a negative density means electrons, as in a plain table.
            std::optional<bool> electrons = signedDensity < 0;
            if (type) {
                electrons = electronsByType(cells[*type]);
                if (!electrons) {
                    return m_collector.fail(
                        number, "the type " + quotedInput(cells[*type]) + " is neither n nor p");
                }
            }
            if (m_chosenElectrons) {
                // Here the sign counts as well when there is no Type: a positive density in a
                // column chosen as n is refused, whereas a plain table takes its magnitude.
                if (*electrons != *m_chosenElectrons)
                    return m_collector.fail(number,
                                            chosenCarrierConflict(*electrons, *m_chosenElectrons));
            }
            if (auto error = m_collector.checkCarrier(*electrons, number))
                return *error;
            // The other carrier must be 0 so that the collector leaves its list empty. For holes
            // this also clears the raw cell value that the electrons field held until now.
            point.electrons = *electrons ? std::abs(signedDensity) : 0;
            point.holes = *electrons ? 0 : std::abs(signedDensity);
            // The carrier is already told by the density, so only the size of the mobility is
            // kept.
            point.mobility = std::abs(point.mobility);
            m_collector.add(point, true);
        }
    }

    // The first Hall table's columns, as the reading shows them, and what the choice takes of
    // them: its names, which every later Hall table is read by.
    std::optional<MeasurementError> takeFirstTable(const std::vector<std::string> &names,
                                                   std::size_t headerLine)
    {
        for (std::size_t i = 0; i < names.size(); ++i) {
            const auto [name, unit] = splitUnit(names[i]);
            m_reading.columns.push_back({std::string(name), std::string(unit)});
            // Only the temperature is guessed by name here. Whether the density is n or p is known
            // once the rows are read, and noteDensityRole then adds it.
            if (sameText(name, "temperature"))
                m_reading.guessed[MeasuredRole::Temperature] = i + 1;
            else if (startsWithText(name, "carrier density")) {
                m_densityColumn = i;
                m_densityHeader = names[i];
            }
        }
        if (!m_choice) {
            m_reading.used = m_reading.guessed;
            return std::nullopt;
        }
        const ColumnChoice &choice = *m_choice;
        // Marks each of these errors as one of the choice, so that the caller need not blame the
        // file.
        const auto choiceFault = [&](std::string message) {
            MeasurementError error = m_collector.fail(headerLine, std::move(message));
            error.ofTheChoice = true;
            return error;
        };
        // Must come first, since the numbers are used below as positions in the names.
        if (auto beyond = columnBeyond(choice, names.size(), "the first Hall table"))
            return choiceFault(*beyond);
        if (choice[MeasuredRole::ElectronSigmas] || choice[MeasuredRole::HoleSigmas])
            return choiceFault("a Hall system's export has no sigma columns to choose");
        if (choice[MeasuredRole::Electrons] && choice[MeasuredRole::Holes]) {
            return choiceFault("a Hall table gives one carrier density: choose it as n or as p, "
                               "not both");
        }
        // Taking 1 off needs a choice that has a temperature and a density, which
        // parseColumnChoice ensures for the ones it returns. The header text is kept and not the
        // number, so that later tables may order their columns differently.
        m_chosenTemperature = names[choice[MeasuredRole::Temperature] - 1];
        m_chosenElectrons = choice[MeasuredRole::Electrons] != 0;
        m_chosenDensity
            = names[choice[*m_chosenElectrons ? MeasuredRole::Electrons : MeasuredRole::Holes] - 1];
        m_reading.used = choice;
        return std::nullopt;
    }

    Collector m_collector;
    std::optional<ColumnChoice> m_choice;
    MeasurementReading m_reading;
    std::size_t m_hallTables = 0;
    std::optional<std::size_t> m_densityColumn; // the first Hall table's carrier density, from 0
    std::optional<std::string> m_densityHeader; // and its header
    // With a choice: the headers of its columns, and the role of its density.
    std::optional<std::string> m_chosenTemperature;
    std::optional<std::string> m_chosenDensity;
    std::optional<bool> m_chosenElectrons;
};

} // namespace

std::string measurementSummary(const Measurement &measurement, std::string_view unnamed)
{
    std::string text = "Measured: ";
    if (!measurement.sampleName.empty())
        text += measurement.sampleName + ", ";
    else if (!unnamed.empty())
        text += std::string(unnamed) + ", ";
    const std::size_t rows = measurement.rowCount();
    text += std::to_string(rows) + (rows == 1 ? " temperature" : " temperatures");
    // The remark appears only when rows were left out, as in "Measured: A1, 12 temperatures (2
    // rows with ERROR left out)".
    if (const std::size_t left = measurement.rowsWithErrors) {
        text += " (" + std::to_string(left) + (left == 1 ? " row" : " rows")
            + " with ERROR left out)";
    }
    return text;
}

std::string measurementErrorText(const MeasurementError &error)
{
    std::string text = error.fileName;
    if (error.line > 0)
        text += ":" + std::to_string(error.line);
    return text + ": " + error.message;
}

std::string_view measuredRoleName(MeasuredRole role)
{
    // The role's number is the index of its name. With at, a value past the five names throws
    // instead of reading beyond the array.
    return ColumnNames.at(std::size_t(role));
}

std::variant<ColumnChoice, std::string> parseColumnChoice(std::string_view text)
{
    const std::string form = "ROLE=COLUMN,... (T, n, p, sigma_n, sigma_p; columns from 1), e.g. "
                             "T=1,n=6";
    ColumnChoice choice;
    std::array<bool, MeasuredRoleCount> named {};
    for (;;) {
        // Without a further comma this is npos, and the part is then the rest of the text.
        const std::size_t comma = text.find(',');
        const std::string_view part = trimmed(text.substr(0, comma));
        const std::size_t equals = part.find('=');
        if (equals == std::string_view::npos)
            return "the columns need " + form + ", not " + quotedInput(part);
        const std::string_view roleName = trimmed(part.substr(0, equals));
        const std::string_view columnText = trimmed(part.substr(equals + 1));
        // The letter case counts: "t=1" is an unknown role.
        const auto found = std::find(ColumnNames.begin(), ColumnNames.end(), roleName);
        if (found == ColumnNames.end()) {
            return "unknown role " + quotedInput(roleName)
                + " (T, n, p, sigma_n or sigma_p, as in T=1,n=6)";
        }
        const std::size_t role = std::size_t(found - ColumnNames.begin());
        if (named[role])
            return "the role " + std::string(roleName) + " is chosen twice";
        named[role] = true;
        std::size_t column = 0;
        // from_chars stops at the first character that does not fit, so its end must be the end of
        // the text: "6a" is refused. So is 0, which in a choice means that the role has no column.
        const auto [end, error]
            = std::from_chars(columnText.data(), columnText.data() + columnText.size(), column);
        if (columnText.empty() || error != std::errc()
            || end != columnText.data() + columnText.size() || column == 0) {
            return "the column of " + std::string(roleName) + ", " + quotedInput(columnText)
                + ", is not a whole number from 1";
        }
        // One column cannot serve two roles. Roles not chosen yet hold 0 and cannot match, as the
        // column is at least 1 here.
        for (std::size_t other = 0; other < MeasuredRoleCount; ++other) {
            if (choice.columns[other] == column) {
                return "column " + std::to_string(column) + " is chosen for both "
                    + std::string(ColumnNames[other]) + " and " + std::string(roleName);
            }
        }
        choice.columns[role] = column;
        if (comma == std::string_view::npos)
            break;
        // A comma at the end leaves an empty part for the next round, which has no equals sign and
        // is refused.
        text.remove_prefix(comma + 1);
    }
    // What the choice needs as a whole is tested only after the last part, so the roles may be
    // written in any order.
    if (!choice[MeasuredRole::Temperature])
        return std::string("the columns need a T column, as in T=1,n=6");
    if (!choice[MeasuredRole::Electrons] && !choice[MeasuredRole::Holes])
        return std::string("the columns need an n or a p column, as in T=1,n=6");
    if (choice[MeasuredRole::ElectronSigmas] && !choice[MeasuredRole::Electrons])
        return std::string("sigma_n is chosen without an n column");
    if (choice[MeasuredRole::HoleSigmas] && !choice[MeasuredRole::Holes])
        return std::string("sigma_p is chosen without a p column");
    return choice;
}

std::string columnChoiceText(const ColumnChoice &choice)
{
    std::string text;
    // Writes the roles in their fixed order and skips those without a column, so the choice read
    // from "n=6,T=1" comes out as "T=1,n=6".
    for (std::size_t role = 0; role < MeasuredRoleCount; ++role) {
        if (choice.columns[role] == 0)
            continue;
        text += (text.empty() ? "" : ",") + std::string(ColumnNames[role]) + "="
            + std::to_string(choice.columns[role]);
    }
    return text;
}

std::string unsetRolesText(const MeasurementReading &reading, std::string_view fileName)
{
    if (!reading.unset)
        return {};
    const UnsetRoles &unset = *reading.unset;
    std::string text
        = measurementErrorText({std::string(fileName), unset.line, unset.reason}) + "; ";
    // This happens when the header does have a temperature and a density but something else is
    // wrong, such as an unknown or repeated column.
    if (unset.missing.empty())
        return text + "the columns cannot be told apart";
    text += unset.missing.size() == 1 ? "the role " : "the roles ";
    for (std::size_t i = 0; i < unset.missing.size(); ++i)
        text += (i == 0 ? "" : " and ") + unset.missing[i];
    // For a header with only an n column the whole text is "data.csv:1: the header has no T
    // column; the role T is unset".
    return text + (unset.missing.size() == 1 ? " is unset" : " are unset");
}

std::variant<MeasurementReading, MeasurementError>
readMeasurementText(std::string_view bytes, std::string_view fileName,
                    const std::optional<ColumnChoice> &choice)
{
    // Decoding comes first, because the parsers compare the text with UTF-8 names and units such
    // as µm. Their views point into this decoded text, which lives until the result is returned.
    auto decoded = decodedText(bytes);
    if (const auto *failure = std::get_if<TextDecodingFailure>(&decoded))
        return MeasurementError {std::string(fileName), 0, failure->reason};
    const std::string &text = std::get<std::string>(decoded);
    // The Hall export is asked for first because the table parser takes any text and would read
    // its heading as a column name.
    if (HallExportParser::recognises(text))
        return HallExportParser(fileName, choice).parse(text);
    return TableParser(fileName, choice).parse(text);
}

namespace {

// A reading as the measurement it gave, its unset roles an error with their reason.
std::variant<Measurement, MeasurementError>
measurementOf(std::variant<MeasurementReading, MeasurementError> read, std::string_view fileName)
{
    if (auto *error = std::get_if<MeasurementError>(&read))
        return std::move(*error);
    MeasurementReading &reading = std::get<MeasurementReading>(read);
    // A caller of this form gives no choice and could not act on unset roles, so they become an
    // ordinary error at the header's line.
    if (reading.unset)
        return MeasurementError {std::string(fileName), reading.unset->line, reading.unset->reason};
    return std::move(reading.measurement);
}

} // namespace

std::variant<Measurement, MeasurementError> parseMeasurement(std::string_view bytes,
                                                             std::string_view fileName)
{
    return measurementOf(readMeasurementText(bytes, fileName), fileName);
}

std::variant<MeasurementReading, MeasurementError>
readMeasurementFileAs(const std::string &path, std::string_view fileName,
                      const std::optional<ColumnChoice> &choice)
{
    // The name serves the messages only. The file is opened by its path.
    if (fileName.empty())
        fileName = path;
    const auto failure = [&](const std::string &message) {
        return MeasurementError {std::string(fileName), 0, message};
    };
    auto read = readRegularFile(path, LargestFileSize, LongerFiles::Refused);
    if (const auto *refused = std::get_if<FileReadFailure>(&read)) {
        // The shift by 20 turns bytes into MiB: 16 * 1024 * 1024 gives 16.
        if (refused->tooLarge)
            return failure("is larger than " + std::to_string(LargestFileSize >> 20)
                           + " MiB, far too large for a measurement");
        return failure("cannot be read: " + refused->reason);
    }
    // A file within the size limit can still take far more memory as separate rows and fields.
    // Running out is reported like any other file that cannot be read.
    try {
        return readMeasurementText(std::get<FileStart>(read).bytes, fileName, choice);
    } catch (const std::bad_alloc &) {
        return failure("cannot be read: there is not enough memory to hold its rows");
    }
}

std::variant<Measurement, MeasurementError> readMeasurementFile(const std::string &path,
                                                                std::string_view fileName)
{
    // Filled in here as well, because measurementOf puts the name into its own error for unset
    // roles.
    if (fileName.empty())
        fileName = path;
    return measurementOf(readMeasurementFileAs(path, fileName, std::nullopt), fileName);
}

} // namespace quorvane
