// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The checks a run's inputs pass before a sweep starts, shared by the window and the batch
// tool. They work on the texts as typed; a text that is not a number throws ConversionError.

#include "core/carrier_solver.h"
#include "core/data_file_codec.h"
#include "core/impurity_level.h"
#include "core/temperature_sweep.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace quorvane {

struct InputCheckFailure
{
    std::string message;
    // The failing input is a material constant: Advanced mode is ticked so the user sees it.
    bool ticksAdvancedMode = false;
};

// Sweeps beyond this many temperatures would exhaust memory.
inline constexpr std::size_t MaximumSweepSteps = 10'000'000;

// The first failing check, or nullopt when all pass. Throws ConversionError for a filled text
// that is not a number.
std::optional<InputCheckFailure> checkRunInputs(const DataFileSettings &inputs,
                                                char decimalSeparator = '.');

// Everything a sweep needs, converted from texts that passed checkRunInputs.
struct RunSettings
{
    SweepRange range;
    SolverInputs solver;
};

// Throws ConversionError, also for an impurity energy or density that is not a number.
RunSettings parseRunSettings(const DataFileSettings &inputs, char decimalSeparator = '.');

} // namespace quorvane
