// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A whole run without the window: the settings of a data file in, the rows of the data table
// that Save As > Data would write right after that run out. The rows are handed on a block at a
// time as they are solved, so a sweep of any length runs in the same small memory.

#include "core/atomic_file.h"
#include "core/boltzmann_validity.h"
#include "core/carrier_solver.h"
#include "core/data_file_codec.h"
#include "core/input_checks.h"
#include "core/model_validity.h"
#include "core/result_table.h"
#include "core/temperature_steps.h"

#include <atomic>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <variant>

namespace quorvane {

// A run whose inputs passed the checks and were converted, ready to sweep.
class DataFileRun
{
public:
    // Rows solved together, spread over the cores, before they are handed on.
    static constexpr std::size_t BlockRows = 4096;

    // Takes the texts of the next rows; false ends the sweep there.
    using RowConsumer = std::function<bool(std::span<const ResultTexts> rows)>;

    // The checks and conversions of the window's Run. A failed check is returned; a text
    // that is not a number throws ConversionError.
    static std::variant<DataFileRun, InputCheckFailure> prepare(const DataFileSettings &settings,
                                                                char decimalSeparator = '.');

    // The settings and the conduction-type texts: the file's content but its result rows.
    const DataFileContent &content() const { return m_content; }

    // The decimal separator of the rows' number texts; the one the inputs were read with
    // unless changed here.
    void setRowDecimalSeparator(char separator) { m_rowDecimalSeparator = separator; }

    // What a sweep handed on, where those rows lie outside Boltzmann validity (never in a
    // Fermi-Dirac run), and where outside the ranges of their published models.
    struct SweepSummary
    {
        std::size_t rowCount = 0;
        std::vector<TemperatureRange> outsideBoltzmannValidity;
        ModelValidityRanges outsideModelValidity {ModelOptions {}};
    };

    // Solves the sweep block by block and hands each block's texts to `consume`, in order,
    // before the next block is solved; every thread (0: one per core) works on each block.
    SweepSummary sweep(const RowConsumer &consume, std::size_t blockRows = BlockRows,
                       unsigned threads = 0) const;
    // The same, ended before the next row once `stop` is set, from any thread: a row may take
    // milliseconds (thousands of levels in Fermi-Dirac statistics), a block minutes. The rows
    // of a block cut short are not handed on.
    SweepSummary sweep(const RowConsumer &consume, const std::atomic<bool> &stop,
                       std::size_t blockRows = BlockRows, unsigned threads = 0) const;

private:
    DataFileRun(const RunRequest &request, char decimalSeparator);

    DataFileContent m_content;
    CarrierSolver m_solver;
    SweepRange m_range;
    char m_rowDecimalSeparator;
    bool m_intrinsic;
};

// Saves the data file that Save As > Data writes right after the run: its head, the rows as they
// are solved, the padding, through one atomic save (atomic_file.h), on every core. Nothing when
// saved; else why not, the file at `path` left as it was, also when `stop` ended the run. Throws
// DataFileError for a text the file cannot hold.
std::optional<SaveFailure> saveRunDataFile(const DataFileRun &run, const std::string &path,
                                           const std::atomic<bool> &stop);

} // namespace quorvane
