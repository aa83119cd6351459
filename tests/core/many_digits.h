// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A number of many binary digits (GNU MPFR), for evaluations that must see differences far
// below a long double's resolution: the charge balance of compensated material, where the
// terms that decide it lie hundreds of orders of magnitude below the densities. Only what the
// tests' own evaluation of the model needs.

#include <mpfr.h>

#include <algorithm>

namespace quorvane::test {

class ManyDigits
{
public:
    explicit ManyDigits(mpfr_prec_t bits, long double value = 0)
    {
        mpfr_init2(m_value, bits);
        mpfr_set_ld(m_value, value, MPFR_RNDN);
    }
    ManyDigits(const ManyDigits &other)
    {
        mpfr_init2(m_value, mpfr_get_prec(other.m_value));
        mpfr_set(m_value, other.m_value, MPFR_RNDN);
    }
    ManyDigits &operator=(const ManyDigits &other)
    {
        mpfr_set(m_value, other.m_value, MPFR_RNDN);
        return *this;
    }
    ~ManyDigits() { mpfr_clear(m_value); }

    mpfr_prec_t bits() const { return mpfr_get_prec(m_value); }
    long double toLongDouble() const { return mpfr_get_ld(m_value, MPFR_RNDN); }
    int sign() const { return mpfr_sgn(m_value); }

    friend ManyDigits operator+(const ManyDigits &a, const ManyDigits &b)
    {
        return a.combined(b, mpfr_add);
    }
    friend ManyDigits operator-(const ManyDigits &a, const ManyDigits &b)
    {
        return a.combined(b, mpfr_sub);
    }
    friend ManyDigits operator*(const ManyDigits &a, const ManyDigits &b)
    {
        return a.combined(b, mpfr_mul);
    }
    friend ManyDigits operator/(const ManyDigits &a, const ManyDigits &b)
    {
        return a.combined(b, mpfr_div);
    }
    friend ManyDigits exp(const ManyDigits &a)
    {
        ManyDigits result(a.bits());
        mpfr_exp(result.m_value, a.m_value, MPFR_RNDN);
        return result;
    }
    friend ManyDigits log(const ManyDigits &a)
    {
        ManyDigits result(a.bits());
        mpfr_log(result.m_value, a.m_value, MPFR_RNDN);
        return result;
    }
    friend ManyDigits pow(const ManyDigits &a, long double exponent)
    {
        ManyDigits result(a.bits(), exponent);
        mpfr_pow(result.m_value, a.m_value, result.m_value, MPFR_RNDN);
        return result;
    }
    friend bool operator<(const ManyDigits &a, const ManyDigits &b)
    {
        return mpfr_less_p(a.m_value, b.m_value);
    }

private:
    template<typename Operation>
    ManyDigits combined(const ManyDigits &other, Operation operation) const
    {
        ManyDigits result(std::max(bits(), other.bits()));
        operation(result.m_value, m_value, other.m_value, MPFR_RNDN);
        return result;
    }

    mpfr_t m_value;
};

} // namespace quorvane::test
