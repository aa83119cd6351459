#pragma once

// The calculation data file: Shift-JIS text with CR LF line ends. The writer composes the
// lines from the window's texts; the reader takes back the settings, the impurity tables and
// the statistics (the results are always recomputed, so they are never read).
//
// In memory every text is UTF-8; the bytes on disk are Shift-JIS (code page 932).

#include "core/impurity_level.h"
#include "core/statistics.h"

#include <array>
#include <functional>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace quorvane {

// The eleven setting lines, the two impurity tables and the statistics.
struct DataFileSettings
{
    std::string material; // materialSelector
    std::string startT; // startTemperatureEdit
    std::string endT; // endTemperatureEdit
    std::string stepT; // stepTemperatureEdit
    std::string eg0; // bandgapAtZeroEdit
    std::string alphaE4; // alphaEdit
    std::string beta; // betaEdit
    std::string mc; // conductionMinimaEdit
    std::string mdeRatio; // electronMassEdit
    std::string mdhRatio; // holeMassEdit
    std::vector<ImpurityLevel> donors;
    std::vector<ImpurityLevel> acceptors;
    // Fermi-Dirac is the line "Statistics: Fermi-Dirac" right after the end marker; a file
    // without it (every Boltzmann file, every file of older versions) is Boltzmann.
    Statistics statistics = Statistics::Boltzmann;
};

using ResultTexts = std::array<std::string, 5>; // T, n, p, Ef, Eg as the data table shows them

struct DataFileContent
{
    DataFileSettings settings;
    std::string majorityCarrier; // majorityCarrierEdit
    std::string minorityCarrier; // minorityCarrierEdit
    std::string type; // conductionTypeEdit
    // Rows 1 .. RowCount-1 of the data table; empty rows are empty texts. Fewer than 19 rows
    // are written padded with empty rows, as the data table never shows fewer.
    std::vector<ResultTexts> resultRows;
};

// The data table starts with this many rows (the header included) and grows only beyond it;
// the file records at least its rows below the header.
inline constexpr int InitialResultTableRows = 20;

// A file that cannot be read as a data file; the message names the file and what is missing.
class DataFileError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// The lines of the file, in UTF-8, without line ends.
std::vector<std::string> composeDataFileLines(const DataFileContent &content);
// The same, with the result rows supplied one at a time instead of from content.resultRows,
// so a large table need not be copied whole before its lines are made.
std::vector<std::string>
composeDataFileLines(const DataFileContent &content, std::size_t resultRowCount,
                     const std::function<ResultTexts(std::size_t row)> &resultRow);

// Joins the lines with CR LF (the last one included) and encodes them in Shift-JIS.
// Throws DataFileError, naming the text, when a text has a character Shift-JIS cannot hold
// or a line break (either would make the file read back differently).
std::string encodeDataFile(const std::vector<std::string> &lines);

// The same file encoded piece by piece as its rows come, for a table too large to hold whole.
// Head, every row's lines, then the padding: byte for byte what encodeDataFile gives for the
// lines of the content with those rows. Each throws DataFileError as encodeDataFile does.
//
// The lines before the result rows (content.resultRows is not read).
std::string encodeDataFileHead(const DataFileContent &content);
// Appends the lines of `rows`.
void appendEncodedResultLines(std::span<const ResultTexts> rows, std::string &bytes);
// The empty rows' lines that follow a table of `resultRowCount` rows.
std::string encodeDataFilePadding(std::size_t resultRowCount);

// The longest value, in UTF-16 code units, that an edit box of the window takes. A box cuts a
// longer text silently, so such a value would load as a different one; no file the program
// wrote holds one.
inline constexpr std::size_t LongestValueLength = 32767;

// Reads the settings and impurity tables from the file's bytes. `fileName` is used only in
// messages. Throws DataFileError for a file that ends before its markers, holds text that
// is not Shift-JIS or a value longer than LongestValueLength.
DataFileSettings decodeDataFile(const std::string &bytes, const std::string &fileName);

} // namespace quorvane
