// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the fit's request checks and its residuals both need to know of the parameters.

#include "core/impurity_fit.h"

#include <optional>
#include <string>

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
double highestTemperature(const Measurement &measurement);

} // namespace quorvane::fit_detail
