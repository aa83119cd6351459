// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/fermi_dirac_integral.h"

#include "core/gsl_errors.h"

#include <gsl/gsl_sf_fermi_dirac.h>

#include <cmath>

namespace quorvane {

namespace {

// Below this, GSL's result would leave the double range (it reports an underflow there). The
// series F(x) = e^x (1 - e^x / 2^1.5 + e^2x / 3^1.5 - ...) is e^x to far better than double
// precision already: the first correction is below 1e-304.
constexpr double SeriesBelow = -700;

} // namespace

long double fermiDiracHalf(double x)
{
    if (x < SeriesBelow)
        return std::exp(static_cast<long double>(x));
    switchOffAbortingGslErrors();
    gsl_sf_result result;
    gsl_sf_fermi_dirac_half_e(x, &result);
    return result.val;
}

long double logFermiDiracHalf(double x)
{
    // ln(1 - e^x / 2^1.5 + ...): the next term, e^2x / 3^1.5, is below 1e-21 from here down.
    constexpr double LogSeriesBelow = -24;
    if (x < LogSeriesBelow) {
        const long double boltzmann = std::exp(static_cast<long double>(x));
        return x + std::log1p(-boltzmann / std::sqrt(8.0L));
    }
    return std::log(fermiDiracHalf(x));
}

} // namespace quorvane
