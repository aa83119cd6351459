// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/measurement.h"

#include "core/number_parse.h"
#include "core/shown_input.h"
#include "core/whole_file.h"

#include <algorithm>
#include <array>
#include <map>
#include <new>
#include <optional>

namespace quorvane {

namespace {

// Far beyond any measurement (a row is a few dozen bytes), and a bound on what reading a
// device such as /dev/zero by mistake costs.
constexpr std::size_t LargestFileSize = 16 * 1024 * 1024;

// A sigma is the standard deviation of its density: one below a millionth of it claims what no
// Hall measurement reaches (the best are good to about 1e-4), and would give its point a weight,
// (n / sigma)^2, that leaves a fit nothing to do but chase the model's rounding, or overflows.
constexpr double SmallestRelativeSigma = 1e-6;

enum class Column { Temperature, Electrons, Holes, ElectronSigmas, HoleSigmas, Count };

constexpr std::array<std::string_view, std::size_t(Column::Count)> ColumnNames
    = {"T", "n", "p", "sigma_n", "sigma_p"};
constexpr std::array<std::string_view, std::size_t(Column::Count)> ColumnUnits
    = {"K", "cm^-3", "cm^-3", "cm^-3", "cm^-3"};

// One row's numbers and texts by column.
using RowValues = std::array<double, std::size_t(Column::Count)>;
using RowTexts = std::array<std::string_view, std::size_t(Column::Count)>;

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

// At every comma (so a field may hold blanks around it, and an empty field stays a field that a
// check then refuses), or else at every run of blanks and tabs.
std::vector<std::string_view> splitFields(std::string_view line, bool atCommas)
{
    std::vector<std::string_view> fields;
    if (atCommas) {
        for (;;) {
            const std::size_t comma = line.find(',');
            fields.push_back(trimmed(line.substr(0, comma)));
            if (comma == std::string_view::npos)
                break;
            line.remove_prefix(comma + 1);
        }
        return fields;
    }
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t'))
            ++i;
        const std::size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t')
            ++i;
        if (i > start)
            fields.push_back(line.substr(start, i - start));
    }
    return fields;
}

// Blank lines and comments carry nothing, wherever they stand.
bool isSkipped(std::string_view line)
{
    line = trimmed(line);
    return line.empty() || line.front() == '#';
}

// Walks the file line by line, numbering the lines from 1. A line ends at LF, CR LF or a CR
// alone, as an old spreadsheet of the Mac writes it.
class Lines
{
public:
    explicit Lines(std::string_view text)
        : m_rest(text)
    {
        // A spreadsheet's UTF-8 export may start with a byte order mark.
        if (m_rest.starts_with("\xEF\xBB\xBF"))
            m_rest.remove_prefix(3);
    }

    // The next line that is neither blank nor a comment.
    std::optional<std::string_view> next()
    {
        while (!m_finished) {
            const std::size_t end = m_rest.find_first_of("\r\n");
            const std::string_view line = m_rest.substr(0, end);
            if (end == std::string_view::npos) {
                m_finished = true;
                m_rest = {};
            } else {
                const bool crLf = m_rest.substr(end, 2) == "\r\n";
                m_rest.remove_prefix(end + (crLf ? 2 : 1));
            }
            ++m_number;
            if (!isSkipped(line))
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

class Parser
{
public:
    explicit Parser(std::string_view fileName)
        : m_fileName(fileName)
    { }

    std::variant<Measurement, MeasurementError> parse(std::string_view text)
    {
        if (isUtf16OrBinary(text))
            return fail(0, "is UTF-16 (or binary); save it as UTF-8 or ASCII text");
        Lines lines(text);
        const std::optional<std::string_view> header = lines.next();
        if (!header)
            return fail(0, "no header line (it names the columns, e.g. T[K],n[cm^-3])");
        if (auto error = readHeader(*header, lines.number()))
            return *error;
        while (const std::optional<std::string_view> row = lines.next()) {
            if (auto error = readRow(*row, lines.number()))
                return *error;
        }
        if (m_measurement.temperatures.empty())
            return fail(0, "no rows below the header");
        return std::move(m_measurement);
    }

private:
    MeasurementError fail(std::size_t line, std::string message) const
    {
        return {m_fileName, line, std::move(message)};
    }

    bool has(Column column) const
    {
        return std::find(m_columns.begin(), m_columns.end(), column) != m_columns.end();
    }

    std::vector<double> &valuesOf(Column column)
    {
        switch (column) {
        case Column::Temperature:
            return m_measurement.temperatures;
        case Column::Electrons:
            return m_measurement.electrons;
        case Column::Holes:
            return m_measurement.holes;
        case Column::ElectronSigmas:
            return m_measurement.electronSigmas;
        case Column::HoleSigmas:
        case Column::Count:
            break;
        }
        return m_measurement.holeSigmas;
    }

    std::optional<MeasurementError> readHeader(std::string_view line, std::size_t number)
    {
        // The header decides for the whole file, so a decimal comma in a row of a file separated
        // by blanks or tabs is shown as the number it is not.
        m_commaSeparated = line.find(',') != std::string_view::npos;
        if (!m_commaSeparated && line.find(';') != std::string_view::npos) {
            return fail(number,
                        "the header's columns are separated by semicolons; separate them by "
                        "commas, blanks or tabs");
        }
        for (std::string_view field : splitFields(line, m_commaSeparated)) {
            // Between blanks and tabs "T [K]" is two fields: tell so, not that a name is missing.
            if (!m_commaSeparated && field.starts_with('[') && field.ends_with(']')) {
                return fail(number,
                            "the unit " + quotedInput(field)
                                + " stands apart from its column's name; write it right after "
                                  "the name (T[K]), or separate the columns by commas");
            }
            // The unit is for the reader of the file: the columns' units are fixed.
            const std::size_t bracket = field.find('[');
            if (bracket != std::string_view::npos && field.ends_with(']'))
                field = trimmed(field.substr(0, bracket));
            const auto name = std::find(ColumnNames.begin(), ColumnNames.end(), field);
            if (field.empty())
                return fail(number, "a column of the header has no name");
            if (name == ColumnNames.end()) {
                return fail(number,
                            "unknown column " + quotedInput(field)
                                + " (the columns are T, n, p, sigma_n and sigma_p)");
            }
            const Column column = Column(name - ColumnNames.begin());
            if (has(column))
                return fail(number, "the column " + quotedInput(field) + " comes twice");
            m_columns.push_back(column);
        }
        if (!has(Column::Temperature))
            return fail(number, "the header has no T column");
        if (!has(Column::Electrons) && !has(Column::Holes))
            return fail(number, "the header has neither an n nor a p column");
        if (has(Column::ElectronSigmas) && !has(Column::Electrons))
            return fail(number, "sigma_n is given without an n column");
        if (has(Column::HoleSigmas) && !has(Column::Holes))
            return fail(number, "sigma_p is given without a p column");
        return std::nullopt;
    }

    std::optional<MeasurementError> readRow(std::string_view line, std::size_t number)
    {
        const std::vector<std::string_view> fields = splitFields(line, m_commaSeparated);
        if (fields.size() != m_columns.size()) {
            return fail(number,
                        std::to_string(fields.size()) + (fields.size() == 1 ? " field" : " fields")
                            + " where the header has " + std::to_string(m_columns.size()));
        }
        RowValues rowValues {};
        RowTexts rowTexts {};
        for (std::size_t i = 0; i < fields.size(); ++i) {
            const std::string_view name = ColumnNames[std::size_t(m_columns[i])];
            const std::string_view unit = ColumnUnits[std::size_t(m_columns[i])];
            if (fields[i].empty())
                return fail(number, "the " + std::string(name) + " field is empty");
            double value = 0;
            try {
                value = parseNumber(fields[i], '.');
            } catch (const ConversionError &) {
                return fail(number,
                            quotedInput(fields[i]) + " in the " + std::string(name)
                                + " column is not a finite number");
            }
            // An underflow to 0 lands here too: no measured quantity can be that small.
            if (!(value > 0)) {
                return fail(number,
                            std::string(name) + " must be above 0 " + std::string(unit) + ", not "
                                + shownInput(fields[i]));
            }
            if (m_columns[i] == Column::Temperature) {
                const auto [earlier, first] = m_temperatureLines.emplace(value, number);
                if (!first) {
                    return fail(number,
                                "T = " + shownInput(fields[i]) + " K comes twice (first on line "
                                    + std::to_string(earlier->second) + ")");
                }
            }
            valuesOf(m_columns[i]).push_back(value);
            rowValues[std::size_t(m_columns[i])] = value;
            rowTexts[std::size_t(m_columns[i])] = fields[i];
        }
        return checkSigmas(rowValues, rowTexts, number);
    }

    // Each sigma of a row against its density.
    std::optional<MeasurementError> checkSigmas(const RowValues &values, const RowTexts &texts,
                                                std::size_t number) const
    {
        for (const auto &[sigma, density] : {std::pair {Column::ElectronSigmas, Column::Electrons},
                                             std::pair {Column::HoleSigmas, Column::Holes}}) {
            const std::size_t s = std::size_t(sigma);
            const std::size_t d = std::size_t(density);
            if (!has(sigma) || values[s] >= values[d] * SmallestRelativeSigma)
                continue;
            return fail(number,
                        std::string(ColumnNames[s]) + " = " + shownInput(texts[s])
                            + " cm^-3 is below a millionth of " + std::string(ColumnNames[d])
                            + " = " + shownInput(texts[d])
                            + " cm^-3: no measurement is that exact");
        }
        return std::nullopt;
    }

    std::string m_fileName;
    std::vector<Column> m_columns;
    bool m_commaSeparated = false;
    // Each temperature read so far and its line, for the repeats.
    std::map<double, std::size_t> m_temperatureLines;
    Measurement m_measurement;
};

} // namespace

std::string measurementErrorText(const MeasurementError &error)
{
    std::string text = error.fileName;
    if (error.line > 0)
        text += ":" + std::to_string(error.line);
    return text + ": " + error.message;
}

std::variant<Measurement, MeasurementError> parseMeasurement(std::string_view text,
                                                             std::string_view fileName)
{
    return Parser(fileName).parse(text);
}

std::variant<Measurement, MeasurementError> readMeasurementFile(const std::string &path,
                                                                std::string_view fileName)
{
    if (fileName.empty())
        fileName = path;
    const auto failure = [&](const std::string &message) {
        return MeasurementError {std::string(fileName), 0, message};
    };
    auto read = readRegularFile(path, LargestFileSize, LongerFiles::Refused);
    if (const auto *refused = std::get_if<FileReadFailure>(&read)) {
        if (refused->tooLarge)
            return failure("is larger than " + std::to_string(LargestFileSize >> 20)
                           + " MiB, far too large for a measurement");
        return failure("cannot be read: " + refused->reason);
    }
    try {
        return parseMeasurement(std::get<FileStart>(read).bytes, fileName);
    } catch (const std::bad_alloc &) {
        return failure("cannot be read: there is not enough memory to hold its rows");
    }
}

} // namespace quorvane
