// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/material_presets.h"

namespace quorvane {

// Holds the table of built-in materials and looks up a material by its name and an impurity's
// energy by its position. The table is built on the first call and lives until the program ends,
// so the pointers findMaterialPreset returns stay valid.
const std::vector<MaterialPreset> &materialPresets()
{
    // The values fill MaterialPreset by position, from the name through the six numbers to donors
    // and acceptors, so a field moved there must move in each row here.
    static const std::vector<MaterialPreset> presets = {
        {"Si",
         1.17,
         4.73,
         636,
         6,
         0.33,
         0.55,
         {{"Li", 33},
          {"Sb", 39},
          {"P", 45},
          {"As", 54},
          {"Bi", 69},
          {"Mn", 530},
          {"Ag", 330},
          {"Pt", 370},
          {"Hg", 330}},
         // "Ti" is titanium here; germanium's list has thallium "Tl".
         {{"B", 45},
          {"Al", 67},
          {"Ga", 72},
          {"In", 160},
          {"Ti", 210},
          {"Co", 350},
          {"O", 410},
          {"Ag", 330},
          {"Hg", 360}}},
        {"Ge",
         0.7437,
         4.774,
         235,
         4,
         0.22,
         0.29,
         {{"Li", 9.3}, {"Sb", 9.6}, {"P", 12}, {"As", 13}, {"S", 180}},
         {{"B", 10}, {"Al", 10}, {"Tl", 10}, {"Ga", 11}, {"In", 11}}},
        {"GaAs",
         1.519,
         5.405,
         204,
         1,
         0.067,
         0.47,
         {{"Te", 3}, {"Si", 5.8}},
         {{"Mg", 28},
          {"C", 26},
          {"Cd", 35},
          {"Li", 23},
          {"Zn", 31},
          {"Mn", 95},
          {"Co", 160},
          {"Ni", 210},
          {"Si", 35},
          {"Ge", 70},
          {"Cr", 630}}},
    };
    return presets;
}

const MaterialPreset *findMaterialPreset(const std::string &name)
{
    for (const MaterialPreset &preset : materialPresets()) {
        if (preset.name == name)
            return &preset;
    }
    return nullptr;
}

std::optional<double> catalogueEnergyMeV(const MaterialPreset *preset, ImpurityKind kind,
                                         int elementPosition)
{
    if (!preset)
        return std::nullopt;
    const auto &catalogue = kind == ImpurityKind::Donor ? preset->donors : preset->acceptors;
    // The sign is tested before the cast to an unsigned index. Silicon has nine donors, so
    // positions 0 to 8 give an energy, position 2 (P) gives 45, and -1 or 9 gives nothing.
    if (elementPosition < 0 || elementPosition >= static_cast<int>(catalogue.size()))
        return std::nullopt;
    return catalogue[static_cast<std::size_t>(elementPosition)].energyMeV;
}

} // namespace quorvane
