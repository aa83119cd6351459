// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/input_checks.h"

#include "core/number_parse.h"

#include <optional>
#include <vector>

namespace quorvane {

namespace {

// Turns the texts of a run's settings into numbers and stops at the first one that cannot be used.
// prepareRun reads the temperatures and leaves the rest to prepareSolverInputs, which takes the
// material constants, compares the models with the material and then converts the impurity levels,
// so this order decides which message the user gets. The reading helpers return nothing on success
// and the failure otherwise, and their callers pass it up unchanged. A text that is no number
// leaves by ConversionError instead, which only positiveFieldNumber catches.
const char *const StepMessage = "The number of increase step temperature error";

// Keeps the decimal separator, so that a check names only its text, its target and its message. A
// failed read leaves the target as it was.
class PositiveNumbers
{
public:
    explicit PositiveNumbers(char decimalSeparator)
        : m_decimalSeparator(decimalSeparator)
    { }

    // Sets `value` from `text` when it is a positive number; otherwise the failure.
    std::optional<InputCheckFailure> read(const std::string &text, double &value,
                                          const char *message, bool ticksAdvancedMode = false) const
    {
        if (const std::optional<double> number = positiveNumber(text, m_decimalSeparator)) {
            value = *number;
            return std::nullopt;
        }
        return InputCheckFailure {message, ticksAdvancedMode};
    }

private:
    char m_decimalSeparator;
};

std::optional<InputCheckFailure> readTemperatures(const DataFileSettings &texts,
                                                  const PositiveNumbers &numbers, SweepRange &range)
{
    if (auto failure
        = numbers.read(texts.startT, range.startT, "Please input the number of start temperature"))
        return failure;
    if (auto failure
        = numbers.read(texts.endT, range.endT, "Please input the number of end temperature"))
        return failure;
    // Equal ends pass, so a run from 300 to 300 is accepted, though its step must still be a
    // positive number.
    if (range.endT < range.startT)
        return InputCheckFailure {"Please input low temperature to high temperature", false};
    if (auto failure = numbers.read(texts.stepT, range.stepT, StepMessage))
        return failure;
    // A step too small to change the start temperature would never end the sweep.
    if (range.startT + range.stepT == range.startT)
        return InputCheckFailure {StepMessage, false};
    // Asked last, when the three numbers are known to be positive and the step is known to move
    // the start temperature.
    if (!sweepFitsIn(range, MaximumSweepSteps))
        return InputCheckFailure {"Too many temperature steps (at most 10000000)", false};
    return std::nullopt;
}

// A failing material constant ticks Advanced mode, so the user sees it.
std::optional<InputCheckFailure> readMaterial(const DataFileSettings &texts,
                                              const PositiveNumbers &numbers, SolverInputs &solver)
{
    // The rows hold references, so a read through the table writes straight into the solver's
    // fields. The order of the rows decides which bad constant is reported first.
    const struct
    {
        const std::string &text;
        double &value;
        const char *message;
    } constants[] = {
        {texts.eg0, solver.eg0, "Please input the number of Eg(0)"},
        {texts.alphaE4, solver.alphaE4, "Please input the number of \u03b1"},
        {texts.beta, solver.beta, "Please input the number of \u03b2"},
        {texts.mc, solver.mc, "Please input the number of Mc"},
        {texts.mdeRatio, solver.mdeRatio, "Please input the number of mde/m0"},
        {texts.mdhRatio, solver.mdhRatio, "Please input the number of mdh/m0"},
    };
    for (const auto &constant : constants) {
        if (auto failure = numbers.read(constant.text, constant.value, constant.message, true))
            return failure;
    }
    return std::nullopt;
}

// Energies and densities are taken as they come, but they must be numbers.
std::vector<DopantLevel> parseLevels(const std::vector<ImpurityLevel> &levels, bool donors,
                                     char decimalSeparator)
{
    std::vector<DopantLevel> parsed;
    parsed.reserve(levels.size());
    for (const ImpurityLevel &level : levels) {
        // There is no test for an empty text or for the sign here, unlike in positiveNumber. A
        // text that parseNumber refuses throws out through prepareSolverInputs.
        parsed.push_back({parseNumber(level.energy, decimalSeparator),
                          parseNumber(level.density, decimalSeparator),
                          dopantSpecies(level.element, donors)});
    }
    return parsed;
}

} // namespace

std::optional<double> positiveNumber(const std::string &text, char decimalSeparator)
{
    if (text.empty())
        return std::nullopt;
    const double value = parseNumber(text, decimalSeparator);
    // A NaN would fail this comparison too and give nothing.
    if (value > 0)
        return value;
    return std::nullopt;
}

std::optional<double> positiveFieldNumber(const std::string &text, char decimalSeparator)
{
    // Only the conversion error is turned into an empty result, so the caller can no longer tell a
    // misspelt number from an empty field or a zero, and shows one message for them.
    try {
        return positiveNumber(text, decimalSeparator);
    } catch (const ConversionError &) {
        return std::nullopt;
    }
}

std::variant<SolverInputs, InputCheckFailure> prepareSolverInputs(const DataFileSettings &texts,
                                                                  char decimalSeparator)
{
    SolverInputs solver;
    if (auto failure = readMaterial(texts, PositiveNumbers(decimalSeparator), solver))
        return *failure;
    // A model fitted to one material's measurements says nothing of another's.
    if (std::string mismatch = materialMismatchMessage(texts.models, texts.material);
        !mismatch.empty())
        return InputCheckFailure {std::move(mismatch), true};
    // The flag goes on to dopantSpecies, because an element's name alone does not tell on which
    // side it stands: silicon's catalogue has Ag among its donors and its acceptors.
    solver.donors = parseLevels(texts.donors, true, decimalSeparator);
    solver.acceptors = parseLevels(texts.acceptors, false, decimalSeparator);
    solver.models = texts.models;
    return solver;
}

std::variant<RunRequest, InputCheckFailure> prepareRun(const DataFileSettings &texts,
                                                       char decimalSeparator)
{
    RunRequest request;
    if (auto failure = readTemperatures(texts, PositiveNumbers(decimalSeparator), request.range))
        return *failure;
    auto solver = prepareSolverInputs(texts, decimalSeparator);
    if (auto *failure = std::get_if<InputCheckFailure>(&solver))
        return std::move(*failure);
    // The converted inputs are moved, while the texts are copied whole, so later edits of the
    // caller's settings do not reach this request.
    request.solver = std::move(std::get<SolverInputs>(solver));
    request.texts = texts;
    return request;
}

} // namespace quorvane
