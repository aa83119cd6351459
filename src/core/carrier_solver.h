#pragma once

// Carrier statistics of one semiconductor at one temperature.
//
// Units: the inputs (SolverInputs) are in the units the user types (eV, 1e-4 eV/K, K, meV,
// cm^-3); the solver converts them once to SI (J, kg, m^-3, K) and works only in SI; the
// outputs (ResultRow) are converted back to eV and cm^-3. Every energy is measured from the
// valence band edge: Ev = 0 and Ec = Eg(T).

#include <vector>

namespace quorvane {

// One donor or acceptor level as the solver sees it.
struct DopantLevel
{
    double ionizationEnergyMeV = 0.0; // donor: Ec - Ed, acceptor: Ea - Ev
    double densityPerCm3 = 0.0;
};

struct SolverInputs
{
    double Eg0 = 0.0; // band gap at 0 K, eV
    double AlphaE4 = 0.0; // Varshni alpha in units of 1e-4 eV/K
    double Beta = 0.0; // Varshni beta, K
    double Mc = 0.0; // equivalent conduction-band minima
    double MdeRatio = 0.0; // electron density-of-states mass / m0
    double MdhRatio = 0.0; // hole density-of-states mass / m0
    std::vector<DopantLevel> Donors;
    std::vector<DopantLevel> Acceptors;
};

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
    // The bisection always runs this many passes unless it reaches a fixed point earlier
    // (a pass that moves neither bound), after which every further pass would repeat it.
    static constexpr int BisectionPasses = 101;

    explicit CarrierSolver(const SolverInputs &inputs);

    ConductionType Classify() const;

    // T in K, T > 0.
    ResultRow SolveAt(double T) const;
    // The same result computed the long way, every one of the passes made: the reference
    // that the fixed-point shortcut of SolveAt is checked against.
    ResultRow SolveAtWithAllPasses(double T) const;

    // Effective densities of states in m^-3, exposed for checking the physics.
    double conductionBandDensityOfStates(double T) const;
    double valenceBandDensityOfStates(double T) const;
    // Band gap in J.
    double bandGap(double T) const;

private:
    struct Level
    {
        double ionizationEnergy; // J
        double density; // m^-3
    };

    enum class Bisection { StopAtFixedPoint, AllPasses };

    static std::vector<Level> toSI(const std::vector<DopantLevel> &levels);
    static double totalDensity(const std::vector<Level> &levels);

    ResultRow solveIntrinsic(double T) const;
    ResultRow solveDoped(double T, Bisection bisection) const;
    double ionizedDonorDensity(double Ef, double Eg, double B) const;
    double ionizedAcceptorDensity(double Ef, double B) const;

    double m_eg0; // J
    double m_alpha; // eV/K
    double m_beta; // K
    double m_mc;
    double m_electronMass; // kg
    double m_holeMass; // kg
    std::vector<Level> m_donors;
    std::vector<Level> m_acceptors;
    double m_donorTotal = 0.0; // m^-3
    double m_acceptorTotal = 0.0; // m^-3
};

} // namespace quorvane
