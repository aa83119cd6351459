// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// An independent evaluation of Fermi-Dirac carrier statistics, to check the solver against:
// the Fermi-Dirac integral by Gauss-Legendre quadrature of its defining integral in long double
// (64-bit mantissa, 11 bits more than the solver's doubles), or by its series far below the
// band edge; and charge neutrality by plain bisection on the model's own formulas, ionized
// populations and all, in arithmetic of as many digits as the balance needs (ManyDigits: 1,100
// bits at 20 K in silicon, where a level's neutral fraction is e^-313) and of an exponent range
// without end. It shares nothing with the solver but the model's formulas and its physical
// constants; no GSL, no rewriting of the balance, no logarithms, no root search of the solver's
// kind.

#include "core/carrier_solver.h"
#include "core/physical_constants.h"
#include "many_digits.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

namespace quorvane::test {

// Nodes and weights of the 12-point Gauss-Legendre rule on [-1, 1], found by Newton's method on
// the Legendre polynomial in long double.
class GaussLegendre
{
public:
    static constexpr int Points = 12;

    GaussLegendre()
    {
        for (int i = 0; i < Points; ++i) {
            long double x
                = std::cos(std::numbers::pi_v<long double> * (i + 0.75L) / (Points + 0.5L));
            long double derivative = 0;
            for (int iteration = 0; iteration < 100; ++iteration) {
                long double p0 = 1;
                long double p1 = x;
                for (int k = 2; k <= Points; ++k) {
                    const long double p2 = ((2 * k - 1) * x * p1 - (k - 1) * p0) / k;
                    p0 = p1;
                    p1 = p2;
                }
                derivative = Points * (x * p1 - p0) / (x * x - 1);
                const long double next = x - p1 / derivative;
                if (next == x)
                    break;
                x = next;
            }
            m_nodes[i] = x;
            m_weights[i] = 2 / ((1 - x * x) * derivative * derivative);
        }
    }

    // The integral of f over [from, to], cut into `panels` equal panels.
    template<typename Function>
    long double integrate(const Function &f, long double from, long double to, int panels) const
    {
        const long double width = (to - from) / panels;
        long double sum = 0;
        for (int panel = 0; panel < panels; ++panel) {
            const long double middle = from + (panel + 0.5L) * width;
            long double panelSum = 0;
            for (int i = 0; i < Points; ++i)
                panelSum += m_weights[i] * f(middle + 0.5L * width * m_nodes[i]);
            sum += panelSum * 0.5L * width;
        }
        return sum;
    }

private:
    std::array<long double, Points> m_nodes {};
    std::array<long double, Points> m_weights {};
};

// F(x) = 2 / sqrt(pi) * integral over t >= 0 of sqrt(t) / (e^(t - x) + 1). The integrand is
// smooth on the scale of 1 in t, apart from sqrt(t) at 0 (taken away by t = u^2 near 0); past
// max(x, 0) + 64 it is below e^-64 of its peak. Far below the band edge (x > 40) the bulk is
// (2/3) a^1.5 minus a small correction close to a = x - 40.
inline long double referenceFermiDiracHalf(long double x)
{
    static const GaussLegendre rule;
    const long double top = std::max(x, 0.0L) + 64;
    const auto occupation = [x](long double t) {
        return 1 / (std::exp(t - x) + 1);
    };
    long double sum = 0;
    long double from = 0;
    if (x > 40) {
        from = x - 40;
        const long double emptied
            = rule.integrate([x](long double t) { return std::sqrt(t) / (std::exp(x - t) + 1); },
                             std::max(0.0L, from - 60), from, 240);
        sum = 2.0L / 3 * from * std::sqrt(from) - emptied;
        sum += rule.integrate([&](long double t) { return std::sqrt(t) * occupation(t); }, from,
                              top, 416);
    } else {
        const long double edge = std::sqrt(std::max(x, 1.0L));
        sum = rule.integrate([&](long double u) { return 2 * u * u * occupation(u * u); }, 0,
                             std::sqrt(top),
                             static_cast<int>(std::ceil(std::sqrt(top) * edge * 10)));
    }
    return 2 / std::sqrt(std::numbers::pi_v<long double>) * sum;
}

// F(x) to `bits` binary digits far below the band edge, by its series
// e^x - e^2x / 2^1.5 + e^3x / 3^1.5 - ...; nearer, the quadrature above.
inline ManyDigits preciseFermiDiracHalf(long double x, mpfr_prec_t bits)
{
    constexpr long double SeriesBelow = -30;
    if (x > SeriesBelow)
        return ManyDigits(bits, referenceFermiDiracHalf(x));
    const ManyDigits boltzmann = exp(ManyDigits(bits, x));
    ManyDigits power = boltzmann;
    ManyDigits sum(bits);
    const int terms
        = static_cast<int>(std::ceil((bits + 16) * std::numbers::ln2_v<long double> / -x));
    for (int k = 1; k <= terms; ++k) {
        const ManyDigits term = power / pow(ManyDigits(bits, k), 1.5L);
        sum = k % 2 ? sum + term : sum - term;
        power = power * boltzmann;
    }
    return sum;
}

// One temperature of the model, from the same inputs and constants as the solver: every energy
// from the valence band edge, SI units. The band quantities in long double; the densities as the
// solver holds them, rounded to double in m^-3, since that is what makes two totals equal or a
// hair apart.
class ReferenceCarriers
{
public:
    ReferenceCarriers(const SolverInputs &inputs, long double T)
    {
        using namespace PhysicalConstants;
        const long double kL = k;
        const long double qL = q;
        const long double hL = h;
        const long double thermal = 2 * static_cast<long double>(pi) * kL * T / (hL * hL);
        m_B = 1 / (kL * T);
        m_Nc = std::pow(thermal * inputs.mdeRatio * static_cast<long double>(m0), 1.5L) * 2
            * inputs.mc;
        m_Nv = std::pow(thermal * inputs.mdhRatio * static_cast<long double>(m0), 1.5L) * 2;
        m_Eg = inputs.eg0 * qL - inputs.alphaE4 * 0.0001L * T * T * qL / (T + inputs.beta);
        long double largestEnergy = 0;
        for (const DopantLevel &donor : inputs.donors) {
            m_donors.push_back({donor.ionizationEnergyMeV * qL / 1000, donor.densityPerCm3 * 1e6});
            largestEnergy = std::max(largestEnergy, std::fabs(m_donors.back().energy));
        }
        for (const DopantLevel &acceptor : inputs.acceptors) {
            m_acceptors.push_back(
                {acceptor.ionizationEnergyMeV * qL / 1000, acceptor.densityPerCm3 * 1e6});
            largestEnergy = std::max(largestEnergy, std::fabs(m_acceptors.back().energy));
        }
        // A level's smallest fraction is about e^-(B (Eg + its energy)), and the balance must
        // resolve it against the densities with 64 bits to spare. Beyond 24,000 bits (silicon
        // below about 1 K) the evaluation would crawl; no test compensates levels there.
        const long double exponentRange = m_B * (std::fabs(m_Eg) + largestEnergy);
        m_bits = static_cast<mpfr_prec_t>(std::clamp(
            128 + 1.2L * exponentRange / std::numbers::ln2_v<long double>, 128.0L, 24000.0L));
    }

    long double electrons(long double Ef) const // m^-3
    {
        return m_Nc * referenceFermiDiracHalf((Ef - m_Eg) * m_B);
    }
    long double holes(long double Ef) const // m^-3
    {
        return m_Nv * referenceFermiDiracHalf(-Ef * m_B);
    }

    // Bisection until the interval is 2^-100 of its first width, from an interval grown out of
    // the gap by a gap's width at a time until the net charge changes sign.
    long double fermiLevel() const
    {
        const long double width = std::fabs(m_Eg) + 1 / m_B;
        long double low = std::min(0.0L, m_Eg);
        long double high = std::max(0.0L, m_Eg);
        while (netNegativeCharge(precise(low)).sign() > 0)
            low -= width;
        while (netNegativeCharge(precise(high)).sign() < 0)
            high += width;
        ManyDigits lower = precise(low);
        ManyDigits upper = precise(high);
        const ManyDigits half = precise(0.5L);
        for (int pass = 0; pass < 100; ++pass) {
            const ManyDigits middle = (lower + upper) * half;
            const int sign = netNegativeCharge(middle).sign();
            if (sign == 0)
                return middle.toLongDouble();
            (sign > 0 ? upper : lower) = middle;
        }
        return ((lower + upper) * half).toLongDouble();
    }

    long double B() const { return m_B; } // 1/J
    long double bandGap() const { return m_Eg; } // J

private:
    struct Level
    {
        long double energy; // J
        double density; // m^-3
    };

    ManyDigits precise(long double value) const { return ManyDigits(m_bits, value); }

    // n + Na- - (p + Nd+), rising with Ef. A donor is ionized when empty, 1 / (1 + 2 e^((Ef -
    // Ed) B)); an acceptor when filled, 1 / (1 + 4 e^((Ea - Ef) B)).
    ManyDigits netNegativeCharge(const ManyDigits &Ef) const
    {
        const ManyDigits B = precise(m_B);
        const ManyDigits Eg = precise(m_Eg);
        const ManyDigits one = precise(1);
        const long double EfRounded = Ef.toLongDouble();
        ManyDigits net = precise(m_Nc) * preciseFermiDiracHalf((EfRounded - m_Eg) * m_B, m_bits)
            - precise(m_Nv) * preciseFermiDiracHalf(-EfRounded * m_B, m_bits);
        for (const Level &acceptor : m_acceptors)
            net = net
                + precise(acceptor.density)
                    / (one + precise(4) * exp((precise(acceptor.energy) - Ef) * B));
        for (const Level &donor : m_donors)
            net = net
                - precise(donor.density)
                    / (one + precise(2) * exp((Ef - (Eg - precise(donor.energy))) * B));
        return net;
    }

    long double m_B;
    long double m_Nc;
    long double m_Nv;
    long double m_Eg;
    mpfr_prec_t m_bits;
    std::vector<Level> m_donors;
    std::vector<Level> m_acceptors;
};

} // namespace quorvane::test
