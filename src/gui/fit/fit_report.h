// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "core/impurity_fit.h"

#include <QString>

namespace quorvane {

// The fit's result as the dialog shows it: whether it converged and why, each value with its
// standard error, chi^2 per degree of freedom, the iterations and the correlations.
QString fitReport(const FitResult &result);

} // namespace quorvane
