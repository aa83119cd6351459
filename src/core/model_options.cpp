// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/model_options.h"

#include "core/shown_input.h"

#include <algorithm>
#include <type_traits>

namespace quorvane {

namespace {

// The choice index of an enum field, and setting it: the choices are listed in the enum's order.
template<auto Field> std::size_t chosenOf(const ModelOptions &options)
{
    // The enum value itself is the index into the option's choices, so the enumerators must count
    // up from 0 without gaps. A choice inserted in only one of the two places shifts the name of
    // every choice after it.
    return static_cast<std::size_t>(options.*Field);
}

// The inverse of chosenOf. The index is not checked here: it must be below the number of the
// option's choices, as an index from findMachineName is.
template<auto Field> void chooseOf(ModelOptions &options, std::size_t choice)
{
    using Choice = std::remove_reference_t<decltype(options.*Field)>;
    // decltype of a member reached through a pointer is a reference type; the reference has to
    // come off before the index can be cast to a plain enum value.
    options.*Field = static_cast<Choice>(choice);
}

// An entry without materials counts as made for every material, see madeForMaterial. The first
// entry of each choice list is the one joinNamedModels takes as the default.
constexpr ModelChoice statisticsChoices[] = {
    {.machineName = "boltzmann", .displayName = "Boltzmann", .fileName = "Boltzmann"},
    {.machineName = "fermi-dirac", .displayName = "Fermi-Dirac", .fileName = "Fermi-Dirac"},
};

// The published models are silicon's.
constexpr std::string_view silicon[] = {"Si"};

constexpr std::string_view green1990 = "M. A. Green, J. Appl. Phys. 67, 2944 (1990), "
                                       "doi 10.1063/1.345414";

// In the order of DensityOfStatesModel.
constexpr ModelChoice densityOfStatesChoices[] = {
    {.machineName = "designed", .displayName = "Designed", .fileName = "Designed"},
    {.machineName = "green1990-param",
     .displayName = "Green 1990 parametrisation",
     .fileName = "Green 1990 parametrisation",
     .materials = silicon,
     .reference = green1990,
     .validity = ValidityRange {200, 500}},
    {.machineName = "green1990",
     .displayName = "Green 1990",
     .fileName = "Green 1990",
     .materials = silicon,
     .reference = green1990,
     .validity = ValidityRange {0, 400}},
    {.machineName = "couderc2014",
     .displayName = "Couderc 2014",
     .fileName = "Couderc 2014",
     .materials = silicon,
     .reference = "R. Couderc, M. Amara and M. Lemiti, J. Appl. Phys. 115, 093705 (2014), "
                  "doi 10.1063/1.4867776",
     .validity = ValidityRange {77, 375}},
};

// In the order of BandGapModel.
constexpr ModelChoice bandGapChoices[] = {
    {.machineName = "varshni", .displayName = "Varshni", .fileName = "Varshni"},
    {.machineName = "passler2002",
     .displayName = "P\u00e4ssler 2002",
     .fileName = "Passler 2002",
     .materials = silicon,
     .reference = "R. P\u00e4ssler, Phys. Rev. B 66, 085201 (2002), doi 10.1103/PhysRevB.66.085201",
     .validity = ValidityRange {2, 415}},
};

// In the order of IonizationModel.
constexpr ModelChoice ionizationChoices[] = {
    {.machineName = "constant", .displayName = "Constant", .fileName = "Constant"},
    {.machineName = "altermatt2006",
     .displayName = "Altermatt 2006",
     .fileName = "Altermatt 2006",
     .materials = silicon,
     .reference = "P. P. Altermatt et al., J. Appl. Phys. 100, 113714 and 113715 (2006), "
                  "doi 10.1063/1.2386934 and 10.1063/1.2386935",
     .scope = "levels of P and As (donors) and B (acceptors); other elements keep their "
              "energies"},
};

// In the order of NarrowingModel.
constexpr ModelChoice narrowingChoices[] = {
    {.machineName = "none", .displayName = "None", .fileName = "None"},
    {.machineName = "slotboom1976",
     .displayName = "Slotboom 1976",
     .fileName = "Slotboom 1976",
     .materials = silicon,
     .reference = "J. W. Slotboom and H. C. de Graaff, Solid-State Electron. 19, 857 (1976)"},
    {.machineName = "klaassen1992",
     .displayName = "Klaassen 1992",
     .fileName = "Klaassen 1992",
     .materials = silicon,
     .reference = "D. B. M. Klaassen, J. W. Slotboom and H. C. de Graaff, Solid-State Electron. "
                  "35, 125 (1992)"},
};

// One row per field of ModelOptions; both accessors of a row must name the same field. Statistics
// must stay first, since statisticsName and parseStatisticsName take row 0. The row order is also
// the order in which descriptions name the models and in which materialMismatchMessage looks for a
// mismatch. Only statistics is named even at its default.
constexpr ModelOptionDescriptor modelOptions[] = {
    {"statistics", "Statistics", "--statistics", "statistics", statisticsChoices, true,
     chosenOf<&ModelOptions::statistics>, chooseOf<&ModelOptions::statistics>},
    {"dos", "Densities of states", "", "densities of states", densityOfStatesChoices, false,
     chosenOf<&ModelOptions::densityOfStates>, chooseOf<&ModelOptions::densityOfStates>},
    {"gap", "Band gap", "", "band gap", bandGapChoices, false, chosenOf<&ModelOptions::bandGap>,
     chooseOf<&ModelOptions::bandGap>},
    {"ionization", "Ionization", "", "ionization", ionizationChoices, false,
     chosenOf<&ModelOptions::ionization>, chooseOf<&ModelOptions::ionization>},
    {"bgn", "Band-gap narrowing", "", "band-gap narrowing", narrowingChoices, false,
     chosenOf<&ModelOptions::narrowing>, chooseOf<&ModelOptions::narrowing>},
};

// The options a run's name or description mentions, each as `say` words it, joined by ", ".
template<typename Say> std::string joinNamedModels(const ModelOptions &options, const Say &say)
{
    std::string joined;
    for (const ModelOptionDescriptor &option : modelOptionTable()) {
        // Index 0 is the default and goes unmentioned unless the option asks for it. With
        // Boltzmann statistics and the band gap at index 1, describeModels gives "Boltzmann
        // statistics, Pässler 2002 band gap".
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
    // The table has static storage, so the span, and references to its rows and choices, hold for
    // the whole run.
    return modelOptions;
}

// The key must match exactly, letter case included; null when no row has it, so the result needs a
// check before use.
const ModelOptionDescriptor *findModelOption(std::string_view key)
{
    for (const ModelOptionDescriptor &option : modelOptions) {
        if (option.key == key)
            return &option;
    }
    return nullptr;
}

// Compares the machine name, not the displayed one. The index found is also the enum's value and
// can go straight to the option's choose: "klaassen1992" in the narrowing row gives 2.
std::optional<std::size_t> findMachineName(const ModelOptionDescriptor &option,
                                           std::string_view name)
{
    for (std::size_t i = 0; i < option.choices.size(); ++i) {
        if (option.choices[i].machineName == name)
            return i;
    }
    return std::nullopt;
}

// One choice with a material list is enough for false; of the present rows only statistics gives
// true.
bool forEveryMaterial(const ModelOptionDescriptor &option)
{
    return std::all_of(option.choices.begin(), option.choices.end(),
                       [](const ModelChoice &choice) { return choice.materials.empty(); });
}

// An empty list means no restriction. Otherwise the material must equal an entry exactly, as "Si"
// does.
bool madeForMaterial(const ModelChoice &choice, std::string_view material)
{
    return choice.materials.empty()
        || std::find(choice.materials.begin(), choice.materials.end(), material)
        != choice.materials.end();
}

// The last name follows " or ", the earlier ones a comma: three names read "A, B or C", one stands
// alone, and an empty list gives an empty string.
std::string materialList(const ModelChoice &choice)
{
    std::string list;
    const std::size_t count = choice.materials.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (i > 0)
            list += i + 1 == count ? " or " : ", ";
        list += choice.materials[i];
    }
    return list;
}

// Reports only the first mismatch in table order; an empty string means that every chosen model
// fits the material. A choice without materials always fits, so the list in the message is never
// empty.
std::string materialMismatchMessage(const ModelOptions &options, std::string_view material)
{
    for (const ModelOptionDescriptor &option : modelOptionTable()) {
        const ModelChoice &choice = chosenModel(option, options);
        if (!madeForMaterial(choice, material)) {
            return modelChoiceTitle(option, choice) + ": published for " + materialList(choice)
                + ", not for " + quotedInput(material);
        }
    }
    return {};
}

// The index comes unchecked from the enum field, so the options must hold one of the listed
// values. The reference points into the static table, not into `options`.
const ModelChoice &chosenModel(const ModelOptionDescriptor &option, const ModelOptions &options)
{
    return option.choices[option.chosen(options)];
}

// For example "Klaassen 1992 band-gap narrowing".
std::string modelChoiceTitle(const ModelOptionDescriptor &option, const ModelChoice &choice)
{
    std::string title(choice.displayName);
    title += ' ';
    title += option.noun;
    return title;
}

// Worded as in materialList: "none, slotboom1976 or klaassen1992" for the narrowing row.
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
    // The list in parentheses is built from the table, so a new row appears in it by itself:
    // "(statistics, dos, gap, ionization, bgn)".
    return "unknown model option " + quotedInput(key) + " (" + keys + ")";
}

std::string unknownModelChoiceMessage(const ModelOptionDescriptor &option, std::string_view name)
{
    return "unknown " + std::string(option.noun) + " " + quotedInput(name) + " ("
        + machineNameList(option) + ")";
}

std::string_view statisticsName(Statistics statistics)
{
    // The table's accessors work on whole ModelOptions, so a temporary one carries the single
    // value. The returned name belongs to the static table and outlives it.
    ModelOptions options;
    options.statistics = statistics;
    return chosenModel(modelOptions[0], options).machineName;
}

std::optional<Statistics> parseStatisticsName(std::string_view name)
{
    const std::optional<std::size_t> choice = findMachineName(modelOptions[0], name);
    // Leaves before choose, which must not get an index that was not found.
    if (!choice)
        return std::nullopt;
    ModelOptions options;
    modelOptions[0].choose(options, *choice);
    return options.statistics;
}

std::string describeModels(const ModelOptions &options)
{
    // Each model appears with its option's noun, unlike in referenceModelNames.
    return joinNamedModels(options, &modelChoiceTitle);
}

std::string referenceModelNames(const ModelOptions &options)
{
    const std::string names
        = joinNamedModels(options, [](const ModelOptionDescriptor &, const ModelChoice &choice) {
              return std::string(choice.displayName);
          });
    // The separator comes first so that the result can be appended to other text, as in ",
    // Boltzmann, Green 1990"; with nothing named it stays empty and leaves no stray comma.
    return names.empty() ? names : ", " + names;
}

} // namespace quorvane
