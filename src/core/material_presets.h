// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The built-in materials and their impurity catalogues. An element is found by its position
// in its material's catalogue, never by its name (silicon's donors "Ag" and "Hg" share an energy).

#include "core/impurity_kind.h"

#include <optional>
#include <string>
#include <vector>

namespace quorvane {

struct CatalogueEntry
{
    std::string element;
    double energyMeV = 0.0; // donor: Ec - Ed, acceptor: Ea - Ev
};

struct MaterialPreset
{
    std::string name;
    double eg0 = 0.0; // eV
    double alphaE4 = 0.0; // 1e-4 eV/K
    double beta = 0.0; // K
    double mc = 0.0;
    double mdeRatio = 0.0;
    double mdhRatio = 0.0;
    std::vector<CatalogueEntry> donors;
    std::vector<CatalogueEntry> acceptors;
};

// Si, Ge, GaAs: the material selector lists them in this order.
const std::vector<MaterialPreset> &materialPresets();

// The preset named exactly `name` (case-sensitive, whole text), if any.
const MaterialPreset *findMaterialPreset(const std::string &name);

// The energy of the element at `elementPosition` of `preset`'s catalogue; nullopt where there
// is none (no preset, no element selected, a position past the catalogue).
std::optional<double> catalogueEnergyMeV(const MaterialPreset *preset, ImpurityKind kind,
                                         int elementPosition);

} // namespace quorvane
