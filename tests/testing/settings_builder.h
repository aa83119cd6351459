// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The settings the tests and the benchmarks start from, as the window's fields and a data file
// hold them: texts, built in one place.

#include "core/data_file_codec.h"
#include "core/impurity_level.h"

#include <string>
#include <vector>

namespace quorvane::test {

ImpurityLevel level(const char *element, const char *energy, const char *density);

DataFileSettings settings(const char *material, const char *startT, const char *endT,
                          const char *stepT, const char *eg0, const char *alphaE4, const char *beta,
                          const char *mc, const char *mdeRatio, const char *mdhRatio);

// The silicon preset swept from `startT` to `endT` by `stepT`, without impurities.
DataFileSettings siliconSettings(const char *startT = "10", const char *endT = "1000",
                                 const char *stepT = "10");

// The germanium preset from 100 K in 10 K steps to `endT` (390 K: thirty temperatures), without
// impurities.
DataFileSettings germaniumSettings(const char *endT = "390");

DataFileSettings withImpurities(DataFileSettings base, std::vector<ImpurityLevel> donors,
                                std::vector<ImpurityLevel> acceptors);

// The settings of the "defult" command: silicon with its Sb donor and B acceptor, 10 K to
// 1000 K in steps of `stepT`.
DataFileSettings defultSettings(const std::string &stepT = "10");

} // namespace quorvane::test
