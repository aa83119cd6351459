#include "core/carrier_solver.h"

#include "core/physical_constants.h"

#include <cmath>

namespace quorvane {

using namespace PhysicalConstants;

namespace {

constexpr double PerCubicCentimetreToPerCubicMetre = 1e6;
constexpr double PerCubicMetreToPerCubicCentimetre = 1e-6;

} // namespace

CarrierSolver::CarrierSolver(const SolverInputs &inputs)
    : m_eg0(inputs.Eg0 * q)
    , m_alpha(inputs.AlphaE4 * 0.0001)
    , m_beta(inputs.Beta)
    , m_mc(inputs.Mc)
    , m_electronMass(inputs.MdeRatio * m0)
    , m_holeMass(inputs.MdhRatio * m0)
    , m_donors(toSI(inputs.Donors))
    , m_acceptors(toSI(inputs.Acceptors))
    , m_donorTotal(totalDensity(m_donors))
    , m_acceptorTotal(totalDensity(m_acceptors))
{ }

// meV to J and cm^-3 to m^-3.
std::vector<CarrierSolver::Level> CarrierSolver::toSI(const std::vector<DopantLevel> &levels)
{
    std::vector<Level> converted;
    converted.reserve(levels.size());
    for (const DopantLevel &level : levels)
        converted.push_back({level.ionizationEnergyMeV * q * 0.001,
                             level.densityPerCm3 * PerCubicCentimetreToPerCubicMetre});
    return converted;
}

// Added in list order onto 0, so the totals compare the same way in every run.
double CarrierSolver::totalDensity(const std::vector<Level> &levels)
{
    double total = 0.0;
    for (const Level &level : levels)
        total += level.density;
    return total;
}

ConductionType CarrierSolver::Classify() const
{
    if (m_acceptorTotal > m_donorTotal)
        return ConductionType::PType;
    if (m_acceptorTotal < m_donorTotal)
        return ConductionType::NType;
    return ConductionType::Intrinsic;
}

double CarrierSolver::conductionBandDensityOfStates(double T) const
{
    return std::pow(2 * pi * m_electronMass * k * T / (h * h), 1.5) * (2 * m_mc);
}

double CarrierSolver::valenceBandDensityOfStates(double T) const
{
    // No factor for equivalent maxima in the valence band.
    return std::pow(2 * pi * m_holeMass * k * T / (h * h), 1.5) * 2;
}

double CarrierSolver::bandGap(double T) const
{
    // Varshni law; alpha * q is the coefficient in J/K.
    return m_eg0 - m_alpha * T * T * q / (T + m_beta);
}

ResultRow CarrierSolver::SolveAt(double T) const
{
    if (Classify() == ConductionType::Intrinsic)
        return solveIntrinsic(T);
    return solveDoped(T, Bisection::StopAtFixedPoint);
}

ResultRow CarrierSolver::SolveAtWithAllPasses(double T) const
{
    if (Classify() == ConductionType::Intrinsic)
        return solveIntrinsic(T);
    return solveDoped(T, Bisection::AllPasses);
}

ResultRow CarrierSolver::solveIntrinsic(double T) const
{
    const double B = 1 / (k * T);
    const double Nc = conductionBandDensityOfStates(T);
    const double Nv = valenceBandDensityOfStates(T);
    const double Eg = bandGap(T);

    const double ni = std::pow(Nc * Nv, 0.5) * std::exp(-Eg * B * 0.5); // m^-3
    const double Ef = std::log(Nv / Nc) * (k * T * 0.5) + Eg * 0.5; // J
    const double density = ni * PerCubicMetreToPerCubicCentimetre;
    return {T, density, density, Ef / q, Eg / q};
}

// Donor degeneracy factor 2. The exponential and the fraction are taken in extended precision,
// since exp() of the level's distance overflows a double long before it overflows long double.
double CarrierSolver::ionizedDonorDensity(double Ef, double Eg, double B) const
{
    double ionized = 0.0; // m^-3
    for (const Level &donor : m_donors) {
        const long double boltzmann
            = std::exp(static_cast<long double>((Eg - Ef - donor.ionizationEnergy) * B));
        const long double fraction = 1.0L - 1.0L / (1.0L + 0.5L * boltzmann);
        ionized += static_cast<double>(fraction * donor.density);
    }
    return ionized;
}

// Acceptor degeneracy factor 4.
double CarrierSolver::ionizedAcceptorDensity(double Ef, double B) const
{
    double ionized = 0.0; // m^-3
    for (const Level &acceptor : m_acceptors) {
        const long double boltzmann
            = std::exp(static_cast<long double>((acceptor.ionizationEnergy - Ef) * B));
        const long double fraction = 1.0L / (1.0L + 4.0L * boltzmann);
        ionized += static_cast<double>(fraction * acceptor.density);
    }
    return ionized;
}

ResultRow CarrierSolver::solveDoped(double T, Bisection bisection) const
{
    const double B = 1 / (k * T);
    const double Nc = conductionBandDensityOfStates(T);
    const double Nv = valenceBandDensityOfStates(T);
    const double Eg = bandGap(T);

    // Bisection over the whole gap on n + Na- = p + Nd+. A negative Eg (far above any
    // material's range) is used as it is: the interval is then [Eg, 0].
    double lower = 0.0;
    double upper = Eg;
    double Ef = 0.0;
    for (int pass = 0; pass < BisectionPasses; ++pass) {
        Ef = (upper + lower) * 0.5;
        const double n = std::exp((Ef - Eg) * B) * Nc;
        const double p = std::exp(-Ef * B) * Nv;
        const double negativeCharge = n + ionizedAcceptorDensity(Ef, B);
        const double positiveCharge = p + ionizedDonorDensity(Ef, Eg, B);
        const double previousLower = lower;
        const double previousUpper = upper;
        if (negativeCharge > positiveCharge)
            upper = Ef;
        else if (negativeCharge < positiveCharge)
            lower = Ef;
        // A pass that moves neither bound is a fixed point: every later pass would compute
        // the same midpoint, so the remaining passes cannot change Ef.
        if (bisection == Bisection::StopAtFixedPoint && lower == previousLower
            && upper == previousUpper)
            break;
    }

    const double n = std::exp((Ef - Eg) * B) * Nc * PerCubicMetreToPerCubicCentimetre;
    const double p = std::exp(-Ef * B) * Nv * PerCubicMetreToPerCubicCentimetre;
    return {T, n, p, Ef / q, Eg / q};
}

} // namespace quorvane
