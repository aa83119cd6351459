// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/impurity_fit_statistics.h"

#include <gsl/gsl_matrix.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <new>

namespace quorvane::fit_detail {

namespace {

// Columns of the Jacobian that depend on the others below this relative size leave their
// parameters undetermined.
constexpr double DependentColumns = 1e-9;

// Hands the matrix back through gsl_matrix_free, the partner of gsl_matrix_alloc, so that the
// early return in addStatistics frees the covariance as well as the normal one.
struct MatrixDeleter
{
    void operator()(gsl_matrix *matrix) const { gsl_matrix_free(matrix); }
};

double chiSquaredOf(const gsl_vector *residuals)
{
    double chiSquared = 0;
    for (std::size_t i = 0; i < residuals->size; ++i)
        chiSquared += gsl_vector_get(residuals, i) * gsl_vector_get(residuals, i);
    return chiSquared;
}

} // namespace

std::vector<std::size_t> addStatistics(FitResult &result,
                                       const gsl_multifit_nlinear_workspace *workspace,
                                       const Coordinates &coordinates, const gsl_vector *position)
{
    // GSL's accessors take the workspace as writable, though they only read it.
    auto *fit = const_cast<gsl_multifit_nlinear_workspace *>(workspace);
    // The parameters must already stand in the result, since their number gives the size of the
    // matrix. Index i below means the same parameter in the result, the covariance and the
    // position.
    const std::size_t parameterCount = result.parameters.size();
    const std::unique_ptr<gsl_matrix, MatrixDeleter> covariance(
        gsl_matrix_alloc(parameterCount, parameterCount));
    if (!covariance)
        throw std::bad_alloc();

    result.chiSquared = chiSquaredOf(gsl_multifit_nlinear_residual(fit));
    // The degrees of freedom are read here and not worked out, so the caller sets them beforehand,
    // above zero.
    result.chiSquaredPerDegreeOfFreedom = result.chiSquared / double(result.degreesOfFreedom);

    // GSL sets the rows and columns of the covariance to zero for the parameters whose Jacobian
    // columns it finds dependent. The loop below recognises an undetermined parameter by that
    // zero.
    gsl_multifit_nlinear_covar(gsl_multifit_nlinear_jac(fit), DependentColumns, covariance.get());
    // Without sigmas the points' scatter stands for their errors.
    const double scale = result.weighted ? 1.0 : result.chiSquaredPerDegreeOfFreedom;
    std::vector<std::size_t> undetermined;
    for (std::size_t i = 0; i < parameterCount; ++i) {
        const double variance = gsl_matrix_get(covariance.get(), i, i);
        // Written as a negated comparison so that a NaN variance is caught together with zero and
        // negative ones.
        if (!(variance > 0) || !std::isfinite(variance)) {
            undetermined.push_back(i);
            continue;
        }
        // The error is found in the fit's coordinate and carried over by the slope there: a
        // variance of 0.04 with scale 1 and slope 5 gives 0.2 * 5 = 1.
        result.parameters[i].standardError
            = std::sqrt(variance * scale) * coordinates.slope(i, gsl_vector_get(position, i));
    }
    // With a zero variance the division below would have no meaning, so the correlations stay
    // untouched.
    if (!undetermined.empty())
        return undetermined;
    result.correlations.assign(parameterCount, std::vector<double>(parameterCount, 0.0));
    for (std::size_t i = 0; i < parameterCount; ++i) {
        for (std::size_t j = 0; j < parameterCount; ++j) {
            // The scale is left out because it would cancel. A covariance of 0.01 between
            // variances 0.04 and 0.01 gives 0.01 / 0.02 = 0.5.
            result.correlations[i][j] = gsl_matrix_get(covariance.get(), i, j)
                / std::sqrt(gsl_matrix_get(covariance.get(), i, i)
                            * gsl_matrix_get(covariance.get(), j, j));
        }
    }
    return undetermined;
}

std::vector<TemperatureRange> fittedValidityRanges(const FitRequest &request,
                                                   const FitResult &result)
{
    std::vector<double> temperatures;
    for (const double temperature : request.measurement.temperatures) {
        if (request.range.contains(temperature))
            temperatures.push_back(temperature);
    }
    // A field sweep measures one temperature many times; it is one row of validity.
    std::sort(temperatures.begin(), temperatures.end());
    // std::unique drops only equal neighbours, so it needs the sort before it: 300, 77, 300
    // becomes 77, 300, 300 and then 77, 300.
    temperatures.erase(std::unique(temperatures.begin(), temperatures.end()), temperatures.end());
    BoltzmannValidityRanges ranges(result.fitted.models.statistics);
    const CarrierSolver solver(result.fitted);
    for (const double temperature : temperatures)
        ranges.add(solver.solveAt(temperature));
    return ranges.ranges();
}

} // namespace quorvane::fit_detail
