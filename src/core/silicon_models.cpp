// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/silicon_models.h"

#include "core/physical_constants.h"

#include <cmath>

namespace quorvane {

using namespace PhysicalConstants;

// Computes the temperature and doping dependence of silicon's band gap, densities of states and
// dopant levels. The functions share no state and can be called in any order. dopantSpecies picks
// the parameter set altermatt2006 uses, and a name on the wrong side, such as "B" as a donor,
// becomes Other. The full-form densities of states multiply freeElectronStates by a mass factor,
// while the parametrised pair are plain power laws.
DopantSpecies dopantSpecies(std::string_view element, bool donor)
{
    if (donor && element == "P")
        return DopantSpecies::Phosphorus;
    if (donor && element == "As")
        return DopantSpecies::Arsenic;
    if (!donor && element == "B")
        return DopantSpecies::Boron;
    return DopantSpecies::Other;
}

namespace SiliconModels {

namespace {

// 2 (2 pi m0 k T / h^2)^(3/2): a band of the free electron's mass, m^-3.
double freeElectronStates(double T)
{
    return std::pow(2 * pi * m0 * k * T / (h * h), 1.5) * 2;
}

} // namespace

double passlerBandGap(double eg0, double T)
{
    constexpr double a = 3.23e-4; // eV/K
    constexpr double theta = 446; // K
    constexpr double delta = 0.51;
    // Keeps theta / T from dividing by zero; written negated so that a NaN also returns eg0.
    if (!(T > 0))
        return eg0;
    const double x = 2 * T / theta;
    const double x2 = x * x;
    const double x3 = x2 * x;
    // Near 0 K expm1 overflows to infinity and g becomes 0, so the gap tends to eg0.
    const double g = (1 - 3 * delta * delta) / std::expm1(theta / T);
    const double sum = pi * pi * x2 / (3 * (1 + delta * delta)) + (3 * delta * delta - 1) * x3 / 4
        + 8 * x2 * x2 / 3 + x3 * x3;
    // (1 + sum)^(1/6) - 1 without the cancellation of a few kelvin.
    const double rootLessOne = std::expm1(std::log1p(sum) / 6);
    return eg0 - a * theta * (g + 1.5 * delta * delta * rootLessOne);
}

double green1990ParametrisedConduction(double T)
{
    // The coefficient is in m^-3: 2.86e19 cm^-3 times 1e6.
    return 2.86e25 * std::pow(T / 300, 1.58);
}

double green1990ParametrisedValence(double T)
{
    return 3.10e25 * std::pow(T / 300, 1.85);
}

double green1990Conduction(double T, double gapRatio)
{
    constexpr double longitudinalMass = 0.9163;
    // The mass term is linear in gapRatio; at a ratio of 1 it is 6 * 0.1905 * sqrt(0.9163), about
    // 1.094.
    const double transverseMass = 0.1905 * gapRatio;
    // m_dc = 6^(2/3) (mt^2 ml)^(1/3): (m_dc)^(3/2) = 6 mt sqrt(ml).
    const double massTerm = 6 * transverseMass * std::sqrt(longitudinalMass);
    return freeElectronStates(T) * massTerm;
}

double green1990Valence(double T)
{
    const double numerator = 0.4435870
        + T * (0.3609528e-2 + T * (0.1173515e-3 + T * (0.1263218e-5 + T * 0.3025581e-8)));
    const double denominator
        = 1 + T * (0.4683382e-2 + T * (0.2286895e-3 + T * (0.7469271e-6 + T * 0.1727481e-8)));
    return freeElectronStates(T) * (numerator / denominator);
}

double couderc2014Conduction(double T)
{
    return freeElectronStates(T) * (((-4.609e-10 * T + 6.7523e-7) * T - 1.312e-5) * T + 1.094);
}

double couderc2014Valence(double T)
{
    return freeElectronStates(T) * (((2.525e-9 * T - 4.689e-6) * T + 3.376e-3) * T + 0.3426);
}

AltermattLevel altermatt2006(DopantSpecies species, double densityPerCm3)
{
    struct Parameters
    {
        double energyReference; // Nref, cm^-3
        double energyExponent; // c
        double neutralReference; // Nb, cm^-3
        double neutralExponent; // d
    };
    Parameters parameters {};
    switch (species) {
    case DopantSpecies::Other:
        return {1, 1, 0};
    case DopantSpecies::Phosphorus:
        parameters = {3e18, 2, 6e18, 2.3};
        break;
    case DopantSpecies::Arsenic:
        parameters = {4e18, 1.5, 1.4e19, 3};
        break;
    case DopantSpecies::Boron:
        parameters = {1.7e18, 1.4, 6e18, 2.4};
        break;
    }
    // A negative or NaN density counts as 0, which gives the factors 1, 1, 0; pow of a negative
    // base with a fractional exponent would give NaN.
    const double N = std::fmax(densityPerCm3, 0.0);
    const double neutralTerm
        = std::pow(N / parameters.neutralReference, parameters.neutralExponent);
    // Phosphorus at 3e18: the energy factor is 1 / (1 + 1) = 0.5, neutralTerm is 0.5^2.3, about
    // 0.203, and the neutral and charged factors are about 0.831 and 0.169.
    return {1 / (1 + std::pow(N / parameters.energyReference, parameters.energyExponent)),
            1 / (1 + neutralTerm), neutralTerm / (1 + neutralTerm)};
}

double bandGapNarrowing(NarrowingModel model, double totalDensityPerCm3)
{
    double V1 = 0; // eV
    double reference = 1; // cm^-3
    switch (model) {
    case NarrowingModel::None:
        return 0;
    case NarrowingModel::Slotboom1976:
        V1 = 9e-3;
        reference = 1e17;
        break;
    case NarrowingModel::Klaassen1992:
        V1 = 6.92e-3;
        reference = 1.3e17;
        break;
    }
    if (!(totalDensityPerCm3 > 0))
        return 0;
    const double logarithm = std::log(totalDensityPerCm3 / reference);
    // ln + sqrt(ln^2 + 0.5) cancels for light doping (ln far below 0): rewritten there as
    // 0.5 / (sqrt(ln^2 + 0.5) - ln).
    const double root = std::sqrt(logarithm * logarithm + 0.5);
    // Both forms are equal algebraically and meet at ln = 0. Slotboom1976 at 1e18: ln is 2.303 and
    // root 2.409, so the result is about 0.0424 eV. At 1e14 ln is -6.908 and the second form gives
    // about 0.0003 eV.
    return V1 * (logarithm >= 0 ? logarithm + root : 0.5 / (root - logarithm));
}

} // namespace SiliconModels

} // namespace quorvane
