// SPDX-License-Identifier: GPL-3.0-or-later
// The Boltzmann statistics' root search: the plain bisection over the gap, and the same passes
// with those whose outcome is proven beforehand left unevaluated.
#include "core/carrier_solver.h"

#include "core/carrier_solver_internal.h"
#include "core/physical_constants.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace quorvane {

using namespace PhysicalConstants;
using namespace SolverInternals;

namespace {

constexpr double Infinity = std::numeric_limits<double>::infinity();

// The ionized fraction of a level from the Boltzmann factor of its distance to the Fermi level,
// e^((Ea - Ef) B) for an acceptor and e^((Ec - Ed - Ef) B) for a donor.
inline long double ionizedAcceptorFraction(long double boltzmann)
{
    return 1 / (1 + CarrierSolver::AcceptorDegeneracy * boltzmann);
}

// The donor's fraction as the designed results compute it: below a Boltzmann factor of about
// 1e-19 (deep freeze-out, the Fermi level some 40 kT above the level) it cancels to 0.
inline long double designedIonizedDonorFraction(long double boltzmann)
{
    return 1 - 1 / (1 + boltzmann / CarrierSolver::DonorDegeneracy);
}

} // namespace

// Donor degeneracy factor 2, acceptor degeneracy factor 4. The exponentials and the fractions
// of the levels are taken in extended precision, since exp() of a level's distance overflows a
// double long before it overflows long double. The slopes, d/d(B Ef) of each side, only steer
// the search for the root; they never decide a pass.
template<bool WithSlopes>
CarrierSolver::ChargesWithSlopes CarrierSolver::chargesAt(double Ef, const Conditions &c) const
{
    const double n = std::exp((Ef - c.Eg) * c.B) * c.Nc;
    const double p = std::exp(-Ef * c.B) * c.Nv;

    double ionizedAcceptors = m_alwaysChargedAcceptors;
    double acceptorSlope = 0.0;
    for (const Level &acceptor : m_acceptors) {
        const long double boltzmann
            = std::exp(static_cast<long double>((acceptor.ionizationEnergy - Ef) * c.B));
        const long double fraction = ionizedAcceptorFraction(boltzmann);
        ionizedAcceptors += static_cast<double>(fraction * acceptor.density);
        if constexpr (WithSlopes)
            acceptorSlope += static_cast<double>(fraction * (1.0L - fraction) * acceptor.density);
    }

    double ionizedDonors = m_alwaysChargedDonors;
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
    for (int pass = 0; pass < BisectionPasses && !stopRequested(c); ++pass) {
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
    // A part always charged is one term more on its side.
    const double levelCount = static_cast<double>(std::max(m_donors.size(), m_acceptors.size()))
        + (m_alwaysChargedDonors > 0 || m_alwaysChargedAcceptors > 0 ? 1 : 0);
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
    for (int pass = 0; pass < BisectionPasses && !stopRequested(m_c); ++pass) {
        Ef = (upper + lower) * 0.5;
        while (m_searching && !decided(Ef) && !std::isnan(m_next) && !stopRequested(m_c))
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

ResultRow CarrierSolver::solveDoped(double T, Bisection bisection, const StopRequest *stop,
                                    int &chargeEvaluations) const
{
    const Conditions c = conditionsAt(T, stop);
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
