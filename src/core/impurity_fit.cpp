// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/impurity_fit.h"

#include "core/gsl_errors.h"
#include "core/impurity_fit_residuals.h"
#include "core/impurity_fit_statistics.h"

#include <gsl/gsl_multifit_nlinear.h>

#include <limits>
#include <memory>
#include <new>
#include <optional>

namespace quorvane {

using namespace fit_detail;

namespace {

// GSL's own example values: the step or the scaled gradient below 1e-8 of the parameters ends
// the fit. The relative-change test of the sum of squares is not used (0).
constexpr double StepTolerance = 1e-8;
constexpr double GradientTolerance = 1e-8;
constexpr double SumTolerance = 0.0;
// A fit of a few levels converges in tens of iterations; far more means it wanders.
constexpr std::size_t MaximumIterations = 500;

struct WorkspaceDeleter
{
    void operator()(gsl_multifit_nlinear_workspace *workspace) const
    {
        gsl_multifit_nlinear_free(workspace);
    }
};

struct VectorDeleter
{
    void operator()(gsl_vector *vector) const { gsl_vector_free(vector); }
};

using Workspace = std::unique_ptr<gsl_multifit_nlinear_workspace, WorkspaceDeleter>;

// GSL's trust region with Levenberg-Marquardt steps, sized for `residuals`.
Workspace trustRegionWorkspace(const Residuals &residuals, std::size_t parameterCount)
{
    gsl_multifit_nlinear_parameters parameters = gsl_multifit_nlinear_default_parameters();
    parameters.trs = gsl_multifit_nlinear_trs_lm;
    // Levenberg's scaling, not GSL's default (More's): the coordinates share one scale already
    // (a unit is a factor e in a density), and More's scaling gives a coordinate the data hardly
    // depend on yet (an acceptor's density, seen from a start of the other conduction type) a
    // huge first step, off to where they never will.
    parameters.scale = gsl_multifit_nlinear_scale_levenberg;
    Workspace workspace(gsl_multifit_nlinear_alloc(gsl_multifit_nlinear_trust, &parameters,
                                                   residuals.size(), parameterCount));
    if (!workspace)
        throw std::bad_alloc();
    return workspace;
}

// The result at the point `x` however the fit ended; the statistics come after, when it
// converged.
FitResult resultAt(const FitRequest &request, const Residuals &residuals, const gsl_vector *x)
{
    FitResult result;
    result.pointCount = residuals.size();
    result.pointsOutsideRange = request.measurement.pointCount() - residuals.size();
    result.range = request.range;
    result.weighted = residuals.weighted();
    result.degreesOfFreedom = residuals.size() - request.varied.size();
    result.modelEvaluations = residuals.evaluations();
    residuals.coordinates().apply(gsl_vector_const_ptr(x, 0), result.fitted, result.hallFactor);
    for (std::size_t i = 0; i < request.varied.size(); ++i) {
        const FitParameter &parameter = request.varied[i];
        const double coordinate = gsl_vector_get(x, i);
        FittedParameter fitted;
        fitted.parameter = parameter;
        fitted.value = residuals.coordinates().value(i, coordinate);
        fitted.standardError = std::numeric_limits<double>::quiet_NaN();
        fitted.atRangeEnd = residuals.coordinates().atRangeEnd(i, coordinate);
        result.parameters.push_back(fitted);
    }
    return result;
}

// How the iterations ended: converged by the step (1) or the gradient (2), or stopped with a
// reason.
struct IterationEnd
{
    std::size_t iterations = 0;
    int convergence = 0;
    std::optional<std::string> stopReason;
};

// GSL's driver, gsl_multifit_nlinear_driver, written out so that a cancel ends the loop and
// every iteration is reported.
IterationEnd iterate(gsl_multifit_nlinear_workspace *workspace, Residuals &residuals,
                     const std::function<void(int iteration)> &progress)
{
    IterationEnd end;
    for (;;) {
        if (residuals.cancelRequested())
            return {end.iterations, 0, std::string()};
        if (end.iterations >= MaximumIterations)
            return {end.iterations, 0, iterationLimitReason(MaximumIterations)};
        int status = gsl_multifit_nlinear_iterate(workspace);
        ++end.iterations;
        if (residuals.cancelled() || !residuals.failure().empty())
            return {end.iterations, 0, std::string()};
        // No step lowered the sum of squares. At the start nothing will; later GSL has reset its
        // damping and the next iteration may find one, as its driver assumes.
        if (status == GSL_ENOPROG && end.iterations == 1)
            return {end.iterations, 0, noProgressFromStartReason()};
        if (status != GSL_SUCCESS && status != GSL_ENOPROG)
            return {end.iterations, 0, gslReason(status)};
        if (progress)
            progress(int(end.iterations));
        status = gsl_multifit_nlinear_test(StepTolerance, GradientTolerance, SumTolerance,
                                           &end.convergence, workspace);
        if (status == GSL_SUCCESS)
            return end;
        if (status != GSL_CONTINUE)
            return {end.iterations, 0, gslReason(status)};
    }
}

} // namespace

FitResult fitImpurities(const FitRequest &request, const std::atomic<bool> &cancel,
                        const std::function<void(int iteration)> &progress)
{
    if (auto message = checkFitRequest(request)) {
        FitResult result;
        result.reason = *message;
        result.fitted = request.start;
        result.hallFactor = request.hallFactor;
        return result;
    }
    switchOffAbortingGslErrors();

    Residuals residuals(request, cancel);
    const std::size_t parameterCount = request.varied.size();
    const Workspace workspace = trustRegionWorkspace(residuals, parameterCount);
    const std::unique_ptr<gsl_vector, VectorDeleter> start(gsl_vector_alloc(parameterCount));
    if (!start)
        throw std::bad_alloc();
    gsl_vector_set_zero(start.get());

    gsl_multifit_nlinear_fdf function {};
    function.f = &Residuals::evaluate;
    function.df = &Residuals::differentiate;
    function.fvv = nullptr;
    function.n = residuals.size();
    function.p = parameterCount;
    function.params = &residuals;

    // Where the fit stands: the start until the workspace holds a position.
    const gsl_vector *position = start.get();
    const auto stopped = [&](std::string reason, std::size_t iterations) {
        FitResult result = resultAt(request, residuals, position);
        result.cancelled = residuals.cancelled();
        result.reason = residuals.cancelled() ? cancelledReason()
            : residuals.failure().empty()     ? std::move(reason)
                                              : residuals.failure();
        result.iterations = iterations;
        return result;
    };

    const int status = gsl_multifit_nlinear_init(start.get(), &function, workspace.get());
    if (status != GSL_SUCCESS)
        return stopped(gslReason(status), 0);
    position = gsl_multifit_nlinear_position(workspace.get());

    IterationEnd end = iterate(workspace.get(), residuals, progress);
    if (end.stopReason)
        return stopped(std::move(*end.stopReason), end.iterations);

    FitResult result = resultAt(request, residuals, position);
    result.iterations = end.iterations;
    const std::vector<std::size_t> undetermined
        = addStatistics(result, workspace.get(), residuals.coordinates(), position);
    if (!undetermined.empty()) {
        result.reason = undeterminedReason(result, undetermined);
        return result;
    }
    result.converged = true;
    result.reason = convergedReason(end.convergence);
    result.outsideBoltzmannValidity = fittedValidityRanges(request, result);
    return result;
}

} // namespace quorvane
