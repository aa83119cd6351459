// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What a converged fit says of its values: chi-squared, standard errors and correlations.

#include "core/impurity_fit.h"
#include "core/impurity_fit_residuals.h"

#include <gsl/gsl_multifit_nlinear.h>

#include <cstddef>
#include <vector>

namespace quorvane::fit_detail {

// Fills in the chi-squared of `result`, the standard errors of its parameters (carried to the
// tables' units from the coordinates at `position`, where the fit in `workspace` ended) and,
// when every parameter is determined, their correlations. Returns the indices of the parameters
// the data leave undetermined, in the request's order; empty when there are none.
std::vector<std::size_t> addStatistics(FitResult &result,
                                       const gsl_multifit_nlinear_workspace *workspace,
                                       const Coordinates &coordinates, const gsl_vector *position);

// The fitted temperatures of `request`, ascending, where the model of `result` leaves Boltzmann
// validity, in ranges.
std::vector<TemperatureRange> fittedValidityRanges(const FitRequest &request,
                                                   const FitResult &result);

} // namespace quorvane::fit_detail
