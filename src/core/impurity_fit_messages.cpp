// SPDX-License-Identifier: GPL-3.0-or-later
// Why a fit ended, in the words its result gives.
#include "core/impurity_fit_internal.h"
#include "core/model_options.h"

#include <gsl/gsl_errno.h>

namespace quorvane::fit_detail {

// Words the reasons a fit can end and the validity warning that goes with its result. Each
// function builds its text from its arguments alone and changes nothing, so the caller picks the
// one that matches how the iteration stopped. Values go through number(), and parameter names and
// units come from the same helpers the request checks use.
std::string gslReason(int status)
{
    return std::string("GSL: ") + gsl_strerror(status);
}

std::string cancelledReason()
{
    return "cancelled";
}

std::string iterationLimitReason(std::size_t iterations)
{
    return "no convergence in " + std::to_string(iterations) + " iterations";
}

std::string noProgressFromStartReason()
{
    return "no step from the start values lowers the sum of squares";
}

std::string noFiniteDensityReason(bool electrons, double temperature)
{
    return std::string("the model has no finite ") + (electrons ? "n" : "p")
        + " at T = " + number(temperature) + " K";
}

std::string undeterminedReason(const FitResult &result,
                               const std::vector<std::size_t> &undetermined)
{
    std::string names;
    // Each index must be a valid position in result.parameters. Two entries read like "dEd1 = 45
    // meV, rH = 1.2": the comma waits for a second name, and an empty unit adds no space.
    for (const std::size_t i : undetermined) {
        const FittedParameter &fitted = result.parameters[i];
        const std::string unit = fitParameterUnit(fitted.parameter);
        names += (names.empty() ? "" : ", ") + fitParameterName(fitted.parameter) + " = "
            + number(fitted.value) + (unit.empty() ? "" : " " + unit)
            + (fitted.atRangeEnd ? " (at the end of its range)" : "");
    }
    // Parameters the data cannot tell apart (two levels of one energy), or one that ran to
    // where nothing depends on it.
    return "the fit ended where the measurement does not determine " + names
        + " independently of the other parameters; start nearer the sample's values or vary "
          "fewer";
}

std::string convergedReason(int convergence)
{
    // Any value but 1 reads as the gradient, so this holds only for a fit that did converge.
    return convergence == 1 ? "converged: the step fell below its tolerance"
                            : "converged: the gradient fell below its tolerance";
}

} // namespace quorvane::fit_detail

namespace quorvane {

std::string fitValidityMessage(const FitResult &result, char decimalSeparator)
{
    if (result.outsideBoltzmannValidity.empty())
        return {};
    // The lookup is dereferenced unchecked, so an option named "statistics" must exist, with its
    // choices in the order of the Statistics enum that indexes them below.
    const ModelOptionDescriptor &statistics = *findModelOption("statistics");
    return boltzmannValidityMessage(result.outsideBoltzmannValidity, decimalSeparator)
        + " with the fitted values: fit in "
        + std::string(statistics.choices[std::size_t(Statistics::FermiDirac)].displayName)
        + " statistics";
}

} // namespace quorvane
