// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the fit's request checks, its residuals and its messages share.

#include "core/impurity_fit.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace quorvane::fit_detail {

bool isDensity(FitParameterKind kind);
bool isEnergy(FitParameterKind kind);
bool isDonor(FitParameterKind kind);
// A value in a message: six significant digits.
std::string number(double value);
// The table row's level the parameter names, or nothing for the Hall factor or a row beyond
// its table.
DopantLevel *levelOf(SolverInputs &inputs, const FitParameter &parameter);
double &valueOf(DopantLevel &level, FitParameterKind kind);
// Where the parameter lies beyond its table: the message, or nothing.
std::optional<std::string> beyondTable(const FitParameter &parameter, std::size_t donorCount,
                                       std::size_t acceptorCount);
// The highest temperature within the request's range; 0 when no row lies in it.
double highestFittedTemperature(const FitRequest &request);
// "from T = 100 to 400 K", "above 100 K", "up to 400 K"; empty for a range that takes
// everything.
std::string rangeText(const FitRange &range, char decimalSeparator = '.');

// Why a fit ended: GSL's status, a cancel, the iteration limit, no step from the start, a model
// without a finite density, parameters the data leave undetermined (their indices in `result`),
// convergence by the step (1) or the gradient (2).
std::string gslReason(int status);
std::string cancelledReason();
std::string iterationLimitReason(std::size_t iterations);
std::string noProgressFromStartReason();
std::string noFiniteDensityReason(bool electrons, double temperature);
std::string undeterminedReason(const FitResult &result,
                               const std::vector<std::size_t> &undetermined);
std::string convergedReason(int convergence);

} // namespace quorvane::fit_detail
