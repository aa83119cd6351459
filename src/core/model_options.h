// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Physics beyond the designed model is a choice the user makes. ModelOptions holds every
// choice of a run; modelOptionTable() describes each option once: its key, its choices and
// their names, its file line and its batch-tool flag. The data file, the batch tool, the
// settings page, reference names and the fit dialog all work from the table, so a new option
// is a field here, a row in model_options.cpp and its physics in the solver.

#include "core/silicon_models.h"
#include "core/statistics.h"

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace quorvane {

// Every option's choice; each default is the designed model.
struct ModelOptions
{
    bool operator==(const ModelOptions &) const = default;

    Statistics statistics = Statistics::Boltzmann;
    DensityOfStatesModel densityOfStates = DensityOfStatesModel::Designed;
    BandGapModel bandGap = BandGapModel::Varshni;
    IonizationModel ionization = IonizationModel::Constant;
    NarrowingModel narrowing = NarrowingModel::None;
};

// The temperatures, K, over which a model was fitted to measurements.
struct ValidityRange
{
    double lowest;
    double highest;
};

struct ModelChoice
{
    std::string_view machineName; // the batch tool's: "fermi-dirac"
    std::string_view displayName; // the window's and the references': "Pässler 2002"
    // The data file's, in the characters Shift-JIS holds: "Passler 2002".
    std::string_view fileName;
    // The materials (preset names) the choice is made for; empty: every material.
    std::span<const std::string_view> materials = {};
    // Where the model is published: authors, journal, year and DOI; empty for the designed.
    std::string_view reference = {};
    // The temperatures its paper fitted it over, where it states them.
    std::optional<ValidityRange> validity = std::nullopt;
    // What it applies to, where that is less than every level or band: "P, As and B levels".
    std::string_view scope = {};
};

struct ModelOptionDescriptor
{
    std::string_view key; // --model KEY=NAME: "statistics"
    std::string_view fileKey; // the data file's line "Statistics: Fermi-Dirac"
    std::string_view batchFlag; // a flag of its own ("--statistics"), or empty
    // What a choice is of, after its display name: "Fermi-Dirac statistics".
    std::string_view noun;
    // Its choices, the default (the designed model) first.
    std::span<const ModelChoice> choices;
    // Reference names carry even the default choice (they always said which statistics).
    bool namedEvenWhenDefault;
    // The index of the choice in `options`, and setting it.
    std::size_t (*chosen)(const ModelOptions &options);
    void (*choose)(ModelOptions &options, std::size_t choice);
};

// Every option, in the order of their file lines, controls and descriptions.
std::span<const ModelOptionDescriptor> modelOptionTable();

// The option of the given key, or nullptr.
const ModelOptionDescriptor *findModelOption(std::string_view key);
// The index of the choice whose machine name is `name` (exactly), or nothing.
std::optional<std::size_t> findMachineName(const ModelOptionDescriptor &option,
                                           std::string_view name);
// Whether every choice of `option` is made for every material (the statistics).
bool forEveryMaterial(const ModelOptionDescriptor &option);
// Whether `choice` is made for the material of the preset name `material`.
bool madeForMaterial(const ModelChoice &choice, std::string_view material);
// The materials `choice` is made for, as messages name them: "Si", "Si or Ge".
std::string materialList(const ModelChoice &choice);
// Why the models `options` choose cannot be used for `material` (a preset name, as typed): the
// first chosen model made for other materials, 'Couderc 2014 densities of states: published for
// Si, not for "Ge"'. Empty when every one is made for it.
std::string materialMismatchMessage(const ModelOptions &options, std::string_view material);
// The choice `options` makes of `option`.
const ModelChoice &chosenModel(const ModelOptionDescriptor &option, const ModelOptions &options);

// "Fermi-Dirac statistics": a choice and what it is of.
std::string modelChoiceTitle(const ModelOptionDescriptor &option, const ModelChoice &choice);
// The machine names as the batch tool lists them: "boltzmann or fermi-dirac", "a, b or c".
std::string machineNameList(const ModelOptionDescriptor &option);
// Why a model option or choice is unknown, as the batch tool and scripts say it:
// unknown model option "dos2" (statistics, ...); unknown statistics "fd" (boltzmann or
// fermi-dirac).
std::string unknownModelOptionMessage(std::string_view key);
std::string unknownModelChoiceMessage(const ModelOptionDescriptor &option, std::string_view name);
// The statistics' machine names, as commands and scripts give them ("fermi-dirac"), and the
// statistics named exactly so, if any.
std::string_view statisticsName(Statistics statistics);
std::optional<Statistics> parseStatisticsName(std::string_view name);

// The models of a run as its description says them: "Boltzmann statistics".
std::string describeModels(const ModelOptions &options);
// What a reference's name adds for its models: ", Fermi-Dirac".
std::string referenceModelNames(const ModelOptions &options);

} // namespace quorvane
