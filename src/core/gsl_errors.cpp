// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/gsl_errors.h"

#include <gsl/gsl_errno.h>

namespace quorvane {

void switchOffAbortingGslErrors()
{
    // A function-local static: set once, before any caller goes on, however many threads ask.
    static const bool switchedOff = [] {
        gsl_set_error_handler_off();
        return true;
    }();
    (void)switchedOff;
}

} // namespace quorvane
