// SPDX-License-Identifier: GPL-3.0-or-later
// Construction, the densities of states and the band gap, and the choice of root search:
// the Boltzmann bisection is in boltzmann_bisection.cpp, the Fermi-Dirac search in
// fermi_dirac_search.cpp.
#include "core/carrier_solver.h"

#include "core/carrier_solver_internal.h"
#include "core/fermi_dirac_integral.h"
#include "core/physical_constants.h"

#include <algorithm>
#include <cmath>

namespace quorvane {

using namespace PhysicalConstants;
using namespace SolverInternals;

// Converts the inputs to SI once, gives the densities of states and the band gap at a temperature,
// and sends each solve to the intrinsic formula, the Fermi-Dirac search or the Boltzmann
// bisection. The order of the members matters to the constructor: toSI() adds to the always
// charged sums while it builds the levels, so the sums must be initialized before the lists, and
// the checks on the levels need the finished lists. Given a Fermi level in eV, such as a solved
// row's, other methods derive the logarithms of the densities and the ionized fraction of each
// level.
CarrierSolver::CarrierSolver(const SolverInputs &inputs, const StopRequest *stop)
    : m_eg0(inputs.eg0 * q)
    , m_eg0ElectronVolts(inputs.eg0)
    , m_models(inputs.models)
    , m_narrowing(SiliconModels::bandGapNarrowing(
                      inputs.models.narrowing,
                      (totalInputDensity(inputs.donors) + totalInputDensity(inputs.acceptors))
                          * PerCubicMetreToPerCubicCentimetre)
                  * q)
    , m_alpha(inputs.alphaE4 * 0.0001)
    , m_beta(inputs.beta)
    , m_mc(inputs.mc)
    , m_electronMass(inputs.mdeRatio * m0)
    , m_holeMass(inputs.mdhRatio * m0)
    , m_donors(toSI(inputs.donors, inputs.models.ionization, m_alwaysChargedDonors, stop))
    , m_acceptors(
          toSI(inputs.acceptors, inputs.models.ionization, m_alwaysChargedAcceptors, stop))
    , m_donorTotal(totalInputDensity(inputs.donors))
    , m_acceptorTotal(totalInputDensity(inputs.acceptors))
    , m_levelsAllowSkipping(levelsAreMonotone(m_donors) && levelsAreMonotone(m_acceptors))
    , m_largestIonizationEnergy(
          std::max(largestIonizationEnergy(m_donors), largestIonizationEnergy(m_acceptors)))
{ }

// meV to J and cm^-3 to m^-3. A stop leaves the rest unconverted.
std::vector<CarrierSolver::Level> CarrierSolver::toSI(const std::vector<DopantLevel> &levels,
                                                      IonizationModel model, double &alwaysCharged,
                                                      const StopRequest *stop)
{
    std::vector<Level> converted;
    converted.reserve(levels.size());
    for (const DopantLevel &level : levels) {
        // Each turn adds one level, so the size is the index of the next one: the flag is read
        // before levels 0, 4096, 8192 and so on. Relaxed order is enough, as nothing but the flag
        // is taken from the thread that sets it.
        if (stop && converted.size() % StopCheckLevels == 0
            && stop->load(std::memory_order_relaxed))
            break;
        const double density = level.densityPerCm3 * PerCubicCentimetreToPerCubicMetre;
        const double energy = level.ionizationEnergyMeV * q * 0.001;
        // These levels keep the energy and the density as given, with a charged share of 0.
        if (model == IonizationModel::Constant || level.species == DopantSpecies::Other) {
            converted.push_back({energy, density});
            continue;
        }
        const SiliconModels::AltermattLevel altermatt
            = SiliconModels::altermatt2006(level.species, level.densityPerCm3);
        // The stored density is only the part whose charge depends on the Fermi level. With a
        // neutral factor of 0.9 and a charged factor of 0.1, a level of 1e24 m^-3 is stored as
        // 9e23 and adds 1e23 to the sum below.
        converted.push_back({energy * altermatt.energyFactor, density * altermatt.neutralFactor,
                             altermatt.chargedFactor});
        alwaysCharged += density * altermatt.chargedFactor;
    }
    return converted;
}

// Added in list order onto 0, so the totals compare the same way in every run; each level
// whole, whatever part of it the ionization model holds always charged.
double CarrierSolver::totalInputDensity(const std::vector<DopantLevel> &levels)
{
    double total = 0.0;
    for (const DopantLevel &level : levels)
        total += level.densityPerCm3 * PerCubicCentimetreToPerCubicMetre;
    return total;
}

// A negative or unknown density would make a side of the balance fall where it should rise.
bool CarrierSolver::levelsAreMonotone(const std::vector<Level> &levels)
{
    // A NaN density fails both comparisons and is refused like a negative one. An empty list
    // passes.
    return std::all_of(levels.begin(), levels.end(), [](const Level &level) {
        return std::isfinite(level.ionizationEnergy) && level.density >= 0
            && level.density <= MaximumDensity;
    });
}

// Goes by magnitude, so a negative energy counts by its size, and gives 0 for an empty list. A NaN
// energy leaves the maximum as it was, because std::max returns its first argument then;
// levelsAreMonotone() refuses such a level.
double CarrierSolver::largestIonizationEnergy(const std::vector<Level> &levels)
{
    double largest = 0.0;
    for (const Level &level : levels)
        largest = std::max(largest, std::fabs(level.ionizationEnergy));
    return largest;
}

// Compares the totals as given, not the ionized parts, so the type is the same at every
// temperature. There is no tolerance: the smallest difference between the totals makes the solver
// doped. Two totals of 0 are intrinsic.
ConductionType CarrierSolver::conductionType() const
{
    if (m_acceptorTotal > m_donorTotal)
        return ConductionType::PType;
    if (m_acceptorTotal < m_donorTotal)
        return ConductionType::NType;
    return ConductionType::Intrinsic;
}

bool CarrierSolver::takesIntrinsicFormula() const
{
    return m_models.statistics == Statistics::Boltzmann
        && conductionType() == ConductionType::Intrinsic;
}

bool CarrierSolver::intrinsicFormulaLeavesOutLevels() const
{
    // The totals are equal once the first test holds, so looking at the donors' alone is enough.
    return takesIntrinsicFormula() && m_donorTotal > 0;
}

CarrierSolver::LogDensities CarrierSolver::logDensitiesAt(double T, double fermiLevel) const
{
    // The exponents from the energies in eV, as the rows give them.
    const double B = 1 / (k * T);
    // Both exponents are negative inside the gap: with Eg = 1.12 eV and Ef = 0.56 eV at 300 K each
    // is about -21.7. They are added to the logarithms of Nc and Nv and never raised to a power,
    // so an exponent of -1000 still gives a finite result.
    const double electronExponent = (fermiLevel - bandGap(T) / q) * q * B;
    const double holeExponent = -fermiLevel * q * B;
    const double logNc
        = std::log(conductionBandDensityOfStates(T) * PerCubicMetreToPerCubicCentimetre);
    const double logNv
        = std::log(valenceBandDensityOfStates(T) * PerCubicMetreToPerCubicCentimetre);
    if (m_models.statistics == Statistics::FermiDirac) {
        return {logNc + static_cast<double>(logFermiDiracHalf(electronExponent)),
                logNv + static_cast<double>(logFermiDiracHalf(holeExponent))};
    }
    return {logNc + electronExponent, logNv + holeExponent};
}

CarrierSolver::IonizedFractions CarrierSolver::ionizedFractionsAt(double T, double fermiLevel) const
{
    // T is widened before the product, so that B is computed in extended precision from the start.
    const long double B = 1 / (k * static_cast<long double>(T));
    const long double Ef = fermiLevel * static_cast<long double>(q); // J
    const long double Ec = bandGap(T);
    // 1 / (1 + e^z) for z = ln g + the level's distance to the Fermi level over kT: e^z in
    // extended precision overflows only to a fraction of 0, never to a wrong one.
    // A level's part always charged, (1 - b), joins it: (1 - b) + b / (1 + e^z).
    const auto fraction = [](long double z, double chargedShare = 0.0) {
        return static_cast<double>(chargedShare + (1 - chargedShare) / (1 + std::exp(z)));
    };
    IonizedFractions fractions;
    fractions.donors.reserve(m_donors.size());
    // With Ef on the donor's level z is ln 2, so a third of the level is ionized, not half; a
    // higher Ef fills the level and lowers the fraction.
    for (const Level &donor : m_donors)
        fractions.donors.push_back(
            fraction(std::log(DonorDegeneracy) + (Ef - (Ec - donor.ionizationEnergy)) * B,
                     donor.chargedShare));
    fractions.acceptors.reserve(m_acceptors.size());
    // The sign of the distance is turned round, as an acceptor is charged when it is filled: with
    // Ef on its level the fraction is 1 / 5, and a higher Ef raises it.
    for (const Level &acceptor : m_acceptors)
        fractions.acceptors.push_back(
            fraction(std::log(AcceptorDegeneracy) + (acceptor.ionizationEnergy - Ef) * B,
                     acceptor.chargedShare));
    return fractions;
}

CarrierSolver::LevelEnergies CarrierSolver::ionizationEnergiesMeV() const
{
    // Undoes the factor of toSI(), so an unchanged energy may differ from its input in the last
    // digits.
    const auto inMeV = [](const std::vector<Level> &levels) {
        std::vector<double> energies;
        energies.reserve(levels.size());
        for (const Level &level : levels)
            energies.push_back(level.ionizationEnergy / (q * 0.001));
        return energies;
    };
    return {inMeV(m_donors), inMeV(m_acceptors)};
}

double CarrierSolver::conductionBandDensityOfStates(double T) const
{
    switch (m_models.densityOfStates) {
    case DensityOfStatesModel::Designed:
        break;
    case DensityOfStatesModel::Green1990Parametrised:
        return SiliconModels::green1990ParametrisedConduction(T);
    case DensityOfStatesModel::Green1990:
        // Takes the gap without narrowing, so that the doping does not change Nc through this
        // ratio. Both gaps are in J and the units cancel.
        return SiliconModels::green1990Conduction(T, m_eg0 / unnarrowedBandGap(T));
    case DensityOfStatesModel::Couderc2014:
        return SiliconModels::couderc2014Conduction(T);
    }
    // The factor 2 is for spin and m_mc for the equivalent minima. Nc grows as T^1.5: four times
    // the temperature gives eight times the density.
    return std::pow(2 * pi * m_electronMass * k * T / (h * h), 1.5) * (2 * m_mc);
}

double CarrierSolver::valenceBandDensityOfStates(double T) const
{
    switch (m_models.densityOfStates) {
    case DensityOfStatesModel::Designed:
        break;
    case DensityOfStatesModel::Green1990Parametrised:
        return SiliconModels::green1990ParametrisedValence(T);
    case DensityOfStatesModel::Green1990:
        return SiliconModels::green1990Valence(T);
    case DensityOfStatesModel::Couderc2014:
        return SiliconModels::couderc2014Valence(T);
    }
    // No factor for equivalent maxima in the valence band.
    return std::pow(2 * pi * m_holeMass * k * T / (h * h), 1.5) * 2;
}

// The result is in J under either model. The published model works in eV, so it takes the gap at 0
// K as given and is converted after. For Varshni, an alpha of 0.000473 eV/K and a beta of 636 K
// lower the gap by about 0.045 eV at 300 K.
double CarrierSolver::unnarrowedBandGap(double T) const
{
    if (m_models.bandGap == BandGapModel::Passler2002)
        return SiliconModels::passlerBandGap(m_eg0ElectronVolts, T) * q;
    // Varshni law; alpha * q is the coefficient in J/K.
    return m_eg0 - m_alpha * T * T * q / (T + m_beta);
}

double CarrierSolver::bandGap(double T) const
{
    // The designed model subtracts nothing, not even 0.
    if (m_models.narrowing == NarrowingModel::None)
        return unnarrowedBandGap(T);
    return unnarrowedBandGap(T) - m_narrowing;
}

ResultRow CarrierSolver::solveAt(double T) const
{
    return solveAt(T, Bisection::SkipDecidedPasses);
}

ResultRow CarrierSolver::solveAt(double T, const StopRequest *stop) const
{
    return solveAt(T, Bisection::SkipDecidedPasses, nullptr, stop);
}

// The intrinsic formula returns before the count, so the caller's counter keeps its value there.
// Otherwise the evaluations are added to it, not stored, so one counter can sum over many
// temperatures; the caller must set it to a start value.
ResultRow CarrierSolver::solveAt(double T, Bisection bisection, int *chargeEvaluations,
                                 const StopRequest *stop) const
{
    int evaluations = 0;
    ResultRow row;
    if (takesIntrinsicFormula())
        return solveIntrinsic(T);
    if (m_models.statistics == Statistics::FermiDirac)
        row = solveFermiDirac(T, stop, evaluations);
    else
        row = solveDoped(T, bisection, stop, evaluations);
    if (chargeEvaluations)
        *chargeEvaluations += evaluations;
    return row;
}

CarrierSolver::Conditions CarrierSolver::conditionsAt(double T, const StopRequest *stop) const
{
    // The values must follow the order of the members of Conditions: most are doubles, so two of
    // them swapped would still compile.
    return {1 / (k * T), conductionBandDensityOfStates(T), valenceBandDensityOfStates(T),
            bandGap(T), stop};
}

ResultRow CarrierSolver::solveIntrinsic(double T) const
{
    const Conditions c = conditionsAt(T);
    // With Boltzmann statistics n p = Nc Nv e^(-Eg / kT) wherever Ef lies, so n = p gives ni as
    // its root, without a search.
    const double ni = std::pow(c.Nc * c.Nv, 0.5) * std::exp(-c.Eg * c.B * 0.5); // m^-3
    // Nc e^((Ef - Eg) / kT) = Nv e^(-Ef / kT) solved for Ef. With Nc = Nv the level lies at
    // midgap; with Nc = 2 Nv at 300 K it lies about 0.009 eV below.
    const double Ef = std::log(c.Nv / c.Nc) * (k * T * 0.5) + c.Eg * 0.5; // J
    const double density = ni * PerCubicMetreToPerCubicCentimetre;
    return {T, density, density, Ef / q, c.Eg / q};
}

} // namespace quorvane
