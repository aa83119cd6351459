// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The activation energy of a density over a temperature range, from the least-squares line of
// ln(density) against 1/T: E = -k_B * d ln(density) / d(1/T), in meV. The line is drawn over a
// freeze-out or intrinsic range of a run or a measurement.
//
// Units: temperatures in K, densities in cm^-3 (any unit: only their logarithms enter, and the
// unit shifts lnPrefactor alone), energies in meV.

#include <cstddef>
#include <optional>
#include <span>

namespace quorvane {

struct ArrheniusFit
{
    double activationEnergyMeV = 0.0;
    double lnPrefactor = 0.0; // ln density = lnPrefactor - E / (k T)
    std::size_t pointCount = 0; // the points the line was fitted to
};

// The line through the points (temperaturesK[i], densitiesCm3[i]) whose temperature lies in
// [lowestK, highestK] (the bounds in either order) and is above 0, skipping densities that are
// not finite or not above 0; entries of the longer span beyond the shorter have no partner and
// are ignored. Nothing with fewer than two such points or when their temperatures are all equal.
// Only logarithms are taken, so densities from the smallest to the largest double are fitted.
std::optional<ArrheniusFit> fitArrhenius(std::span<const double> temperaturesK,
                                         std::span<const double> densitiesCm3, double lowestK,
                                         double highestK);

// The line's density at T, exp(lnPrefactor - E / (k T)), in the densities' unit; 0 where it lies
// below the double range, as a chart needs no more.
double arrheniusDensityAt(const ArrheniusFit &fit, double temperatureK);

} // namespace quorvane
