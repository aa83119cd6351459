// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/data_file_codec.h"

#include "core/shift_jis.h"
#include "core/shown_input.h"
#include "core/whole_file.h"

#include <algorithm>
#include <cstdio>
#include <new>
#include <optional>
#include <string_view>

namespace quorvane {

namespace {

constexpr std::string_view titleLine = "-------Calculation Data-------";
constexpr std::string_view donorMarker = "------------Donor------------";
constexpr std::string_view acceptorMarker = "----------Acceptor----------";
constexpr std::string_view endMarker = "-----------Data end-----------";
// The model-option lines stand after the end marker, where a reader of the designed format
// never looks, and before the carrier line, whose key ends them.
constexpr std::string_view optionSeparator = ": ";
constexpr std::string_view carrierKey = "Majority Carrier";
constexpr std::string_view columnHeader
    = "T[K]      n[cm^-3]         p[cm^-3]          Ef[eV]        Eg[eV]";

// Prefix text as the writer puts it, and its length in Shift-JIS bytes as the reader strips
// it (the Greek letters are two bytes each, in UTF-8 as in Shift-JIS).
struct Prefix
{
    std::string_view text;
    std::size_t shiftJisBytes;
};

struct SettingLine
{
    Prefix prefix;
    std::string DataFileSettings::*field;
};

constexpr SettingLine settingLines[] = {
    {{"Material: ", 10}, &DataFileSettings::material},
    {{"Start Temperature[K]: ", 22}, &DataFileSettings::startT},
    {{"End Temperature[K]: ", 20}, &DataFileSettings::endT},
    {{"Step Temperature[K]: ", 21}, &DataFileSettings::stepT},
    {{"Eg(0)[eV]: ", 11}, &DataFileSettings::eg0},
    {{"α*1e-4: ", 9}, &DataFileSettings::alphaE4},
    {{"β: ", 4}, &DataFileSettings::beta},
    {{"Mc: ", 4}, &DataFileSettings::mc},
    {{"Effective mass mde/m0: ", 23}, &DataFileSettings::mdeRatio},
    {{"Effective mass mdh/m0: ", 23}, &DataFileSettings::mdhRatio},
};

struct ImpurityPrefixes
{
    const char *kindName;
    Prefix element;
    Prefix energy;
    Prefix density;
};

constexpr ImpurityPrefixes donorPrefixes
    = {"donor", {"Donor: ", 7}, {"dEd[meV]: ", 10}, {"Nd[cm^-3]: ", 11}};
constexpr ImpurityPrefixes acceptorPrefixes
    = {"acceptor", {"Acceptor: ", 10}, {"dEa[meV]: ", 10}, {"Na[cm^-3]: ", 11}};

constexpr std::string_view majorityPrefix = "Majority Carrier: "; // carrierKey and a blank
constexpr std::string_view minorityPrefix = "Minority Carrier: ";
constexpr std::string_view typePrefix = "Type: ";

std::string concat(std::initializer_list<std::string_view> parts)
{
    std::size_t size = 0;
    for (std::string_view part : parts)
        size += part.size();
    std::string joined;
    joined.reserve(size);
    for (std::string_view part : parts)
        joined += part;
    return joined;
}

void appendImpurityLines(std::vector<std::string> &lines, const std::vector<ImpurityLevel> &levels,
                         const ImpurityPrefixes &prefixes)
{
    for (const ImpurityLevel &level : levels) {
        lines.push_back(concat({prefixes.element.text, level.element}));
        lines.push_back(concat({prefixes.energy.text, level.energy}));
        lines.push_back(concat({prefixes.density.text, level.density}));
    }
}

// After T, and after a leading column of the caller's.
constexpr std::string_view firstColumnGap = "    ";

// The cells are joined, not aligned under the column header: an empty row is 13 blanks.
void appendResultLine(const ResultTexts &row, std::string &line)
{
    line.append(row[0]).append(firstColumnGap).append(row[1]).append("   ").append(row[2]);
    line.append("   ").append(row[3]).append("   ").append(row[4]);
}

std::string resultLine(const ResultTexts &row)
{
    std::string line;
    appendResultLine(row, line);
    return line;
}

// Compares ASCII words, letter case aside. The bytes are Shift-JIS, whose two-byte characters
// start above ASCII, so only the same ASCII word matches.
bool equalIgnoringCase(std::string_view a, std::string_view b)
{
    const auto lower = [](char c) {
        return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
    };
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) {
               return lower(x) == lower(y);
           });
}

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

std::string_view withoutBlanks(std::string_view text)
{
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

bool isPlainAscii(std::string_view text)
{
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// Length of the UTF-8 sequence that starts with `lead`; 1 for a byte that cannot start one,
// so that a scan over malformed text still advances.
std::size_t utf8SequenceLength(unsigned char lead)
{
    if (lead >= 0xF0 && lead < 0xF8)
        return 4;
    if (lead >= 0xE0)
        return lead < 0xF0 ? 3 : 1;
    if (lead >= 0xC0)
        return 2;
    return 1;
}

std::string codePointLabel(std::string_view character)
{
    const auto byte = [&](std::size_t i) {
        return static_cast<unsigned char>(character[i]);
    };
    char32_t codePoint = 0;
    switch (character.size()) {
    case 2:
        codePoint = (byte(0) & 0x1Fu) << 6 | (byte(1) & 0x3Fu);
        break;
    case 3:
        codePoint = (byte(0) & 0x0Fu) << 12 | (byte(1) & 0x3Fu) << 6 | (byte(2) & 0x3Fu);
        break;
    case 4:
        codePoint = (byte(0) & 0x07u) << 18 | (byte(1) & 0x3Fu) << 12 | (byte(2) & 0x3Fu) << 6
            | (byte(3) & 0x3Fu);
        break;
    default:
        codePoint = byte(0);
    }
    char label[16];
    std::snprintf(label, sizeof label, "U+%04X", static_cast<unsigned>(codePoint));
    return label;
}

// Called only once a line has failed to encode: finds the character to blame so the message
// tells the user what to change.
[[noreturn]] void throwUnencodable(std::string_view line)
{
    for (std::size_t at = 0; at < line.size();) {
        const std::size_t length
            = std::min(utf8SequenceLength(static_cast<unsigned char>(line[at])), line.size() - at);
        const std::string_view character = line.substr(at, length);
        if (!utf8ToShiftJis(character)) {
            throw DataFileError(
                concat({"The character \"", character, "\" (", codePointLabel(character),
                        ") in the line ", quotedInput(line), " cannot be written in Shift-JIS."}));
        }
        at += length;
    }
    throw DataFileError(
        concat({"The line ", quotedInput(line), " cannot be written in Shift-JIS."}));
}

// The lines before the result rows.
std::vector<std::string> headLines(const DataFileContent &content)
{
    const DataFileSettings &settings = content.settings;
    std::vector<std::string> lines;
    lines.reserve(20 + 3 * (settings.donors.size() + settings.acceptors.size()));
    lines.emplace_back(titleLine);
    for (const SettingLine &setting : settingLines)
        lines.push_back(concat({setting.prefix.text, settings.*setting.field}));
    lines.emplace_back(donorMarker);
    appendImpurityLines(lines, settings.donors, donorPrefixes);
    lines.emplace_back(acceptorMarker);
    appendImpurityLines(lines, settings.acceptors, acceptorPrefixes);
    lines.emplace_back(endMarker);
    // A default writes nothing, so a file of designed models keeps every byte it always had.
    for (const ModelOptionDescriptor &option : modelOptionTable()) {
        if (option.chosen(settings.models) != 0)
            lines.push_back(concat(
                {option.fileKey, optionSeparator, chosenModel(option, settings.models).fileName}));
    }
    lines.push_back(concat({majorityPrefix, content.majorityCarrier}));
    lines.push_back(concat({minorityPrefix, content.minorityCarrier}));
    lines.push_back(concat({typePrefix, content.type}));
    lines.emplace_back(columnHeader);
    return lines;
}

void appendEncodedLine(std::string_view line, std::string &bytes)
{
    // A line break inside a text would split its line and shift every line after it.
    if (line.find_first_of("\r\n") != std::string_view::npos) {
        throw DataFileError(concat({"The line ", quotedInput(line),
                                    " holds a line break, which a data file cannot keep."}));
    }
    if (isPlainAscii(line)) {
        bytes += line;
    } else {
        const std::optional<std::string> encoded = utf8ToShiftJis(line);
        if (!encoded)
            throwUnencodable(line);
        bytes += *encoded;
    }
    bytes += "\r\n";
}

// Hands out the file's lines one by one without copying: a line ends at LF, and a CR right
// before that LF belongs to the line end. A last line without LF is still a line.
class LineReader
{
public:
    explicit LineReader(std::string_view bytes)
        : m_bytes(bytes)
    { }

    std::optional<std::string_view> next()
    {
        if (m_position >= m_bytes.size())
            return std::nullopt;
        const std::size_t lineFeed = m_bytes.find('\n', m_position);
        std::string_view line;
        if (lineFeed == std::string_view::npos) {
            line = m_bytes.substr(m_position);
            m_position = m_bytes.size();
        } else {
            line = m_bytes.substr(m_position, lineFeed - m_position);
            m_position = lineFeed + 1;
            if (!line.empty() && line.back() == '\r')
                line.remove_suffix(1);
        }
        ++m_lineNumber;
        return line;
    }

    std::size_t lineNumber() const { return m_lineNumber; }

private:
    std::string_view m_bytes;
    std::size_t m_position = 0;
    std::size_t m_lineNumber = 0;
};

class DataFileReader
{
public:
    // `complete`: the bytes are the whole file; else they are its first lines, and running out of
    // them means the settings go on past what was read.
    DataFileReader(std::string_view bytes, const std::string &fileName, bool complete)
        : m_lines(bytes)
        , m_fileName(fileName)
        , m_complete(complete)
    { }

    DataFileSettings read()
    {
        DataFileSettings settings;
        requireLine(titleLine);
        for (const SettingLine &setting : settingLines)
            settings.*setting.field = value(requireLine(setting.prefix.text), setting.prefix);
        requireLine(donorMarker);
        readImpurities(settings.donors, donorPrefixes, acceptorMarker);
        readImpurities(settings.acceptors, acceptorPrefixes, endMarker);
        readModelOptions(settings.models);
        return settings;
    }

private:
    [[noreturn]] void throwTooLong() const
    {
        throw DataFileError(concat({"The data file \"", m_fileName,
                                    "\" does not end its settings and impurity tables within its "
                                    "first ",
                                    std::to_string(LargestDataFileHead >> 20),
                                    " MiB, far more than a data file holds."}));
    }

    // The lines from the end marker to the carrier line (or the file's end). Each must name an
    // option once and one of its choices: a hand-edited name read as the default would give
    // other results without a word. What follows the carrier line is never read.
    void readModelOptions(ModelOptions &models)
    {
        std::vector<bool> seen(modelOptionTable().size(), false);
        for (;;) {
            const std::optional<std::string_view> line = m_lines.next();
            if (!line && !m_complete)
                throwTooLong();
            if (!line)
                return;
            const std::size_t colon = line->find(':');
            const std::string_view key = line->substr(0, colon);
            if (equalIgnoringCase(key, carrierKey))
                return;
            const auto table = modelOptionTable();
            const auto option = std::find_if(table.begin(), table.end(), [&](const auto &known) {
                return equalIgnoringCase(key, known.fileKey);
            });
            const std::string quoted = quotedInput(decoded(*line));
            if (colon == std::string_view::npos || option == table.end())
                throwLineFault(quoted,
                               concat({", which names no model option (", fileKeys(), ")"}));
            const std::size_t index = static_cast<std::size_t>(option - table.begin());
            if (seen[index])
                throwLineFault(quoted,
                               concat({", which names the ", option->noun, " a second time"}));
            seen[index] = true;
            const std::string_view name = withoutBlanks(line->substr(colon + 1));
            const auto choice = std::find_if(
                option->choices.begin(), option->choices.end(),
                [&](const ModelChoice &known) { return equalIgnoringCase(name, known.fileName); });
            if (choice == option->choices.end())
                throwLineFault(
                    quoted, concat({", which names ", refusedNames(*option), " ", option->noun}));
            option->choose(models, static_cast<std::size_t>(choice - option->choices.begin()));
        }
    }

    // "Statistics" or "Statistics, Gap": the keys a model-option line may have.
    static std::string fileKeys()
    {
        std::string keys;
        for (const ModelOptionDescriptor &option : modelOptionTable()) {
            if (!keys.empty())
                keys += ", ";
            keys += option.fileKey;
        }
        return keys;
    }

    // "neither Fermi-Dirac nor Boltzmann", "none of B, C or A": the choices a refused name is
    // not, the default last.
    static std::string refusedNames(const ModelOptionDescriptor &option)
    {
        const std::size_t count = option.choices.size();
        std::string names = count == 2 ? "neither " : "none of ";
        for (std::size_t i = 1; i <= count; ++i) {
            if (i > 1)
                names += count == 2 ? " nor " : i == count ? " or " : ", ";
            names += option.choices[i % count].fileName;
        }
        return names;
    }

    // Every fault found in one line is told the same way: what the line has, and why that
    // cannot be read.
    [[noreturn]] void throwLineFault(std::string_view what, std::string_view why) const
    {
        throw DataFileError(concat({"The data file \"", m_fileName, "\" has ", what, " on line ",
                                    std::to_string(m_lines.lineNumber()), why, "."}));
    }

    // The UTF-8 of Shift-JIS text from the line just read.
    std::string decoded(std::string_view shiftJis) const
    {
        std::optional<std::string> text = shiftJisToUtf8(shiftJis);
        if (!text)
            throwLineFault("text", " that is not valid Shift-JIS");
        return std::move(*text);
    }

    std::string_view requireLine(std::string_view expected, std::string_view suffix = {})
    {
        const std::optional<std::string_view> line = m_lines.next();
        if (!line && !m_complete)
            throwTooLong();
        if (!line) {
            throw DataFileError(
                concat({"The data file \"", m_fileName, "\" ended before the line \"", expected,
                        "\"", suffix, "."}));
        }
        return *line;
    }

    // The prefix is removed by its byte count whatever its bytes are; a shorter line has an
    // empty value.
    std::string value(std::string_view line, const Prefix &prefix)
    {
        if (line.size() <= prefix.shiftJisBytes)
            return {};
        std::string text = decoded(line.substr(prefix.shiftJisBytes));
        if (utf16Length(text) > LongestValueLength) {
            throw DataFileError(
                concat({"Cannot open \"", m_fileName, "\": it holds a value longer than the ",
                        std::to_string(LongestValueLength), " characters a box can take."}));
        }
        return text;
    }

    // Code units as an edit box counts them: one per character, two past the 16-bit plane.
    static std::size_t utf16Length(std::string_view utf8)
    {
        std::size_t units = 0;
        for (const char byte : utf8) {
            const auto value = static_cast<unsigned char>(byte);
            if ((value & 0xC0) != 0x80)
                units += value >= 0xF0 ? 2 : 1;
        }
        return units;
    }

    void readImpurities(std::vector<ImpurityLevel> &levels, const ImpurityPrefixes &prefixes,
                        std::string_view closingMarker)
    {
        for (;;) {
            const std::string_view first = requireLine(closingMarker);
            if (first == closingMarker)
                return;
            const std::string ordinal
                = concat({" of ", prefixes.kindName, " ", std::to_string(levels.size() + 1)});
            ImpurityLevel level;
            level.element = value(first, prefixes.element);
            level.energy = value(requireLine(prefixes.energy.text, ordinal), prefixes.energy);
            level.density = value(requireLine(prefixes.density.text, ordinal), prefixes.density);
            levels.push_back(std::move(level));
        }
    }

    LineReader m_lines;
    const std::string &m_fileName;
    bool m_complete;
};

// As an old Mac writes text: read by LF, the file is one line.
bool hasCrLineEndsAlone(std::string_view bytes)
{
    return bytes.find('\r') != std::string_view::npos && bytes.find('\n') == std::string_view::npos;
}

} // namespace

std::string encodeDataFileHead(const DataFileContent &content)
{
    std::string bytes;
    for (const std::string &line : headLines(content))
        appendEncodedLine(line, bytes);
    return bytes;
}

void appendEncodedResultLines(std::span<const ResultTexts> rows, std::string &bytes)
{
    std::string line;
    for (const ResultTexts &row : rows) {
        line.clear();
        appendResultLine(row, line);
        appendEncodedLine(line, bytes);
    }
}

std::string encodeDataFilePadding(std::size_t resultRowCount)
{
    std::string bytes;
    for (std::size_t i = resultRowCount; i < resultTableRows(resultRowCount); ++i)
        appendEncodedLine(resultLine(ResultTexts {}), bytes);
    return bytes;
}

std::string encodeResultHeader(std::string_view leadingTitle)
{
    std::string bytes;
    appendEncodedLine(concat({leadingTitle, firstColumnGap, columnHeader}), bytes);
    return bytes;
}

void appendEncodedResultLine(std::string_view leadingText, const ResultTexts &row,
                             std::string &bytes)
{
    std::string line(leadingText);
    line += firstColumnGap;
    appendResultLine(row, line);
    appendEncodedLine(line, bytes);
}

DataFileSettings decodeDataFile(const std::string &bytes, const std::string &fileName)
{
    return DataFileReader(bytes, fileName, true).read();
}

DataFileSettings readDataFile(const std::string &path)
{
    auto read = readRegularFile(path, LargestDataFileHead, LongerFiles::Cut);
    if (const auto *refused = std::get_if<FileReadFailure>(&read)) {
        throw DataFileError(
            concat({"Cannot read the data file \"", path, "\": ", refused->reason, "."}));
    }
    FileStart &start = std::get<FileStart>(read);
    std::string_view bytes = start.bytes;
    // What was read ends at a line end, so the last line read is a whole line.
    if (!start.complete)
        bytes = bytes.substr(0, bytes.rfind('\n') + 1);
    try {
        return DataFileReader(bytes, path, start.complete).read();
    } catch (const DataFileError &) {
        // Such a file fails somewhere, in words that would not tell why.
        if (isUtf16OrBinary(start.bytes)) {
            throw DataFileError(concat({"The data file \"", path,
                                        "\" is UTF-16 (or binary), not the Shift-JIS or ASCII "
                                        "text of a data file."}));
        }
        if (hasCrLineEndsAlone(start.bytes)) {
            throw DataFileError(concat({"The data file \"", path,
                                        "\" has lines ended by a CR alone; a data file's lines end "
                                        "with CR LF (or LF)."}));
        }
        throw;
    } catch (const std::bad_alloc &) {
        throw DataFileError(concat({"Cannot read the data file \"", path,
                                    "\": there is not enough memory to hold its settings."}));
    }
}

} // namespace quorvane
