// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The calculation data file: Shift-JIS text with CR LF line ends. The writer composes the
// lines from the settings as typed and the result rows' texts; the reader takes back the
// settings, the impurity tables and the model options (the results are always recomputed, so
// they are never read).
//
// In memory every text is UTF-8; the bytes on disk are Shift-JIS (code page 932).

#include "core/impurity_level.h"
#include "core/model_options.h"
#include "core/result_table.h"

#include <algorithm>
#include <array>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace quorvane {

// A run's inputs as typed, which the data file records: the eleven setting lines, the two
// impurity tables and the model options.
struct DataFileSettings
{
    bool operator==(const DataFileSettings &) const = default;

    std::string material; // a preset's name or the user's own
    std::string startT; // K
    std::string endT; // K
    std::string stepT; // K
    std::string eg0; // band gap at 0 K, eV
    std::string alphaE4; // Varshni alpha, 1e-4 eV/K
    std::string beta; // Varshni beta, K
    std::string mc; // equivalent conduction-band minima
    std::string mdeRatio; // electron density-of-states mass over m0
    std::string mdhRatio; // hole density-of-states mass over m0
    std::vector<ImpurityLevel> donors;
    std::vector<ImpurityLevel> acceptors;
    // Each option's choice other than its default is a line "Key: Name" right after the end
    // marker ("Statistics: Fermi-Dirac"), so a file of designed models, every file of older
    // versions included, has none. The reader takes these lines in any order, whatever their
    // letter case and blanks after the colon or at their end, a default's name too.
    ModelOptions models;
};

struct DataFileContent
{
    DataFileSettings settings;
    // The run's conduction type, as conductionTypeTexts words it.
    std::string majorityCarrier;
    std::string minorityCarrier;
    std::string type;
    // The data table's rows below its header; empty rows are empty texts. Fewer than 19 rows
    // are written padded with empty rows, as the data table never shows fewer.
    std::vector<ResultTexts> resultRows;
};

// The data table never shows fewer than 20 rows, the header included: below the header a row
// for every result and empty ones up to this count. The file records every one of them.
inline constexpr std::size_t MinimumResultRows = 19;
// The data table's rows below its header when it holds `resultCount` results.
constexpr std::size_t resultTableRows(std::size_t resultCount)
{
    return std::max(resultCount, MinimumResultRows);
}

// A file that cannot be read as a data file; the message names the file and what is missing.
class DataFileError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// The file is written piece by piece as its rows come, so a table of any length is never held
// whole: the head, every row's lines, then the padding, each line ended by CR LF and encoded in
// Shift-JIS. Each throws DataFileError, naming the text, when a text has a character Shift-JIS
// cannot hold or a line break (either would make the file read back differently).
//
// The lines before the result rows (content.resultRows is not read).
std::string encodeDataFileHead(const DataFileContent &content);
// Appends the lines of `rows`.
void appendEncodedResultLines(std::span<const ResultTexts> rows, std::string &bytes);
// The empty rows' lines that follow a table of `resultRowCount` rows.
std::string encodeDataFilePadding(std::size_t resultRowCount);

// The table's lines with a column of the caller's before T (a doping sweep's densities), each
// written as the file writes its own: the leading title or text, the gap the file leaves after
// T, then the column header or the row. For tables of their own, not for a data file.
std::string encodeResultHeader(std::string_view leadingTitle);
void appendEncodedResultLine(std::string_view leadingText, const ResultTexts &row,
                             std::string &bytes);

// The longest value, in UTF-16 code units, that an edit box of the window takes. A box cuts a
// longer text silently, so such a value would load as a different one; no file the program
// wrote holds one.
inline constexpr std::size_t LongestValueLength = 32767;

// The most of a data file that is read: its settings, impurity tables and model options lie in its
// first lines, and the result rows after them, millions in a long run, are never read. A head of
// 16 MiB holds over a hundred thousand impurity levels of ordinary texts; any file the program
// writes from a window whose values are of a readable length ends its head far sooner.
inline constexpr std::size_t LargestDataFileHead = 16 * 1024 * 1024;

// Reads the settings, impurity tables and model options from the file's bytes. `fileName` is
// used only in messages. Throws DataFileError for a file that ends before its markers, holds
// text that is not Shift-JIS or a value longer than LongestValueLength, or has a line between
// the end marker and the carrier line that names no model option, an option twice or a choice
// that option does not have.
DataFileSettings decodeDataFile(const std::string &bytes, const std::string &fileName);

// Reads the data file at `path` (named by it in messages) as decodeDataFile does, from its first
// LargestDataFileHead bytes. Throws DataFileError, naming the file, for a file that is not a
// regular file or cannot be read, one whose settings go on past that, one in UTF-16 or binary,
// and for what decodeDataFile refuses.
DataFileSettings readDataFile(const std::string &path);

} // namespace quorvane
