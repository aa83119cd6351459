// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/model_validity.h"

#include "core/number_format.h"

namespace quorvane {

namespace {

// The table's temperature texts, at the digits of a run with impurities.
constexpr int TemperatureDigits = 10;

} // namespace

std::string validityRangeText(const ValidityRange &range)
{
    // Only the upper bound carries the unit, so a range from 77 to 375 reads "77–375 K".
    const std::string highest = formatGeneral(range.highest, TemperatureDigits) + " K";
    if (range.lowest == 0)
        return "up to " + highest;
    return formatGeneral(range.lowest, TemperatureDigits) + "–" + highest;
}

ModelValidityRanges::ModelValidityRanges(const ModelOptions &models)
{
    for (const ModelOptionDescriptor &option : modelOptionTable()) {
        const ModelChoice &choice = chosenModel(option, models);
        // Only chosen models that state a range are kept, which is why add() and message() may
        // dereference `validity` without testing it. The entries point into the option table and
        // copy nothing, so the table must outlive this object.
        if (choice.validity)
            m_models.push_back({&option, &choice, {}});
    }
}

void ModelValidityRanges::add(double T)
{
    for (Model &model : m_models) {
        const ValidityRange &range = *model.choice->validity;
        // Both bounds count as inside. The negated test also puts a NaN temperature outside, since
        // every comparison with NaN is false.
        const bool outside = !(T >= range.lowest && T <= range.highest);
        // A set `previousOutside` means `outside` already has an entry, so back() is valid. For a
        // range of 77–375, the temperatures 10, 70, 100, 380 give 10–70 and then 380–380.
        if (outside && model.previousOutside)
            model.outside.back().lastT = T;
        else if (outside)
            model.outside.push_back({T, T});
        // Updated for inside temperatures too: one of them ends the current range, and the next
        // outside one starts a new range.
        model.previousOutside = outside;
    }
}

void ModelValidityRanges::add(std::span<const ResultRow> rows)
{
    // With no range to check, a long run's rows need not be walked.
    if (m_models.empty())
        return;
    for (const ResultRow &row : rows)
        add(row.T);
}

void ModelValidityRanges::add(std::span<const double> temperatures)
{
    if (m_models.empty())
        return;
    for (const double T : temperatures)
        add(T);
}

std::string ModelValidityRanges::message(char decimalSeparator) const
{
    std::string message;
    for (const Model &model : m_models) {
        if (model.outside.empty())
            continue;
        // The separator goes before every sentence but the first one written, so models skipped
        // for having nothing outside leave no stray "; ".
        if (!message.empty())
            message += "; ";
        message += modelChoiceTitle(*model.option, *model.choice) + " is outside its range ("
            + validityRangeText(*model.choice->validity) + ") for T = "
            + rangeListText("K", temperatureRangeTexts(model.outside, decimalSeparator));
    }
    return message;
}

std::string modelValidityMessage(const ModelOptions &models, std::span<const double> temperatures,
                                 char decimalSeparator)
{
    ModelValidityRanges ranges(models);
    ranges.add(temperatures);
    return ranges.message(decimalSeparator);
}

} // namespace quorvane
