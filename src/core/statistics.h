// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string_view>

namespace quorvane {

// How the free electrons and holes fill their bands. Boltzmann is the designed model, exact
// only while the Fermi level stays a few kT inside the gap; Fermi-Dirac holds wherever it lies,
// in a band included.
enum class Statistics { Boltzmann, FermiDirac };

// The statistics' names in commands and scripts: "boltzmann", "fermi-dirac".
constexpr std::string_view statisticsName(Statistics statistics)
{
    return statistics == Statistics::FermiDirac ? "fermi-dirac" : "boltzmann";
}

// The statistics named exactly so, if any.
constexpr std::optional<Statistics> parseStatisticsName(std::string_view name)
{
    for (const Statistics statistics : {Statistics::Boltzmann, Statistics::FermiDirac}) {
        if (name == statisticsName(statistics))
            return statistics;
    }
    return std::nullopt;
}

} // namespace quorvane
