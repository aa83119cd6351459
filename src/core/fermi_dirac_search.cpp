// SPDX-License-Identifier: GPL-3.0-or-later
// The Fermi-Dirac statistics' root search: Brent's method on the logarithm of the balance.
#include "core/carrier_solver.h"

#include "core/carrier_solver_internal.h"
#include "core/fermi_dirac_integral.h"
#include "core/physical_constants.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace quorvane {

using namespace PhysicalConstants;
using namespace SolverInternals;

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

// Visits every level, StopCheckLevels at a time, and none after a stop request: one balance of
// hundreds of thousands of levels takes tens of milliseconds.
template<typename Levels, typename Stopped, typename VisitLevel>
void visitUnlessStopped(const Levels &levels, const Stopped &stopped, const VisitLevel &visitLevel)
{
    constexpr std::size_t Run = CarrierSolver::StopCheckLevels;
    for (std::size_t begin = 0; begin < levels.size() && !stopped(); begin += Run) {
        const std::size_t end = std::min(levels.size(), begin + Run);
        for (std::size_t i = begin; i < end; ++i)
            visitLevel(levels[i]);
    }
}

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
    ChargedTotals totals {m_alwaysChargedAcceptors, m_alwaysChargedDonors};
    const auto stopped = [&c] {
        return stopRequested(c);
    };
    visitUnlessStopped(m_acceptors, stopped, [&](const Level &acceptor) {
        const long double z = static_cast<long double>((acceptor.ionizationEnergy - Ef) * c.B)
            + LogAcceptorDegeneracy;
        if (z < 0) {
            totals.acceptors += acceptor.density;
            visit(false, acceptor.density, -z);
        } else {
            visit(true, acceptor.density, z);
        }
    });
    visitUnlessStopped(m_donors, stopped, [&](const Level &donor) {
        const long double z = static_cast<long double>((Ef - c.Eg + donor.ionizationEnergy) * c.B)
            + LogDonorDegeneracy;
        if (z < 0) {
            totals.donors += donor.density;
            visit(true, donor.density, -z);
        } else {
            visit(false, donor.density, z);
        }
    });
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
    // A stopped search gives whatever it has: its row is not used.
    if (stopRequested(c))
        return low;
    long double lowBalance = balance(low);
    long double highBalance = balance(high);
    const double scale = std::fabs(c.Eg) + 16 / c.B;
    double reach = scale;
    for (int i = 0; lowBalance > 0 && i < MaximumWidenings && !stopRequested(c); ++i, reach *= 2) {
        high = low;
        highBalance = lowBalance;
        low -= reach;
        lowBalance = balance(low);
    }
    for (int i = 0; highBalance < 0 && i < MaximumWidenings && !stopRequested(c); ++i, reach *= 2) {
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
    for (int steps = 0; steps < MaximumSteps && !stopRequested(c); ++steps) {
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

ResultRow CarrierSolver::solveFermiDirac(double T, const StopRequest *stop,
                                         int &chargeEvaluations) const
{
    const Conditions c = conditionsAt(T, stop);
    const double Ef = fermiDiracLevel(c, chargeEvaluations);
    // Converted to double last, so a density below the double range rounds once, to 0 at worst.
    const long double n = c.Nc * fermiDiracHalf((Ef - c.Eg) * c.B);
    const long double p = c.Nv * fermiDiracHalf(-Ef * c.B);
    return {T, static_cast<double>(n / PerCubicCentimetreToPerCubicMetre),
            static_cast<double>(p / PerCubicCentimetreToPerCubicMetre), Ef / q, c.Eg / q};
}

} // namespace quorvane
