// SPDX-License-Identifier: GPL-3.0-or-later
#include "testing/settings_builder.h"

#include <utility>

namespace quorvane::test {

// Builds settings as the texts given, with no parsing or checking here. The presets pass their
// constants through one positional function, and impurity levels are put in afterwards as a
// separate step.
ImpurityLevel level(const char *element, const char *energy, const char *density)
{
    return ImpurityLevel {element, energy, density};
}

// All ten parameters have the same type, so two swapped arguments still compile; keep the order in
// step with the presets' calls.
DataFileSettings settings(const char *material, const char *startT, const char *endT,
                          const char *stepT, const char *eg0, const char *alphaE4, const char *beta,
                          const char *mc, const char *mdeRatio, const char *mdhRatio)
{
    DataFileSettings result;
    result.material = material;
    result.startT = startT;
    result.endT = endT;
    result.stepT = stepT;
    result.eg0 = eg0;
    result.alphaE4 = alphaE4;
    result.beta = beta;
    result.mc = mc;
    result.mdeRatio = mdeRatio;
    result.mdhRatio = mdhRatio;
    return result;
}

DataFileSettings siliconSettings(const char *startT, const char *endT, const char *stepT)
{
    return settings("Si", startT, endT, stepT, "1.17", "4.73", "636", "6", "0.33", "0.55");
}

DataFileSettings germaniumSettings(const char *endT)
{
    return settings("Ge", "100", endT, "10", "0.7437", "4.774", "235", "4", "0.22", "0.29");
}

// Works on its own copy of `base`. Both lists are replaced, not extended, so an empty argument
// clears that side.
DataFileSettings withImpurities(DataFileSettings base, std::vector<ImpurityLevel> donors,
                                std::vector<ImpurityLevel> acceptors)
{
    base.donors = std::move(donors);
    base.acceptors = std::move(acceptors);
    return base;
}

DataFileSettings defultSettings(const std::string &stepT)
{
    // "10000000000" equals 1E10 as a number but not as a text.
    return withImpurities(siliconSettings("10", "1000", stepT.c_str()), {level("Sb", "39", "1E16")},
                          {level("B", "45", "10000000000")});
}

} // namespace quorvane::test
