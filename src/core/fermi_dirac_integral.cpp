// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/fermi_dirac_integral.h"

#include <gsl/gsl_errno.h>
#include <gsl/gsl_sf_fermi_dirac.h>

#include <cmath>

namespace quorvane {

namespace {

// Below this, GSL's result would leave the double range (it reports an underflow there). The
// series F(x) = e^x (1 - e^x / 2^1.5 + e^2x / 3^1.5 - ...) is e^x to far better than double
// precision already: the first correction is below 1e-304.
constexpr double SeriesBelow = -700;

// GSL's default error handler aborts the program; its results and status codes are enough here.
void switchOffAbortingErrors()
{
    static const bool switchedOff = [] {
        gsl_set_error_handler_off();
        return true;
    }();
    (void)switchedOff;
}

} // namespace

long double fermiDiracHalf(double x)
{
    if (x < SeriesBelow)
        return std::exp(static_cast<long double>(x));
    switchOffAbortingErrors();
    gsl_sf_result result;
    gsl_sf_fermi_dirac_half_e(x, &result);
    return result.val;
}

} // namespace quorvane
