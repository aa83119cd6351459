// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Synthetic Hall measurements for the fit tests, made without the solver: Boltzmann carrier
// statistics written out from its formulas in long double, charge neutrality solved by plain
// bisection over the Fermi level inside the gap (with Altermatt et al.'s ionization where the
// inputs choose it), and noise from a fixed-seed Mersenne Twister
// through a Box-Muller transform of our own (the standard distributions differ between
// libraries, so their numbers would too). It shares with the solver only the model's formulas
// and the physical constants.

#include "core/carrier_solver.h"
#include "core/measurement.h"
#include "core/physical_constants.h"

#include <cmath>
#include <numbers>
#include <random>
#include <vector>

namespace quorvane::test {

// ln n and ln p, cm^-3, of the model `inputs` at T in Boltzmann statistics, and where its
// Fermi level lies from the band edges, (Ef - Ec) / kT and (Ev - Ef) / kT.
struct ReferenceLogDensities
{
    long double electrons;
    long double holes;
    long double aboveConductionEdge = 0;
    long double belowValenceEdge = 0;
};

// A level's energy (meV) and the share of its density that can be neutral: the table's energy
// and all of it, or under Altermatt et al.'s ionization (J. Appl. Phys. 100, 113714 and 113715
// (2006), Table 1, typed again here) E0 / (1 + (N / Nref)^c) and 1 / (1 + (N / Nb)^d).
struct ReferenceLevel
{
    long double energyMeV;
    long double neutral;
};

inline ReferenceLevel referenceLevel(const SolverInputs &inputs, const DopantLevel &level)
{
    struct Parameters
    {
        long double Nref, c, Nb, d;
    };
    Parameters parameters {};
    switch (inputs.models.ionization == IonizationModel::Altermatt2006 ? level.species
                                                                       : DopantSpecies::Other) {
    case DopantSpecies::Other:
        return {level.ionizationEnergyMeV, 1};
    case DopantSpecies::Phosphorus:
        parameters = {3e18L, 2, 6e18L, 2.3L};
        break;
    case DopantSpecies::Arsenic:
        parameters = {4e18L, 1.5L, 1.4e19L, 3};
        break;
    case DopantSpecies::Boron:
        parameters = {1.7e18L, 1.4L, 6e18L, 2.4L};
        break;
    }
    const long double N = level.densityPerCm3;
    return {level.ionizationEnergyMeV / (1 + std::pow(N / parameters.Nref, parameters.c)),
            1 / (1 + std::pow(N / parameters.Nb, parameters.d))};
}

inline ReferenceLogDensities referenceLogDensities(const SolverInputs &inputs, long double T)
{
    using namespace PhysicalConstants;
    const long double kT = static_cast<long double>(k) * T; // J
    const long double eV = q; // J
    const long double gap = (inputs.eg0 - inputs.alphaE4 * 1e-4L * T * T / (T + inputs.beta)) * eV;
    const auto effectiveDensity = [&](long double massRatio, long double minima) {
        // 2 (2 pi m kT / h^2)^(3/2), m^-3, times the equivalent minima; to cm^-3.
        const long double base = 2 * std::numbers::pi_v<long double> * massRatio * m0 * kT
            / (static_cast<long double>(h) * h);
        return 2 * minima * std::pow(base, 1.5L) * 1e-6L;
    };
    const long double Nc = effectiveDensity(inputs.mdeRatio, inputs.mc);
    const long double Nv = effectiveDensity(inputs.mdhRatio, 1);

    // Negative minus positive charge, cm^-3: it rises with the Fermi level.
    const auto excessNegative = [&](long double Ef) {
        long double negative = Nc * std::exp((Ef - gap) / kT);
        long double positive = Nv * std::exp(-Ef / kT);
        for (const DopantLevel &acceptor : inputs.acceptors) {
            const ReferenceLevel level = referenceLevel(inputs, acceptor);
            const long double Ea = level.energyMeV * 1e-3L * eV;
            negative += acceptor.densityPerCm3
                * ((1 - level.neutral) + level.neutral / (1 + 4 * std::exp((Ea - Ef) / kT)));
        }
        for (const DopantLevel &donor : inputs.donors) {
            const ReferenceLevel level = referenceLevel(inputs, donor);
            const long double Ed = gap - level.energyMeV * 1e-3L * eV;
            positive += donor.densityPerCm3
                * ((1 - level.neutral) + level.neutral / (1 + 2 * std::exp((Ef - Ed) / kT)));
        }
        return negative - positive;
    };
    long double low = 0;
    long double high = gap;
    for (int pass = 0; pass < 200; ++pass) {
        const long double middle = (low + high) / 2;
        if (middle == low || middle == high)
            break;
        (excessNegative(middle) > 0 ? high : low) = middle;
    }
    const long double Ef = (low + high) / 2;
    return {std::log(Nc) + (Ef - gap) / kT, std::log(Nv) - Ef / kT, (Ef - gap) / kT, -Ef / kT};
}

// Normal deviates from a fixed seed, the same on every platform.
class NormalNoise
{
public:
    explicit NormalNoise(unsigned seed)
        : m_engine(seed)
    { }

    double next()
    {
        if (m_hasSpare) {
            m_hasSpare = false;
            return m_spare;
        }
        // Uniform in (0, 1]: 53 random bits, never 0, so the logarithm stays finite.
        const auto uniform = [&] {
            const std::uint64_t bits = (std::uint64_t(m_engine()) << 32 | m_engine()) >> 11;
            return (double(bits) + 1) * 0x1p-53;
        };
        const double radius = std::sqrt(-2 * std::log(uniform()));
        const double angle = 2 * std::numbers::pi * uniform();
        m_spare = radius * std::sin(angle);
        m_hasSpare = true;
        return radius * std::cos(angle);
    }

private:
    std::mt19937 m_engine;
    bool m_hasSpare = false;
    double m_spare = 0;
};

// A Hall measurement of the model `truth` at `temperatures`: n_Hall = n / r_H and p_Hall likewise
// for the columns asked for, each times e^(scatter * z), z a normal deviate. With `sigmas`, the
// file's sigma columns state that scatter (sigma = scatter * value).
struct SyntheticMeasurement
{
    bool electrons = true;
    bool holes = false;
    bool sigmas = false;
    double scatter = 0.05;
    double hallFactor = 1.0;
};

inline Measurement syntheticMeasurement(const SolverInputs &truth,
                                        const std::vector<double> &temperatures,
                                        const SyntheticMeasurement &how, unsigned seed)
{
    NormalNoise noise(seed);
    Measurement measurement;
    measurement.temperatures = temperatures;
    for (const double T : temperatures) {
        const ReferenceLogDensities model = referenceLogDensities(truth, T);
        const long double logHallFactor = std::log(static_cast<long double>(how.hallFactor));
        if (how.electrons) {
            const double n
                = double(std::exp(model.electrons - logHallFactor + how.scatter * noise.next()));
            measurement.electrons.push_back(n);
            if (how.sigmas)
                measurement.electronSigmas.push_back(how.scatter * n);
        }
        if (how.holes) {
            const double p
                = double(std::exp(model.holes - logHallFactor + how.scatter * noise.next()));
            measurement.holes.push_back(p);
            if (how.sigmas)
                measurement.holeSigmas.push_back(how.scatter * p);
        }
    }
    return measurement;
}

// `count` temperatures from `from` to `to`, equally spaced in 1/T, as freeze-out data are taken.
inline std::vector<double> inverseTemperatureGrid(double from, double to, int count)
{
    std::vector<double> temperatures;
    for (int i = 0; i < count; ++i) {
        const double inverse = 1 / from + (1 / to - 1 / from) * i / (count - 1);
        temperatures.push_back(1 / inverse);
    }
    return temperatures;
}

} // namespace quorvane::test
