// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The checks a run's inputs pass before a sweep starts, shared by the window and the batch
// tool. They work on the texts as typed, converting each once; a text that is not a number
// throws ConversionError.

#include "core/carrier_solver.h"
#include "core/data_file_codec.h"
#include "core/impurity_level.h"
#include "core/temperature_steps.h"

#include <cstddef>
#include <optional>
#include <string>
#include <variant>

namespace quorvane {

struct InputCheckFailure
{
    std::string message;
    // The failing input is a material constant or a model choice: Advanced mode is ticked so
    // the user sees it.
    bool ticksAdvancedMode = false;
};

// Sweeps beyond this many temperatures would exhaust memory.
inline constexpr std::size_t MaximumSweepSteps = 10'000'000;

// A temperature run as the user asked for it: the texts as they stood when it started, which
// a saved data file records, and what they were converted to, which the sweep uses.
struct RunRequest
{
    DataFileSettings texts;
    SweepRange range;
    SolverInputs solver;
};

// The first failing check, or the request. Throws ConversionError for a filled text that is not
// a number, an impurity's energy or density included.
std::variant<RunRequest, InputCheckFailure> prepareRun(const DataFileSettings &texts,
                                                       char decimalSeparator = '.');

// What every kind of run takes from the settings as a temperature run takes it, with the same
// checks and messages: the material constants (a failing one ticks Advanced mode), the donor
// and acceptor levels and the model options. The temperatures are not read. Throws as prepareRun.
std::variant<SolverInputs, InputCheckFailure> prepareSolverInputs(const DataFileSettings &texts,
                                                                  char decimalSeparator = '.');

// `text` as a number above zero, or nothing when it is empty or not above zero. The empty test
// comes first, so an empty field never reaches the conversion; a filled text that is not a number
// throws ConversionError.
std::optional<double> positiveNumber(const std::string &text, char decimalSeparator = '.');

// The same for a field whose check message names it, beyond a temperature run's own: a text that
// is not a number at all gives nothing too, so it is told by that message, naming the field,
// instead of by a conversion error that names only the text.
std::optional<double> positiveFieldNumber(const std::string &text, char decimalSeparator = '.');

} // namespace quorvane
