// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/carrier_solver.h"

#include "core/fermi_dirac_integral.h"
#include "core/physical_constants.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace quorvane {

using namespace PhysicalConstants;

namespace {

constexpr double PerCubicCentimetreToPerCubicMetre = 1e6;
constexpr double PerCubicMetreToPerCubicCentimetre = 1e-6;
constexpr double Infinity = std::numeric_limits<double>::infinity();
// Far above any real density, and far enough below overflow that no sum of charges reaches it.
constexpr double MaximumDensity = 1e298; // m^-3

// A donor level holds one electron of either spin, an acceptor level one hole in either of
// two degenerate bands of either spin.
constexpr long double DonorDegeneracy = 2;
constexpr long double AcceptorDegeneracy = 4;

// The ionized fraction of a level from the Boltzmann factor of its distance to the Fermi level,
// e^((Ea - Ef) B) for an acceptor and e^((Ec - Ed - Ef) B) for a donor.
inline long double ionizedAcceptorFraction(long double boltzmann)
{
    return 1 / (1 + AcceptorDegeneracy * boltzmann);
}

// The donor's fraction as the designed results compute it: below a Boltzmann factor of about
// 1e-19 (deep freeze-out, the Fermi level some 40 kT above the level) it cancels to 0.
inline long double designedIonizedDonorFraction(long double boltzmann)
{
    return 1 - 1 / (1 + boltzmann / DonorDegeneracy);
}

} // namespace

CarrierSolver::CarrierSolver(const SolverInputs &inputs)
    : m_eg0(inputs.eg0 * q)
    , m_alpha(inputs.alphaE4 * 0.0001)
    , m_beta(inputs.beta)
    , m_mc(inputs.mc)
    , m_electronMass(inputs.mdeRatio * m0)
    , m_holeMass(inputs.mdhRatio * m0)
    , m_statistics(inputs.statistics)
    , m_donors(toSI(inputs.donors))
    , m_acceptors(toSI(inputs.acceptors))
    , m_donorTotal(totalDensity(m_donors))
    , m_acceptorTotal(totalDensity(m_acceptors))
    , m_levelsAllowSkipping(levelsAreMonotone(m_donors) && levelsAreMonotone(m_acceptors))
    , m_largestIonizationEnergy(
          std::max(largestIonizationEnergy(m_donors), largestIonizationEnergy(m_acceptors)))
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

// A negative or unknown density would make a side of the balance fall where it should rise.
bool CarrierSolver::levelsAreMonotone(const std::vector<Level> &levels)
{
    return std::all_of(levels.begin(), levels.end(), [](const Level &level) {
        return std::isfinite(level.ionizationEnergy) && level.density >= 0
            && level.density <= MaximumDensity;
    });
}

double CarrierSolver::largestIonizationEnergy(const std::vector<Level> &levels)
{
    double largest = 0.0;
    for (const Level &level : levels)
        largest = std::max(largest, std::fabs(level.ionizationEnergy));
    return largest;
}

ConductionType CarrierSolver::conductionType() const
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

ResultRow CarrierSolver::solveAt(double T) const
{
    return solveAt(T, Bisection::SkipDecidedPasses);
}

ResultRow CarrierSolver::solveAtWithAllPasses(double T) const
{
    return solveAt(T, Bisection::AllPasses);
}

ResultRow CarrierSolver::solveAt(double T, Bisection bisection, int *chargeEvaluations) const
{
    int evaluations = 0;
    ResultRow row;
    if (m_statistics == Statistics::FermiDirac)
        row = solveFermiDirac(T, evaluations);
    else if (conductionType() == ConductionType::Intrinsic)
        return solveIntrinsic(T);
    else
        row = solveDoped(T, bisection, evaluations);
    if (chargeEvaluations)
        *chargeEvaluations += evaluations;
    return row;
}

CarrierSolver::Conditions CarrierSolver::conditionsAt(double T) const
{
    return {1 / (k * T), conductionBandDensityOfStates(T), valenceBandDensityOfStates(T),
            bandGap(T)};
}

ResultRow CarrierSolver::solveIntrinsic(double T) const
{
    const Conditions c = conditionsAt(T);
    const double ni = std::pow(c.Nc * c.Nv, 0.5) * std::exp(-c.Eg * c.B * 0.5); // m^-3
    const double Ef = std::log(c.Nv / c.Nc) * (k * T * 0.5) + c.Eg * 0.5; // J
    const double density = ni * PerCubicMetreToPerCubicCentimetre;
    return {T, density, density, Ef / q, c.Eg / q};
}

// Donor degeneracy factor 2, acceptor degeneracy factor 4. The exponentials and the fractions
// of the levels are taken in extended precision, since exp() of a level's distance overflows a
// double long before it overflows long double. The slopes, d/d(B Ef) of each side, only steer
// the search for the root; they never decide a pass.
template<bool WithSlopes>
CarrierSolver::ChargesWithSlopes CarrierSolver::chargesAt(double Ef, const Conditions &c) const
{
    const double n = std::exp((Ef - c.Eg) * c.B) * c.Nc;
    const double p = std::exp(-Ef * c.B) * c.Nv;

    double ionizedAcceptors = 0.0;
    double acceptorSlope = 0.0;
    for (const Level &acceptor : m_acceptors) {
        const long double boltzmann
            = std::exp(static_cast<long double>((acceptor.ionizationEnergy - Ef) * c.B));
        const long double fraction = ionizedAcceptorFraction(boltzmann);
        ionizedAcceptors += static_cast<double>(fraction * acceptor.density);
        if constexpr (WithSlopes)
            acceptorSlope += static_cast<double>(fraction * (1.0L - fraction) * acceptor.density);
    }

    double ionizedDonors = 0.0;
    double donorSlope = 0.0;
    for (const Level &donor : m_donors) {
        const long double boltzmann
            = std::exp(static_cast<long double>((c.Eg - Ef - donor.ionizationEnergy) * c.B));
        const long double fraction = designedIonizedDonorFraction(boltzmann);
        ionizedDonors += static_cast<double>(fraction * donor.density);
        if constexpr (WithSlopes)
            donorSlope += static_cast<double>(fraction * (1.0L - fraction) * donor.density);
    }
    return {{n + ionizedAcceptors, p + ionizedDonors}, n + acceptorSlope, p + donorSlope};
}

// Bisection over the whole gap on n + Na- = p + Nd+. A negative Eg (far above any material's
// range) is used as it is: the interval is then [Eg, 0].
double CarrierSolver::bisect(const Conditions &c, Bisection bisection, int &chargeEvaluations) const
{
    double lower = 0.0;
    double upper = c.Eg;
    double Ef = 0.0;
    for (int pass = 0; pass < BisectionPasses; ++pass) {
        Ef = (upper + lower) * 0.5;
        const Charges charges = chargesAt<false>(Ef, c).charges;
        ++chargeEvaluations;
        const double previousLower = lower;
        const double previousUpper = upper;
        if (charges.negative > charges.positive)
            upper = Ef;
        else if (charges.negative < charges.positive)
            lower = Ef;
        // A pass that moves neither bound is a fixed point: every later pass would compute
        // the same midpoint, so the remaining passes cannot change Ef.
        if (bisection != Bisection::AllPasses && lower == previousLower && upper == previousUpper)
            break;
    }
    return Ef;
}

// ---- Passes decided without evaluating the charges ----
//
// Why a skipped pass makes the same move as an evaluated one. Fix a temperature with B > 0,
// Nc > 0, Nv > 0 and Eg > 0, the doubles every pass uses; every midpoint E lies in [0, Eg].
// Read the charge formulas in exact arithmetic on these doubles and the levels' doubles: as E
// rises, N(E) = n + Na- never falls and P(E) = p + Nd+ never rises (every density >= 0).
// What chargesAt() computes, Nf(E) and Pf(E) (the same operations with or without the
// slopes), obeys at every E in [0, Eg]
//     (1 - eps) N - eta <= Nf <= (1 + eps) N + eta,  and the same for P,                 (*)
// where, with u = 2^-53, uL the unit roundoff of long double (2^-64), S = B (Eg + A), A the
// largest |ionization energy| and K the larger of the donor and acceptor counts,
//     eps = u (3.25 S + 1.25 K + 40) <= 1e-3,
//     eta = 4 uL (NdTotal + NaTotal) + 2^-1060 (Nc + Nv + K + 64).
// Each rounding is a factor (1 + d), |d| <= u (uL in long double), or below the normal range
// an absolute error of at most half the smallest subnormal. Then:
// - Every exponent x satisfies |x| <= S. The roundings before exp() move it by at most
//   2.01 u |x|, the donor's (Eg - Ef) - dE by 1.01 u B Eg more: 3.02 u S, which changes e^x
//   by a factor within 1 +- 3.03 u S. exp and expl are within a few ulp (glibc's tables list
//   1 ulp for exp); 16 ulp are allowed: 32 u (32 uL) more, and a double result below the
//   normal range is off by at most 2^-1070, i.e. n by 2^-1070 Nc, within eta.
// - n and p: that, and u for the product with Nc or Nv: 3.03 u S + 33 u.
// - An ionized fraction f depends on y = e^x with |d ln f / d ln y| <= 1 (acceptor
//   4y / (1 + 4y), donor 1 / (1 + y/2)), so y's relative error passes on at most undiminished.
//   The acceptor's 1 + 4y and 1 / s add 2 uL. The donor's 1 - 1 / (1 + y/2) cancels: 1 / s
//   (at most 1) carries 2.01 uL absolutely, 2.02 uL Nd_i after the product and the cast,
//   within eta's 4 uL NdTotal. y overflowing gives the fraction 1 or 0, within e^-11000 of
//   exact. The product with the density and the cast to double add uL + u (or 2^-1075 below
//   the normal range): a level's term is within 3.04 u S + 1.02 u.
// - Each side adds at most K + 1 non-negative terms: 1.01 K u more. No term exceeds its
//   density or Nc, Nv, so with these and the totals below 1e298 nothing overflows. The K level
//   terms of a side that fall below the normal range are off by 2^-1075 each, K 2^-1075 in all
//   however many levels there are: within eta's 2^-1060 K.
// Together: 3.04 u S + 33 u + 1.02 K u (products of these included) < eps, eta as stated.
//
// Now let an evaluation at L give, in double, Pf(1 - 3 eps) > Nf(1 + 3 eps) + 5 eta. As
// eps >= 40 u, the test's own roundings stay inside its margins, so
// (1 - 2 eps) Pf(L) > (1 + 2.01 eps) Nf(L) + 4.01 eta. For a midpoint m <= L, (*) at both
// points and the monotony of N and P give
//     Pf(m) >= (1 - eps) P(m) - eta >= (1 - eps) P(L) - eta >= (1 - 2 eps) Pf(L) - 2 eta,
//     Nf(m) <= (1 + eps) N(m) + eta <= (1 + eps) N(L) + eta <= (1 + 2.01 eps) Nf(L) + 2.01 eta,
// so Pf(m) > Nf(m): evaluating the pass would set lower = m, as the skipped pass does. The
// mirror argument covers m >= R. Midpoints between L and R are evaluated by the plain pass's
// code, so every pass moves the same bound as the plain bisection and the fixed-point exit
// stops at the same pass. (With monotone exp and expl the computed balance is itself monotone
// and even eps = eta = 0 would do; the band keeps the argument from resting on that.)
std::optional<CarrierSolver::ErrorBand> CarrierSolver::errorBand(const Conditions &c) const
{
    constexpr double RoundOff = std::numeric_limits<double>::epsilon() / 2;
    constexpr double ExtendedRoundOff = std::numeric_limits<long double>::epsilon() / 2;
    constexpr double LargestRelativeError = 1e-3;
    const bool sound = m_levelsAllowSkipping && c.B > 0 && c.B < Infinity && c.Eg > 0
        && c.Eg < Infinity && c.Nc > 0 && c.Nc <= MaximumDensity && c.Nv > 0
        && c.Nv <= MaximumDensity && m_donorTotal + m_acceptorTotal <= MaximumDensity;
    if (!sound)
        return std::nullopt;
    const double levelCount = static_cast<double>(std::max(m_donors.size(), m_acceptors.size()));
    const double largestExponent = c.B * (c.Eg + m_largestIonizationEnergy);
    const double relative = RoundOff * (3.25 * largestExponent + 1.25 * levelCount + 40);
    if (!(relative <= LargestRelativeError))
        return std::nullopt;
    const double absolute = 4 * ExtendedRoundOff * (m_donorTotal + m_acceptorTotal)
        + 0x1p-1060 * (c.Nc + c.Nv + levelCount + 64);
    return ErrorBand {relative, absolute};
}

// A pass at this Ef, or at any midpoint below it, finds the positive charge greater.
bool CarrierSolver::positiveProven(const Charges &charges, const ErrorBand &band)
{
    return charges.positive * (1 - 3 * band.relative)
        > charges.negative * (1 + 3 * band.relative) + 5 * band.absolute;
}

// A pass at this Ef, or at any midpoint above it, finds the negative charge greater.
bool CarrierSolver::negativeProven(const Charges &charges, const ErrorBand &band)
{
    return charges.negative * (1 - 3 * band.relative)
        > charges.positive * (1 + 3 * band.relative) + 5 * band.absolute;
}

// Where a first guess of Ef lies: every level ionized, and the majority density x solving
// x (x - net) = ni^2, so both the extrinsic and the intrinsic range start close.
double CarrierSolver::initialFermiLevel(const Conditions &c) const
{
    const double net = std::fabs(m_donorTotal - m_acceptorTotal);
    const double ni = std::sqrt(c.Nc * c.Nv) * std::exp(-c.Eg * c.B * 0.5);
    const double majority = 0.5 * net + std::hypot(0.5 * net, ni);
    const double Ef = m_donorTotal > m_acceptorTotal ? c.Eg + std::log(majority / c.Nc) / c.B
                                                     : std::log(c.Nv / majority) / c.B;
    if (!std::isfinite(Ef))
        return 0.5 * c.Eg;
    return std::clamp(Ef, 0.0, c.Eg);
}

// The plain bisection's passes, each taking its outcome from the proof above when its midpoint
// lies outside [positiveUpTo, negativeFrom], and otherwise evaluating the charges with the plain
// pass's own code. Before a pass would be evaluated, a short search for the computed root tries
// to decide it: safeguarded Newton steps on ln(negative / positive), which rises with Ef and is
// nearly straight in B Ef, from a first guess; a secant step on the bracket of the root when a
// Newton step leaves it. Once a step is lost in the rounding noise, one evaluation on each side
// just beyond the noise proves every pass out there. The search has a small budget, so a balance
// it cannot follow (levels saturated flat, charges lost to underflow) costs little over the
// plain bisection.
class CarrierSolver::SkippingBisection
{
public:
    SkippingBisection(const CarrierSolver &solver, const Conditions &conditions,
                      const ErrorBand &band, int &chargeEvaluations)
        : m_solver(solver)
        , m_c(conditions)
        , m_band(band)
        , m_evaluations(chargeEvaluations)
        , m_high(conditions.Eg)
        , m_next(solver.initialFermiLevel(conditions))
    { }

    double run();

private:
    // Evaluations spent off the bisection's path looking for the root, at most.
    static constexpr int SearchBudget = 8;
    // The first evaluation proving a side sits this many noise widths from the root, each retry
    // four times farther.
    static constexpr double AnchorWidths = 1.2;
    static constexpr int AnchorAttempts = 3;

    bool decided(double Ef) const { return Ef <= m_positiveUpTo || Ef >= m_negativeFrom; }
    // The proof holds only there; every point the search evaluates lies inside.
    bool insideGap(double Ef) const { return Ef > 0 && Ef < m_c.Eg; }
    void search();
    void learn(double Ef, const Charges &charges);
    double secantPoint() const;
    void placeAnchors(double root, double noiseWidth);

    const CarrierSolver &m_solver;
    const Conditions &m_c;
    const ErrorBand &m_band;
    int &m_evaluations;
    // Proven: a pass at or below m_positiveUpTo finds the positive charge greater, one at or
    // above m_negativeFrom the negative charge.
    double m_positiveUpTo = -Infinity;
    double m_negativeFrom = Infinity;
    // The tightest bracket of the computed root seen, with ln(negative / positive) at its ends.
    double m_low = 0.0;
    double m_high;
    double m_lowLogRatio = -Infinity;
    double m_highLogRatio = Infinity;
    double m_next; // the search's next point; NaN when it has none
    int m_searchEvaluations = 0;
    bool m_searching = true;
};

double CarrierSolver::SkippingBisection::run()
{
    double lower = 0.0;
    double upper = m_c.Eg;
    double Ef = 0.0;
    for (int pass = 0; pass < BisectionPasses; ++pass) {
        Ef = (upper + lower) * 0.5;
        while (m_searching && !decided(Ef) && !std::isnan(m_next))
            search();
        const double previousLower = lower;
        const double previousUpper = upper;
        if (Ef <= m_positiveUpTo) {
            lower = Ef;
        } else if (Ef >= m_negativeFrom) {
            upper = Ef;
        } else {
            const Charges charges = m_solver.chargesAt<false>(Ef, m_c).charges;
            ++m_evaluations;
            if (charges.negative > charges.positive)
                upper = Ef;
            else if (charges.negative < charges.positive)
                lower = Ef;
            learn(Ef, charges);
            if (m_searching && std::isnan(m_next))
                m_next = secantPoint();
        }
        if (lower == previousLower && upper == previousUpper)
            break;
    }
    return Ef;
}

void CarrierSolver::SkippingBisection::search()
{
    if (m_searchEvaluations == SearchBudget) {
        m_searching = false;
        return;
    }
    ++m_searchEvaluations;
    const double Ef = m_next;
    m_next = std::numeric_limits<double>::quiet_NaN();
    const ChargesWithSlopes withSlopes = m_solver.chargesAt<true>(Ef, m_c);
    ++m_evaluations;
    const Charges &charges = withSlopes.charges;
    learn(Ef, charges);

    // d ln(negative / positive) / dEf, and how far from the root the proof starts to hold
    // (the charges at the root taken as the larger side here, which keeps the width from
    // being overrated far from the root).
    const double rate = m_c.B
        * (withSlopes.negativeSlope / charges.negative
           + withSlopes.positiveSlope / charges.positive);
    const double chargeAtRoot = std::max(charges.negative, charges.positive);
    const double noiseWidth = (6 * m_band.relative + 5 * m_band.absolute / chargeAtRoot) / rate;
    const double next = Ef - std::log(charges.negative / charges.positive) / rate;
    // Newton's error after a step is about B times the step squared.
    const double settled = std::max(noiseWidth, std::sqrt(noiseWidth / (2 * m_c.B)));
    if (std::fabs(next - Ef) <= settled) {
        placeAnchors(next, noiseWidth);
        m_searching = false;
    } else if (charges.negative == charges.positive) {
        placeAnchors(Ef, noiseWidth);
        m_searching = false;
    } else {
        m_next = next > m_low && next < m_high ? next : secantPoint();
    }
}

// Every evaluation, on the bisection's path or off it, may prove a side and narrow the bracket.
void CarrierSolver::SkippingBisection::learn(double Ef, const Charges &charges)
{
    if (positiveProven(charges, m_band))
        m_positiveUpTo = std::max(m_positiveUpTo, Ef);
    else if (negativeProven(charges, m_band))
        m_negativeFrom = std::min(m_negativeFrom, Ef);

    const double logRatio = std::log(charges.negative / charges.positive);
    if (charges.positive > charges.negative && Ef > m_low) {
        m_low = Ef;
        m_lowLogRatio = logRatio;
    } else if (charges.negative > charges.positive && Ef < m_high) {
        m_high = Ef;
        m_highLogRatio = logRatio;
    }
}

// Where the straight line through ln(negative / positive) at the bracket's ends crosses 0;
// NaN when an end is not known or the line leaves the bracket.
double CarrierSolver::SkippingBisection::secantPoint() const
{
    const double point
        = m_low + (m_high - m_low) * (-m_lowLogRatio / (m_highLogRatio - m_lowLogRatio));
    if (point > m_low && point < m_high)
        return point;
    return std::numeric_limits<double>::quiet_NaN();
}

// An evaluation on each side of the root, just beyond the noise, unless what is proven already
// reaches nearly as close or the point would leave the gap.
void CarrierSolver::SkippingBisection::placeAnchors(double root, double noiseWidth)
{
    if (!(noiseWidth > 0 && noiseWidth < Infinity))
        return;
    double offset = AnchorWidths * noiseWidth;
    for (int attempt = 0; attempt < AnchorAttempts; ++attempt, offset *= 4) {
        const double candidate = root - offset;
        if (!insideGap(candidate) || root - m_positiveUpTo <= 4 * offset)
            break;
        const Charges charges = m_solver.chargesAt<false>(candidate, m_c).charges;
        ++m_evaluations;
        learn(candidate, charges);
        if (m_positiveUpTo == candidate)
            break;
    }
    offset = AnchorWidths * noiseWidth;
    for (int attempt = 0; attempt < AnchorAttempts; ++attempt, offset *= 4) {
        const double candidate = root + offset;
        if (!insideGap(candidate) || m_negativeFrom - root <= 4 * offset)
            break;
        const Charges charges = m_solver.chargesAt<false>(candidate, m_c).charges;
        ++m_evaluations;
        learn(candidate, charges);
        if (m_negativeFrom == candidate)
            break;
    }
}

// ---- Fermi-Dirac statistics ----
//
// Neutrality, n + Na- = p + Nd+, written so that nothing cancels. A level's charged and neutral
// parts are Nx and N (1 - x) with x = 1 / (1 + e^z), where z = B (Ef - Ed) + ln 2 for a donor
// (charged when empty) and z = B (Ea - Ef) + ln 4 for an acceptor (charged when filled). Where
// z >= 0 the charged part is the small one and is added as it is. Where z < 0 nearly the whole
// level is charged and the charged part is N - N x' with x' = 1 / (1 + e^-z), the neutral part:
// N goes into a total and N x' to the other side, an identity, so both sides stay sums of
// small or exact terms. The totals of donors and of acceptors charged so are summed apart and
// subtracted once; the difference joins the side it favours. So with equal donor and acceptor
// totals and every level ionized, as in compensated material, the balance is n plus the neutral
// donors against p plus the neutral acceptors: exactly what fixes the Fermi level there, however
// far below the totals it lies. Either way the small part is 1 / (1 + e^|z|).
//
// Each side is a sum of non-negative terms (a level of negative density, which no check
// refuses, adds its term to the other side). Where both sides are ordinary long doubles the
// balance is the logarithm of their ratio. Below about 1 K a side can lie below even the
// long double range (e^-11356); then every term is taken as its logarithm and each side is
// added up as one (log-sum-exp), so the balance never becomes 0 = 0 by underflow.

namespace {

// Sides below this are summed again as logarithms: far enough above the smallest normal long
// double that a term lost below it cannot change a side's value.
constexpr long double SmallestLinearSide = 1e-4800L;

// ln(1 + e^x), without overflow for large x or loss for very negative x.
long double softplus(long double x)
{
    return x > 0 ? x + std::log1p(std::exp(-x)) : std::log1p(std::exp(x));
}

// A sum of positive terms given by their logarithms, kept as its logarithm.
class LogSum
{
public:
    void add(long double logTerm)
    {
        if (logTerm <= m_largest) {
            m_scaled += std::exp(logTerm - m_largest);
            return;
        }
        m_scaled = m_scaled * std::exp(m_largest - logTerm) + 1;
        m_largest = logTerm;
    }
    // -infinity for an empty sum.
    long double log() const { return m_largest + std::log(m_scaled); }

private:
    long double m_largest = -std::numeric_limits<long double>::infinity();
    long double m_scaled = 0; // the sum divided by e^m_largest
};

} // namespace

// Each level's charge as the comment above writes it: `visit(onNegativeSide, density,
// smallPartExponent)` for every term of the form N / (1 + e^|z|), with the totals of the levels
// written as N - N x' returned as {acceptors, donors}.
template<typename Visit>
CarrierSolver::ChargedTotals CarrierSolver::visitLevelCharges(double Ef, const Conditions &c,
                                                              const Visit &visit) const
{
    static const long double LogDonorDegeneracy = std::log(DonorDegeneracy);
    static const long double LogAcceptorDegeneracy = std::log(AcceptorDegeneracy);
    ChargedTotals totals;
    for (const Level &acceptor : m_acceptors) {
        const long double z = static_cast<long double>((acceptor.ionizationEnergy - Ef) * c.B)
            + LogAcceptorDegeneracy;
        if (z < 0) {
            totals.acceptors += acceptor.density;
            visit(false, acceptor.density, -z);
        } else {
            visit(true, acceptor.density, z);
        }
    }
    for (const Level &donor : m_donors) {
        const long double z = static_cast<long double>((Ef - c.Eg + donor.ionizationEnergy) * c.B)
            + LogDonorDegeneracy;
        if (z < 0) {
            totals.donors += donor.density;
            visit(true, donor.density, -z);
        } else {
            visit(false, donor.density, z);
        }
    }
    return totals;
}

// Both sides of neutrality in the form above, in extended precision.
CarrierSolver::ExtendedCharges CarrierSolver::fermiDiracChargesAt(double Ef,
                                                                  const Conditions &c) const
{
    ExtendedCharges sides {c.Nc * fermiDiracHalf((Ef - c.Eg) * c.B),
                           c.Nv * fermiDiracHalf(-Ef * c.B)};
    const auto add = [&](bool onNegativeSide, long double term) {
        if (term < 0) {
            onNegativeSide = !onNegativeSide;
            term = -term;
        }
        (onNegativeSide ? sides.negative : sides.positive) += term;
    };
    const ChargedTotals totals = visitLevelCharges(
        Ef, c, [&](bool onNegativeSide, long double density, long double exponent) {
            add(onNegativeSide, density / (1 + std::exp(exponent)));
        });
    add(true, totals.acceptors - totals.donors);
    return sides;
}

// ln of both sides, each term taken as its logarithm: for the sides too small for long double.
CarrierSolver::ExtendedCharges CarrierSolver::fermiDiracLogChargesAt(double Ef,
                                                                     const Conditions &c) const
{
    LogSum negative;
    LogSum positive;
    negative.add(std::log(static_cast<long double>(c.Nc)) + logFermiDiracHalf((Ef - c.Eg) * c.B));
    positive.add(std::log(static_cast<long double>(c.Nv)) + logFermiDiracHalf(-Ef * c.B));
    const auto add = [&](bool onNegativeSide, long double density, long double logFraction) {
        if (density == 0)
            return;
        if (density < 0)
            onNegativeSide = !onNegativeSide;
        (onNegativeSide ? negative : positive).add(std::log(std::fabs(density)) + logFraction);
    };
    const ChargedTotals totals = visitLevelCharges(
        Ef, c, [&](bool onNegativeSide, long double density, long double exponent) {
            add(onNegativeSide, density, -softplus(exponent));
        });
    add(true, totals.acceptors - totals.donors, 0);
    return {negative.log(), positive.log()};
}

// ln(negative / positive): it rises with Ef, nearly straight in B Ef, which the root search
// below interpolates well. It is 0 only where the two sides truly balance.
long double CarrierSolver::fermiDiracBalance(double Ef, const Conditions &c,
                                             int &chargeEvaluations) const
{
    ++chargeEvaluations;
    const ExtendedCharges charges = fermiDiracChargesAt(Ef, c);
    if (charges.negative >= SmallestLinearSide && charges.positive >= SmallestLinearSide)
        return std::log(charges.negative / charges.positive);
    const ExtendedCharges logCharges = fermiDiracLogChargesAt(Ef, c);
    return logCharges.negative - logCharges.positive;
}

// The Fermi level may lie anywhere, in a band included: the bracket starts at the gap and
// widens, twice as far each time, until the balance changes sign across it. Then Brent's method
// (Brent, "Algorithms for Minimization without Derivatives", 1973, ch. 4): inverse quadratic
// and secant steps on the nearly straight balance, a bisection step wherever they would not
// shrink the bracket fast enough, down to a few units in the last place of Ef.
double CarrierSolver::fermiDiracLevel(const Conditions &c, int &chargeEvaluations) const
{
    constexpr double Epsilon = std::numeric_limits<double>::epsilon();
    // Far more than any density reaches (each widening doubles the reach), and bounds on the
    // work for inputs out of any range: Brent's method ends in far fewer steps on any bracket.
    constexpr int MaximumWidenings = 64;
    constexpr int MaximumSteps = 400;
    const auto balance = [&](double Ef) {
        return fermiDiracBalance(Ef, c, chargeEvaluations);
    };

    double low = std::min(0.0, c.Eg);
    double high = std::max(0.0, c.Eg);
    long double lowBalance = balance(low);
    long double highBalance = balance(high);
    const double scale = std::fabs(c.Eg) + 16 / c.B;
    double reach = scale;
    for (int i = 0; lowBalance > 0 && i < MaximumWidenings; ++i, reach *= 2) {
        high = low;
        highBalance = lowBalance;
        low -= reach;
        lowBalance = balance(low);
    }
    for (int i = 0; highBalance < 0 && i < MaximumWidenings; ++i, reach *= 2) {
        low = high;
        lowBalance = highBalance;
        high += reach;
        highBalance = balance(high);
    }
    if (!(lowBalance < 0))
        return low;
    if (!(highBalance > 0))
        return high;

    // b: the best estimate; a: the one before it; the root lies between b and other.
    double a = low;
    long double aBalance = lowBalance;
    double b = high;
    long double bBalance = highBalance;
    double other = a;
    long double otherBalance = aBalance;
    double step = b - a;
    double previousStep = step;
    for (int steps = 0; steps < MaximumSteps; ++steps) {
        if ((bBalance > 0) == (otherBalance > 0)) {
            other = a;
            otherBalance = aBalance;
            step = previousStep = b - a;
        }
        if (std::fabs(otherBalance) < std::fabs(bBalance)) {
            a = b;
            b = other;
            other = a;
            aBalance = bBalance;
            bBalance = otherBalance;
            otherBalance = aBalance;
        }
        const double tolerance = 2 * Epsilon * std::fabs(b) + 0.5 * Epsilon * scale;
        const double half = 0.5 * (other - b);
        if (std::fabs(half) <= tolerance || bBalance == 0)
            return b;
        const bool interpolable = std::isfinite(aBalance) && std::isfinite(bBalance)
            && std::isfinite(otherBalance) && std::fabs(aBalance) > std::fabs(bBalance);
        if (std::fabs(previousStep) >= tolerance && interpolable) {
            const long double s = bBalance / aBalance;
            long double p;
            long double q;
            if (a == other) {
                p = 2 * half * s;
                q = 1 - s;
            } else {
                const long double r = aBalance / otherBalance;
                const long double t = bBalance / otherBalance;
                p = s * (2 * half * r * (r - t) - (b - a) * (t - 1));
                q = (r - 1) * (t - 1) * (s - 1);
            }
            if (p > 0)
                q = -q;
            else
                p = -p;
            if (2 * p
                < std::min(3 * half * q - std::fabs(tolerance * q), std::fabs(previousStep * q))) {
                previousStep = step;
                step = static_cast<double>(p / q);
            } else {
                step = previousStep = half;
            }
        } else {
            step = previousStep = half;
        }
        a = b;
        aBalance = bBalance;
        b += std::fabs(step) > tolerance ? step : std::copysign(tolerance, half);
        bBalance = balance(b);
    }
    return b;
}

ResultRow CarrierSolver::solveFermiDirac(double T, int &chargeEvaluations) const
{
    const Conditions c = conditionsAt(T);
    const double Ef = fermiDiracLevel(c, chargeEvaluations);
    // Converted to double last, so a density below the double range rounds once, to 0 at worst.
    const long double n = c.Nc * fermiDiracHalf((Ef - c.Eg) * c.B);
    const long double p = c.Nv * fermiDiracHalf(-Ef * c.B);
    return {T, static_cast<double>(n / PerCubicCentimetreToPerCubicMetre),
            static_cast<double>(p / PerCubicCentimetreToPerCubicMetre), Ef / q, c.Eg / q};
}

ResultRow CarrierSolver::solveDoped(double T, Bisection bisection, int &chargeEvaluations) const
{
    const Conditions c = conditionsAt(T);
    // Where the error band does not hold (no band), skipping falls back to the fixed-point exit.
    const std::optional<ErrorBand> band
        = bisection == Bisection::SkipDecidedPasses ? errorBand(c) : std::nullopt;
    const double Ef = band ? SkippingBisection(*this, c, *band, chargeEvaluations).run()
                           : bisect(c, bisection, chargeEvaluations);

    const double n = std::exp((Ef - c.Eg) * c.B) * c.Nc * PerCubicMetreToPerCubicCentimetre;
    const double p = std::exp(-Ef * c.B) * c.Nv * PerCubicMetreToPerCubicCentimetre;
    return {T, n, p, Ef / q, c.Eg / q};
}

} // namespace quorvane
