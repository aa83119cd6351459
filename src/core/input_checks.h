#pragma once

// The checks a run's inputs pass before a sweep starts, shared by the window and the batch
// tool. They work on the texts as typed; a text that is not a number throws ConversionError.

#include "core/carrier_solver.h"
#include "core/temperature_sweep.h"
#include "core/impurity_level.h"

#include <optional>
#include <string>
#include <vector>

namespace quorvane {

// The nine edit-box texts a run reads.
struct RunInputTexts
{
    std::string startT; // Edit5, K
    std::string endT; // Edit6, K
    std::string stepT; // Edit7, K
    std::string eg0; // Edit8, eV
    std::string alphaE4; // Edit9, 1e-4 eV/K
    std::string beta; // Edit10, K
    std::string mc; // Edit14
    std::string mdeRatio; // Edit15
    std::string mdhRatio; // Edit16
};

struct InputCheckFailure
{
    std::string message;
    // The failing input is a material constant: Advanced mode is ticked so the user sees it.
    bool ticksAdvancedMode = false;
};

// Sweeps beyond this many temperatures would exhaust memory.
inline constexpr double MaximumSweepSteps = 10'000'000;

// The first failing check, or nullopt when all pass. Throws ConversionError for a filled text
// that is not a number.
std::optional<InputCheckFailure> checkRunInputs(const RunInputTexts &texts,
                                                char decimalSeparator = '.');

// Everything a sweep needs, converted from texts that passed checkRunInputs.
struct RunSettings
{
    SweepRange range;
    SolverInputs solver;
};

// Throws ConversionError, also for an impurity energy or density that is not a number.
RunSettings parseRunSettings(const RunInputTexts &texts, const std::vector<ImpurityLevel> &donors,
                             const std::vector<ImpurityLevel> &acceptors,
                             char decimalSeparator = '.');

} // namespace quorvane
