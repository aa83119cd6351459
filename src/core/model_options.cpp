// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/model_options.h"

#include "core/shown_input.h"

#include <type_traits>

namespace quorvane {

namespace {

// The choice index of an enum field, and setting it: the choices are listed in the enum's order.
template<auto Field> std::size_t chosenOf(const ModelOptions &options)
{
    return static_cast<std::size_t>(options.*Field);
}

template<auto Field> void chooseOf(ModelOptions &options, std::size_t choice)
{
    using Choice = std::remove_reference_t<decltype(options.*Field)>;
    options.*Field = static_cast<Choice>(choice);
}

constexpr ModelChoice statisticsChoices[] = {
    {"boltzmann", "Boltzmann", {}},
    {"fermi-dirac", "Fermi-Dirac", {}},
};

constexpr ModelOptionDescriptor modelOptions[] = {
    {"statistics", "Statistics", "--statistics", "statistics", statisticsChoices, true,
     chosenOf<&ModelOptions::statistics>, chooseOf<&ModelOptions::statistics>},
};

// The options a run's name or description mentions, each as `say` words it, joined by ", ".
template<typename Say> std::string joinNamedModels(const ModelOptions &options, const Say &say)
{
    std::string joined;
    for (const ModelOptionDescriptor &option : modelOptionTable()) {
        if (!option.namedEvenWhenDefault && option.chosen(options) == 0)
            continue;
        if (!joined.empty())
            joined += ", ";
        joined += say(option, chosenModel(option, options));
    }
    return joined;
}

} // namespace

std::span<const ModelOptionDescriptor> modelOptionTable()
{
    return modelOptions;
}

const ModelOptionDescriptor *findModelOption(std::string_view key)
{
    for (const ModelOptionDescriptor &option : modelOptions) {
        if (option.key == key)
            return &option;
    }
    return nullptr;
}

std::optional<std::size_t> findMachineName(const ModelOptionDescriptor &option,
                                           std::string_view name)
{
    for (std::size_t i = 0; i < option.choices.size(); ++i) {
        if (option.choices[i].machineName == name)
            return i;
    }
    return std::nullopt;
}

const ModelChoice &chosenModel(const ModelOptionDescriptor &option, const ModelOptions &options)
{
    return option.choices[option.chosen(options)];
}

std::string modelChoiceTitle(const ModelOptionDescriptor &option, const ModelChoice &choice)
{
    std::string title(choice.displayName);
    title += ' ';
    title += option.noun;
    return title;
}

std::string machineNameList(const ModelOptionDescriptor &option)
{
    std::string list;
    const std::size_t count = option.choices.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (i > 0)
            list += i + 1 == count ? " or " : ", ";
        list += option.choices[i].machineName;
    }
    return list;
}

std::string unknownModelOptionMessage(std::string_view key)
{
    std::string keys;
    for (const ModelOptionDescriptor &known : modelOptionTable())
        keys.append(keys.empty() ? "" : ", ").append(known.key);
    return "unknown model option " + quotedInput(key) + " (" + keys + ")";
}

std::string unknownModelChoiceMessage(const ModelOptionDescriptor &option, std::string_view name)
{
    return "unknown " + std::string(option.noun) + " " + quotedInput(name) + " ("
        + machineNameList(option) + ")";
}

std::string_view statisticsName(Statistics statistics)
{
    ModelOptions options;
    options.statistics = statistics;
    return chosenModel(modelOptions[0], options).machineName;
}

std::optional<Statistics> parseStatisticsName(std::string_view name)
{
    const std::optional<std::size_t> choice = findMachineName(modelOptions[0], name);
    if (!choice)
        return std::nullopt;
    ModelOptions options;
    modelOptions[0].choose(options, *choice);
    return options.statistics;
}

std::string describeModels(const ModelOptions &options)
{
    return joinNamedModels(options, &modelChoiceTitle);
}

std::string referenceModelNames(const ModelOptions &options)
{
    const std::string names
        = joinNamedModels(options, [](const ModelOptionDescriptor &, const ModelChoice &choice) {
              return std::string(choice.displayName);
          });
    return names.empty() ? names : ", " + names;
}

} // namespace quorvane
