// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The settings of the "defult" command (Si, Sb donor, B acceptor, 10 K to 1000 K) with a step
// of the benchmark's choosing: the sweeps the benchmarks time and measure.

#include "core/data_file_codec.h"

#include <string>

namespace quorvane::bench {

inline DataFileSettings defultSettings(const std::string &stepT)
{
    DataFileSettings settings;
    settings.material = "Si";
    settings.startT = "10";
    settings.endT = "1000";
    settings.stepT = stepT;
    settings.eg0 = "1.17";
    settings.alphaE4 = "4.73";
    settings.beta = "636";
    settings.mc = "6";
    settings.mdeRatio = "0.33";
    settings.mdhRatio = "0.55";
    settings.donors = {{"Sb", "39", "1E16"}};
    settings.acceptors = {{"B", "45", "10000000000"}};
    return settings;
}

} // namespace quorvane::bench
