// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/input_checks.h"

#include "core/number_parse.h"

namespace quorvane {

namespace {

struct PositiveCheck
{
    const std::string DataFileSettings::*text;
    const char *message;
    bool ticksAdvancedMode;
};

// Filled means not the empty text; the empty test comes first so an empty field never
// reaches the conversion.
bool isFilledAndPositive(const std::string &text, char decimalSeparator)
{
    return !text.empty() && parseNumber(text, decimalSeparator) > 0;
}

std::optional<InputCheckFailure> checkPositive(const DataFileSettings &texts,
                                               const PositiveCheck &check, char decimalSeparator)
{
    if (isFilledAndPositive(texts.*check.text, decimalSeparator))
        return std::nullopt;
    return InputCheckFailure {check.message, check.ticksAdvancedMode};
}

const char *const StepMessage = "The number of increase step temperature error";

} // namespace

std::optional<InputCheckFailure> checkRunInputs(const DataFileSettings &texts,
                                                char decimalSeparator)
{
    const PositiveCheck temperatureChecks[] = {
        {&DataFileSettings::startT, "Please input the number of start temperature", false},
        {&DataFileSettings::endT, "Please input the number of end temperature", false},
    };
    for (const PositiveCheck &check : temperatureChecks) {
        if (auto failure = checkPositive(texts, check, decimalSeparator))
            return failure;
    }

    const double startT = parseNumber(texts.startT, decimalSeparator);
    const double endT = parseNumber(texts.endT, decimalSeparator);
    if (endT < startT)
        return InputCheckFailure {"Please input low temperature to high temperature", false};

    if (auto failure
        = checkPositive(texts, {&DataFileSettings::stepT, StepMessage, false}, decimalSeparator))
        return failure;

    // A step too small to change the start temperature would never end the sweep.
    const double stepT = parseNumber(texts.stepT, decimalSeparator);
    if (startT + stepT == startT)
        return InputCheckFailure {StepMessage, false};
    if (countSweepTemperatures({startT, endT, stepT}, MaximumSweepSteps) > MaximumSweepSteps)
        return InputCheckFailure {"Too many temperature steps (at most 10000000)", false};

    const PositiveCheck materialChecks[] = {
        {&DataFileSettings::eg0, "Please input the number of Eg(0)", true},
        {&DataFileSettings::alphaE4, "Please input the number of \u03b1", true},
        {&DataFileSettings::beta, "Please input the number of \u03b2", true},
        {&DataFileSettings::mc, "Please input the number of Mc", true},
        {&DataFileSettings::mdeRatio, "Please input the number of mde/m0", true},
        {&DataFileSettings::mdhRatio, "Please input the number of mdh/m0", true},
    };
    for (const PositiveCheck &check : materialChecks) {
        if (auto failure = checkPositive(texts, check, decimalSeparator))
            return failure;
    }
    return std::nullopt;
}

namespace {

std::vector<DopantLevel> parseLevels(const std::vector<ImpurityLevel> &levels,
                                     char decimalSeparator)
{
    std::vector<DopantLevel> parsed;
    parsed.reserve(levels.size());
    for (const ImpurityLevel &level : levels) {
        parsed.push_back({parseNumber(level.energy, decimalSeparator),
                          parseNumber(level.density, decimalSeparator)});
    }
    return parsed;
}

} // namespace

RunSettings parseRunSettings(const DataFileSettings &texts, char decimalSeparator)
{
    const auto number = [decimalSeparator](const std::string &text) {
        return parseNumber(text, decimalSeparator);
    };
    RunSettings settings;
    settings.range = {number(texts.startT), number(texts.endT), number(texts.stepT)};
    settings.solver.Eg0 = number(texts.eg0);
    settings.solver.AlphaE4 = number(texts.alphaE4);
    settings.solver.Beta = number(texts.beta);
    settings.solver.Mc = number(texts.mc);
    settings.solver.MdeRatio = number(texts.mdeRatio);
    settings.solver.MdhRatio = number(texts.mdhRatio);
    settings.solver.Donors = parseLevels(texts.donors, decimalSeparator);
    settings.solver.Acceptors = parseLevels(texts.acceptors, decimalSeparator);
    settings.solver.statistics = texts.statistics;
    return settings;
}

} // namespace quorvane
