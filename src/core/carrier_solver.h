// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Carrier statistics of one semiconductor at one temperature.
//
// Units: the inputs (SolverInputs) are in the units the user types (eV, 1e-4 eV/K, K, meV,
// cm^-3); the solver converts them once to SI (J, kg, m^-3, K) and works only in SI; the
// outputs (ResultRow) are converted back to eV and cm^-3. Every energy is measured from the
// valence band edge: Ev = 0 and Ec = Eg(T).
//
// Two statistics. Boltzmann, the designed model: n = Nc exp((Ef - Ec) / kT), p likewise, and the
// Fermi level found by bisection inside the gap. Fermi-Dirac: n = Nc F((Ef - Ec) / kT) and
// p = Nv F((Ev - Ef) / kT), F the Fermi-Dirac integral of order 1/2, with the Fermi level free
// over all reals and neutrality solved with every level (also where the totals are equal). The
// ionized fractions of the levels (degeneracy 2 and 4), Nc, Nv, Eg(T) and conductionType() are the
// same in both.
//
// Published models of silicon (silicon_models.h) may replace Nc and Nv, Eg(T) and the shallow
// levels' energies, and narrow the gap: the narrowing lowers Ec, and every donor level with it.
// A level of Altermatt's model is its energy E(N) and a part (1 - b) N always charged beside a
// level of density b N. Whatever depends only on the densities is fixed once here, whatever
// depends on T once per temperature, never per pass of a root search.

#include "core/model_options.h"
#include "core/silicon_models.h"

#include <atomic>
#include <optional>
#include <vector>

namespace quorvane {

// One donor or acceptor level as the solver sees it.
struct DopantLevel
{
    double ionizationEnergyMeV = 0.0; // donor: Ec - Ed, acceptor: Ea - Ev
    double densityPerCm3 = 0.0;
    // Only the published ionization model tells the species apart.
    DopantSpecies species = DopantSpecies::Other;
};

struct SolverInputs
{
    double eg0 = 0.0; // band gap at 0 K, eV
    double alphaE4 = 0.0; // Varshni alpha in units of 1e-4 eV/K
    double beta = 0.0; // Varshni beta, K
    double mc = 0.0; // equivalent conduction-band minima
    double mdeRatio = 0.0; // electron density-of-states mass / m0
    double mdhRatio = 0.0; // hole density-of-states mass / m0
    std::vector<DopantLevel> donors;
    std::vector<DopantLevel> acceptors;
    ModelOptions models;
};

// The largest density of a level that the solver's SI arithmetic holds with room to spare,
// cm^-3: far above the atoms of any solid (about 1e23 cm^-3), and, as 1e298 m^-3, far enough
// below a double's overflow that no sum of charges reaches it.
inline constexpr double LargestDensityPerCm3 = 1e292;

enum class ConductionType { NType, PType, Intrinsic };

struct ResultRow
{
    double T = 0.0; // K
    double n = 0.0; // cm^-3
    double p = 0.0; // cm^-3
    double Ef = 0.0; // eV above the valence band edge
    double Eg = 0.0; // eV
};

class CarrierSolver
{
public:
    // The bisection's pass count (Boltzmann statistics). Every way of running it below gives the
    // result of making all of them.
    static constexpr int BisectionPasses = 101;

    enum class Bisection {
        // Every pass made, each evaluating the charges: the plain reference.
        AllPasses,
        // Stops at the first pass that moves neither bound, after which every further pass
        // would repeat it.
        StopAtFixedPoint,
        // Also skips evaluating the charges at every midpoint outside a proven rounding-error
        // band around the computed root, where the pass's outcome is known beforehand.
        SkipDecidedPasses,
    };

    // A request to end the work early, set from any thread: looked at every StopCheckLevels
    // levels while a solver is made and before each evaluation of the charges, so a run of
    // hundreds of thousands of levels ends within one evaluation. A solver made, or a row
    // solved, while it was set is cut short: it must not be used.
    using StopRequest = std::atomic<bool>;
    static constexpr std::size_t StopCheckLevels = 4096;

    explicit CarrierSolver(const SolverInputs &inputs, const StopRequest *stop = nullptr);

    ConductionType conductionType() const;
    // True when the solver takes the designed intrinsic formula n = p = ni: Boltzmann statistics
    // with equal donor and acceptor totals. The levels then play no part, where Fermi-Dirac
    // statistics solves neutrality with every one of them.
    bool takesIntrinsicFormula() const;
    // The same, with levels that the formula leaves out: equal totals above zero.
    bool intrinsicFormulaLeavesOutLevels() const;

    // T in K, T > 0. The fastest way: Bisection::SkipDecidedPasses.
    ResultRow solveAt(double T) const;
    // The same, ended early once `stop` (may be null) is set.
    ResultRow solveAt(double T, const StopRequest *stop) const;
    // The bisection run the given way (Bisection::AllPasses: the reference the shortcuts are
    // checked against); when chargeEvaluations is given, the number of times the charge balance
    // was evaluated (each time every level) is added to it. In Fermi-Dirac statistics there is
    // no bisection: every way gives the same root search.
    ResultRow solveAt(double T, Bisection bisection, int *chargeEvaluations = nullptr,
                      const StopRequest *stop = nullptr) const;

    Statistics statistics() const { return m_models.statistics; }

    // A donor level holds one electron of either spin, an acceptor level one hole in either of
    // two degenerate bands of either spin.
    static constexpr long double DonorDegeneracy = 2;
    static constexpr long double AcceptorDegeneracy = 4;

    // ln n and ln p in cm^-3 at temperature T (K) with the Fermi level at fermiLevel (eV above
    // the valence band edge), in this solver's statistics. Taken from the Fermi level rather than
    // as ln(n), which is -inf for a density that leaves the double range.
    struct LogDensities
    {
        double electrons;
        double holes;
    };
    LogDensities logDensitiesAt(double T, double fermiLevel) const;

    // The ionized fraction of each level at T (K) with the Fermi level at fermiLevel (eV above
    // the valence band edge), in the order of the inputs: a donor's 1 / (1 + 2 e^((Ef - Ed) / kT)),
    // an acceptor's 1 / (1 + 4 e^((Ea - Ef) / kT)), without cancellation however small.
    struct IonizedFractions
    {
        std::vector<double> donors;
        std::vector<double> acceptors;
    };
    IonizedFractions ionizedFractionsAt(double T, double fermiLevel) const;

    // Each level's ionization energy as this solver places it, meV, in the order of the inputs:
    // the input's, or its E(N) where Altermatt's ionization model takes the level. A donor level
    // lies that far below Ec = bandGap(T), which the band-gap narrowing lowers with it.
    struct LevelEnergies
    {
        std::vector<double> donors;
        std::vector<double> acceptors;
    };
    LevelEnergies ionizationEnergiesMeV() const;

    // Effective densities of states in m^-3, exposed for checking the physics.
    double conductionBandDensityOfStates(double T) const;
    double valenceBandDensityOfStates(double T) const;
    // Band gap in J.
    double bandGap(double T) const;

private:
    struct Level
    {
        double ionizationEnergy; // J
        double density; // m^-3, without the part always charged
        double chargedShare = 0.0; // of the whole level, always charged
    };

    // What one temperature fixes for all its passes.
    struct Conditions
    {
        double B; // 1/J
        double Nc; // m^-3
        double Nv; // m^-3
        double Eg; // J
        // Ends the root search early once set; may be null.
        const StopRequest *stop = nullptr;
    };

    // Both sides of n + Na- = p + Nd+ at one Fermi level, in m^-3.
    struct Charges
    {
        double negative;
        double positive;
    };

    // The same in extended precision, for Fermi-Dirac statistics: in cold runs both sides lie far
    // below the smallest double. Below about 1 K their logarithms instead.
    struct ExtendedCharges
    {
        long double negative;
        long double positive;
    };

    // Charges with their rates of change in B * Ef (both counted positive), for Newton steps.
    struct ChargesWithSlopes
    {
        Charges charges;
        double negativeSlope;
        double positiveSlope;
    };

    // Bounds on the rounding error of computed charges: |computed - exact| <= relative * exact
    // + absolute for either side (derived above errorBand() in boltzmann_bisection.cpp).
    struct ErrorBand
    {
        double relative;
        double absolute; // m^-3
    };

    // The levels in SI, with the part of each that the ionization model holds always charged
    // added to `alwaysCharged` (m^-3).
    static std::vector<Level> toSI(const std::vector<DopantLevel> &levels, IonizationModel model,
                                   double &alwaysCharged, const StopRequest *stop);
    static bool stopRequested(const Conditions &conditions)
    {
        return conditions.stop && conditions.stop->load(std::memory_order_relaxed);
    }
    static double totalInputDensity(const std::vector<DopantLevel> &levels);
    double unnarrowedBandGap(double T) const; // J
    static bool levelsAreMonotone(const std::vector<Level> &levels);
    static double largestIonizationEnergy(const std::vector<Level> &levels);

    Conditions conditionsAt(double T, const StopRequest *stop = nullptr) const;
    ResultRow solveIntrinsic(double T) const;
    // The Boltzmann bisection, in boltzmann_bisection.cpp.
    ResultRow solveDoped(double T, Bisection bisection, const StopRequest *stop,
                         int &chargeEvaluations) const;
    double bisect(const Conditions &conditions, Bisection bisection, int &chargeEvaluations) const;
    template<bool WithSlopes>
    ChargesWithSlopes chargesAt(double Ef, const Conditions &conditions) const;
    std::optional<ErrorBand> errorBand(const Conditions &conditions) const;
    static bool positiveProven(const Charges &charges, const ErrorBand &band);
    static bool negativeProven(const Charges &charges, const ErrorBand &band);
    double initialFermiLevel(const Conditions &conditions) const;

    // The Fermi-Dirac search, in fermi_dirac_search.cpp.
    ResultRow solveFermiDirac(double T, const StopRequest *stop, int &chargeEvaluations) const;
    // The totals of the levels that a Fermi-Dirac balance counts as wholly charged, in m^-3.
    struct ChargedTotals
    {
        long double acceptors = 0;
        long double donors = 0;
    };

    template<typename Visit>
    ChargedTotals visitLevelCharges(double Ef, const Conditions &conditions,
                                    const Visit &visit) const;
    ExtendedCharges fermiDiracChargesAt(double Ef, const Conditions &conditions) const;
    ExtendedCharges fermiDiracLogChargesAt(double Ef, const Conditions &conditions) const;
    long double fermiDiracBalance(double Ef, const Conditions &conditions,
                                  int &chargeEvaluations) const;
    double fermiDiracLevel(const Conditions &conditions, int &chargeEvaluations) const;

    class SkippingBisection;

    double m_eg0; // J
    double m_eg0ElectronVolts;
    ModelOptions m_models;
    double m_narrowing; // J
    double m_alpha; // eV/K
    double m_beta; // K
    double m_mc;
    double m_electronMass; // kg
    double m_holeMass; // kg
    // The parts of the levels always charged, m^-3: set while m_donors and m_acceptors are.
    double m_alwaysChargedDonors = 0.0;
    double m_alwaysChargedAcceptors = 0.0;
    std::vector<Level> m_donors;
    std::vector<Level> m_acceptors;
    double m_donorTotal = 0.0; // m^-3
    double m_acceptorTotal = 0.0; // m^-3
    // Whether the levels keep the charges monotone in Ef and small enough for the error band,
    // and the band's largest |ionization energy|.
    bool m_levelsAllowSkipping = false;
    double m_largestIonizationEnergy = 0.0; // J
};

} // namespace quorvane
