// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The fit's coordinates and the residuals GSL minimises: the fit's driver and its statistics
// share them.

#include "core/impurity_fit.h"
#include "core/impurity_fit_internal.h"

#include <gsl/gsl_errno.h>
#include <gsl/gsl_matrix.h>
#include <gsl/gsl_vector.h>

#include <atomic>
#include <cmath>
#include <string>
#include <vector>

namespace quorvane::fit_detail {

// The step of the Jacobian's central differences in every coordinate. The model's logarithms
// carry rounding noise of about 1e-13 from the solved Fermi level, so a step near the optimum of
// a central difference, about cbrt(eps), keeps both the noise and the truncation near 1e-8.
// It is absolute: GSL's own differences step relative to the coordinate, and the coordinates
// start at 0 (see Coordinates).
constexpr double DifferenceStep = 1e-5;
// Densities and Hall factors a fit may try: far beyond the atoms of any solid (about 1e23 cm^-3),
// and far above what makes a density vanish.
constexpr double LargestTriedValue = 1e30;
constexpr double SmallestTriedValue = 1e-30;
// The residual of every point at a step beyond those bounds: a sum of squares larger than any
// real one, so GSL refuses the step and tries a shorter one.
constexpr double RefusedStepResidual = 1e100;
// An energy whose tanh lies this close to +-1 is at the end of its range.
constexpr double RangeEndMargin = 1e-6;

// The internal coordinates, and back (see the header): ln N, ln r_H, and u with
// E = Emax (1 + tanh u) / 2. GSL sees each from its start value, so every fit starts at 0: GSL
// sizes its first trust region by the coordinates' magnitude, and ln N (about 37) let a first
// step from a start of the wrong conduction type leap to 1e276 cm^-3, where the data no longer
// depend on the density at all.
class Coordinates
{
public:
    explicit Coordinates(const FitRequest &request)
        : m_request(request)
        , m_largestEnergy(largestFittedEnergyMeV(request))
    {
        SolverInputs inputs = m_request.start;
        for (const FitParameter &parameter : m_request.varied) {
            if (parameter.kind == FitParameterKind::HallFactor) {
                m_origins.push_back(std::log(m_request.hallFactor));
                continue;
            }
            const double value = valueOf(*levelOf(inputs, parameter), parameter.kind);
            m_origins.push_back(isDensity(parameter.kind)
                                    ? std::log(value)
                                    : std::atanh(2 * value / m_largestEnergy - 1));
        }
    }

    // The inputs and the Hall factor at `x`.
    void apply(const double *x, SolverInputs &inputs, double &hallFactor) const
    {
        inputs = m_request.start;
        hallFactor = m_request.hallFactor;
        for (std::size_t i = 0; i < m_request.varied.size(); ++i) {
            const FitParameter &parameter = m_request.varied[i];
            if (parameter.kind == FitParameterKind::HallFactor)
                hallFactor = value(i, x[i]);
            else
                valueOf(*levelOf(inputs, parameter), parameter.kind) = value(i, x[i]);
        }
    }

    // Parameter i's value in the tables' units at its coordinate x.
    double value(std::size_t i, double x) const
    {
        const double u = m_origins[i] + x;
        if (isEnergy(m_request.varied[i].kind))
            return m_largestEnergy * 0.5 * (1 + std::tanh(u));
        return std::exp(u);
    }

    // d value / d x, which carries a standard error from x to the tables' units.
    double slope(std::size_t i, double x) const
    {
        const double u = m_origins[i] + x;
        if (isEnergy(m_request.varied[i].kind)) {
            const double t = std::tanh(u);
            return m_largestEnergy * 0.5 * (1 - t * t);
        }
        return std::exp(u);
    }

    // Whether every density and the Hall factor at `x` lie within what a fit may try.
    bool withinTriedRange(const double *x) const
    {
        for (std::size_t i = 0; i < m_request.varied.size(); ++i) {
            if (isEnergy(m_request.varied[i].kind))
                continue;
            const double v = value(i, x[i]);
            if (!(v >= SmallestTriedValue && v <= LargestTriedValue))
                return false;
        }
        return true;
    }

    bool atRangeEnd(std::size_t i, double x) const
    {
        return isEnergy(m_request.varied[i].kind)
            && std::fabs(std::tanh(m_origins[i] + x)) > 1 - RangeEndMargin;
    }

private:
    const FitRequest &m_request;
    double m_largestEnergy; // meV
    std::vector<double> m_origins; // each coordinate's absolute value at the start
};

// The residuals GSL minimises, with what it needs to compute them.
class Residuals
{
public:
    Residuals(const FitRequest &request, const std::atomic<bool> &cancel)
        : m_request(request)
        , m_coordinates(request)
        , m_cancel(cancel)
    {
        const Measurement &measurement = request.measurement;
        const auto addColumn = [&](const std::vector<double> &densities,
                                   const std::vector<double> &sigmas, bool electrons) {
            for (std::size_t row = 0; row < densities.size(); ++row) {
                if (!request.range.contains(measurement.temperatures[row]))
                    continue;
                // sigma / value is the standard deviation of ln(value) to first order.
                const double scale = sigmas.empty() ? 1.0 : densities[row] / sigmas[row];
                m_points.push_back({row, electrons, std::log(densities[row]), scale});
            }
        };
        addColumn(measurement.electrons, measurement.electronSigmas, true);
        addColumn(measurement.holes, measurement.holeSigmas, false);
        m_weighted = !measurement.electronSigmas.empty() || !measurement.holeSigmas.empty();
        for (std::size_t row = 0; row < measurement.rowCount(); ++row) {
            if (request.range.contains(measurement.temperatures[row]))
                m_fittedRows.push_back(row);
        }
    }

    std::size_t size() const { return m_points.size(); }
    bool weighted() const { return m_weighted; }
    const Coordinates &coordinates() const { return m_coordinates; }
    bool cancelled() const { return m_cancelled; }
    // Whether the fit is to end now; remembered as cancelled when it is.
    bool cancelRequested()
    {
        if (m_cancel.load(std::memory_order_relaxed))
            m_cancelled = true;
        return m_cancelled;
    }
    const std::string &failure() const { return m_failure; }
    std::size_t evaluations() const { return m_evaluations; }

    // GSL's callbacks: a status that is not GSL_SUCCESS ends the iteration where it stands.
    static int evaluate(const gsl_vector *x, void *residuals, gsl_vector *f)
    {
        return static_cast<Residuals *>(residuals)->evaluate(x, f);
    }
    static int differentiate(const gsl_vector *x, void *residuals, gsl_matrix *jacobian)
    {
        return static_cast<Residuals *>(residuals)->differentiate(x, jacobian);
    }

private:
    struct Point
    {
        std::size_t row;
        bool electrons;
        double logMeasured;
        double weightRoot; // measured / sigma, or 1
    };

    // The model's ln n and ln p at one temperature, cm^-3, before the Hall factor.
    using LogDensities = CarrierSolver::LogDensities;

    static LogDensities logDensitiesAt(const CarrierSolver &solver, double T)
    {
        return solver.logDensitiesAt(T, solver.solveAt(T).Ef);
    }

    int evaluate(const gsl_vector *x, gsl_vector *f)
    {
        if (cancelRequested())
            return GSL_EBADFUNC;
        ++m_evaluations;
        // A step from a start far off (of the other conduction type, say) can leap by hundreds
        // of decades to where the Fermi level is pinned at a band edge; refused, the fit comes
        // back with shorter steps.
        if (!m_coordinates.withinTriedRange(gsl_vector_const_ptr(x, 0))) {
            gsl_vector_set_all(f, RefusedStepResidual);
            return GSL_SUCCESS;
        }
        SolverInputs inputs;
        double hallFactor = 1.0;
        m_coordinates.apply(gsl_vector_const_ptr(x, 0), inputs, hallFactor);
        const CarrierSolver solver(inputs);
        const std::vector<double> &temperatures = m_request.measurement.temperatures;
        // Only the rows a point is fitted at are solved; the others keep no value.
        m_logDensities.resize(temperatures.size());
        for (const std::size_t row : m_fittedRows)
            m_logDensities[row] = logDensitiesAt(solver, temperatures[row]);
        const double logHallFactor = std::log(hallFactor);
        for (std::size_t i = 0; i < m_points.size(); ++i) {
            const Point &point = m_points[i];
            const LogDensities &model = m_logDensities[point.row];
            const double logModel
                = (point.electrons ? model.electrons : model.holes) - logHallFactor;
            const double residual = (logModel - point.logMeasured) * point.weightRoot;
            if (!std::isfinite(residual)) {
                // Only inputs far outside any material's range get here; the fit must not go
                // on with NaN.
                m_failure = noFiniteDensityReason(point.electrons, temperatures[point.row]);
                return GSL_EBADFUNC;
            }
            gsl_vector_set(f, i, residual);
        }
        return GSL_SUCCESS;
    }

    // Central differences, column by column.
    int differentiate(const gsl_vector *x, gsl_matrix *jacobian)
    {
        const std::size_t count = x->size;
        m_shifted.resize(count);
        m_above.resize(m_points.size());
        m_below.resize(m_points.size());
        gsl_vector_view shifted = gsl_vector_view_array(m_shifted.data(), count);
        gsl_vector_view above = gsl_vector_view_array(m_above.data(), m_above.size());
        gsl_vector_view below = gsl_vector_view_array(m_below.data(), m_below.size());
        for (std::size_t j = 0; j < count; ++j) {
            for (std::size_t i = 0; i < count; ++i)
                m_shifted[i] = gsl_vector_get(x, i);
            m_shifted[j] += DifferenceStep;
            if (const int status = evaluate(&shifted.vector, &above.vector))
                return status;
            m_shifted[j] -= 2 * DifferenceStep;
            if (const int status = evaluate(&shifted.vector, &below.vector))
                return status;
            for (std::size_t i = 0; i < m_points.size(); ++i)
                gsl_matrix_set(jacobian, i, j, (m_above[i] - m_below[i]) / (2 * DifferenceStep));
        }
        return GSL_SUCCESS;
    }

    const FitRequest &m_request;
    Coordinates m_coordinates;
    const std::atomic<bool> &m_cancel;
    std::vector<double> m_shifted;
    std::vector<double> m_above;
    std::vector<double> m_below;
    std::vector<Point> m_points;
    std::vector<std::size_t> m_fittedRows; // the rows within the request's range
    std::vector<LogDensities> m_logDensities;
    bool m_weighted = false;
    bool m_cancelled = false;
    std::string m_failure;
    std::size_t m_evaluations = 0;
};

} // namespace quorvane::fit_detail
