// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/arrhenius.h"

#include "core/physical_constants.h"

#include <algorithm>
#include <cmath>

namespace quorvane {

namespace {

// The program's Boltzmann constant in meV/K: E in meV comes straight from a slope in K.
constexpr double BoltzmannMeVPerK = PhysicalConstants::k / PhysicalConstants::q * 1000;

} // namespace

std::optional<ArrheniusFit> fitArrhenius(std::span<const double> temperaturesK,
                                         std::span<const double> densitiesCm3, double lowestK,
                                         double highestK)
{
    const double low = std::min(lowestK, highestK);
    const double high = std::max(lowestK, highestK);
    const std::size_t count = std::min(temperaturesK.size(), densitiesCm3.size());
    const auto usable = [&](std::size_t i) {
        const double T = temperaturesK[i];
        const double density = densitiesCm3[i];
        return T >= low && T <= high && T > 0 && density > 0 && std::isfinite(density);
    };

    // First the means, then the sums about them: 1/T over a narrow range differs from its mean
    // in the last digits only, and sums of raw squares would cancel those away.
    std::size_t points = 0;
    bool temperaturesDiffer = false;
    double firstT = 0.0;
    double inverseSum = 0.0;
    double logSum = 0.0;
    for (std::size_t i = 0; i < count; ++i) {
        if (!usable(i))
            continue;
        if (points == 0)
            firstT = temperaturesK[i];
        else if (temperaturesK[i] != firstT)
            temperaturesDiffer = true;
        ++points;
        inverseSum += 1 / temperaturesK[i];
        logSum += std::log(densitiesCm3[i]);
    }
    // Equal temperatures are told by comparing them: the mean of their 1/T can round off the
    // value itself and leave a spread of rounding errors, with a slope made of nothing else.
    if (points < 2 || !temperaturesDiffer)
        return std::nullopt;
    const double inverseMean = inverseSum / double(points);
    const double logMean = logSum / double(points);

    double inverseSpread = 0.0; // sum of (1/T - mean)^2
    double covariance = 0.0; // sum of (1/T - mean)(ln density - mean)
    for (std::size_t i = 0; i < count; ++i) {
        if (!usable(i))
            continue;
        const double inverse = 1 / temperaturesK[i] - inverseMean;
        covariance += inverse * (std::log(densitiesCm3[i]) - logMean);
        inverseSpread += inverse * inverse;
    }
    if (!(inverseSpread > 0))
        return std::nullopt;
    const double slope = covariance / inverseSpread; // K
    ArrheniusFit fit;
    fit.activationEnergyMeV = -slope * BoltzmannMeVPerK;
    fit.lnPrefactor = logMean - slope * inverseMean;
    fit.pointCount = points;
    return fit;
}

double arrheniusDensityAt(const ArrheniusFit &fit, double temperatureK)
{
    return std::exp(fit.lnPrefactor - fit.activationEnergyMeV / (BoltzmannMeVPerK * temperatureK));
}

} // namespace quorvane
