// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Fitting the impurity levels to a Hall measurement: the densities and ionization energies of
// chosen donor and acceptor levels, and optionally a constant Hall factor r_H, are varied until
// the model's densities at the measured temperatures best match the measured ones.
//
// The model of a measured point is the carrier solver's density at its temperature, in the
// request's statistics, seen through the Hall factor: n_Hall = n / r_H and p_Hall = p / r_H.
// The fit minimises sum_i w_i (ln model_i - ln measured_i)^2 over every measured n and p, with
// GSL's non-linear least squares (trust region with Levenberg-Marquardt steps; the Jacobian by
// central differences). Weights: w_i = (measured_i / sigma_i)^2 when the file gives the sigmas,
// whose standard errors are then taken as they come; else w_i = 1 and the standard errors are
// scaled by sqrt(chi^2 / degrees of freedom), the scatter of the points standing for their
// unknown errors.
//
// The fit varies internal coordinates that keep every value in its range: ln N for a density,
// ln r_H for the Hall factor, and for an ionization energy u with E = Emax (1 + tanh u) / 2,
// which holds E strictly between 0 and Emax, the gap at the highest measured temperature (where
// it is narrowest), so a fitted level lies inside the gap at every measured temperature. The
// standard errors are carried back to the tables' units to first order; an energy that ends
// pressed against either end of its range is flagged, as its error then says little.
//
// A trial step that takes a density or the Hall factor beyond 1e30 (far beyond the atoms of any
// solid) or below 1e-30 is refused like a step that raises the sum of squares, so a start far
// off, even of the other conduction type, comes back with shorter steps instead of leaping to
// where the Fermi level is pinned at a band edge and nothing depends on the level any more.
//
// The model's densities are taken as logarithms straight from the solved Fermi level, so a
// minority density far below the smallest double (p ~ e^-800 in cold n-type silicon) still gives
// a finite residual instead of ln 0.
//
// Units as in the tables: densities in cm^-3, energies in meV, r_H plain.

#include "core/boltzmann_validity.h"
#include "core/carrier_solver.h"
#include "core/data_file_codec.h"
#include "core/input_checks.h"
#include "core/measurement.h"

#include <atomic>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace quorvane {

enum class FitParameterKind {
    DonorDensity,
    DonorEnergy,
    AcceptorDensity,
    AcceptorEnergy,
    HallFactor
};

// One varied quantity: a column of a row of the impurity tables, or the Hall factor.
struct FitParameter
{
    bool operator==(const FitParameter &) const = default;

    FitParameterKind kind = FitParameterKind::DonorDensity;
    std::size_t index = 0; // the level's row in its table, counted from 0; 0 for the Hall factor
};

// The parameter's name on the command line and in results: "Nd1", "dEd2", "Na1", "dEa1", "rH"
// (rows counted from 1, in table order).
std::string fitParameterName(const FitParameter &parameter);
// "cm^-3", "meV", or "" for the Hall factor.
std::string fitParameterUnit(const FitParameter &parameter);
// The parameter such a name names: Nd, dEd, Na or dEa and a whole number from 1 without a
// leading zero, or rH. Nothing when the name is none of these; the tables are not looked at.
std::optional<FitParameter> parseFitParameterName(std::string_view name);

// The parameter `name` names, checked against tables of the given sizes; or what is wrong with
// it: an unknown name or a row beyond its table.
std::variant<FitParameter, std::string>
findFitParameter(std::string_view name, std::size_t donorCount, std::size_t acceptorCount);

// The parameters of a comma-separated list such as "Nd1,dEd1,rH" (blanks around a name allowed),
// in its order, checked against tables of the given sizes; or what is wrong with it: an empty
// list or name, an unknown name, a row beyond its table, a name given twice.
std::variant<std::vector<FitParameter>, std::string>
parseFitParameterList(std::string_view list, std::size_t donorCount, std::size_t acceptorCount);

// The Hall factors a fit starts from or holds. In a parabolic band whose carriers scatter with a
// relaxation time tau ~ E^s, r_H = <tau^2> / <tau>^2 runs from 1 (neutral impurities, and any
// scattering in a degenerate sample or a strong field) over 3 pi / 8 = 1.18 (acoustic phonons)
// to 315 pi / 512 = 1.93 (ionized impurities); warped valence bands take the holes of silicon
// down to about 0.7 (K. Seeger, Semiconductor Physics). 0.5 to 2 holds all of them with room to
// spare: a factor outside is a slip, and one near 0 makes every modelled density vanish.
inline constexpr double SmallestHallFactor = 0.5;
inline constexpr double LargestHallFactor = 2.0;

// The Hall factor typed as `text` (the box of the fit's start values), or its check's failure,
// which names the box: empty, not a number, or outside SmallestHallFactor..LargestHallFactor.
std::variant<double, InputCheckFailure> readHallFactor(const std::string &text,
                                                       char decimalSeparator = '.');

// The temperatures a fit takes its points from, K, both ends included; an end not given is
// open. The default takes every point.
struct FitRange
{
    bool operator==(const FitRange &) const = default;

    bool contains(double temperature) const
    {
        return (!lowest || temperature >= *lowest) && (!highest || temperature <= *highest);
    }
    bool takesEverything() const { return !lowest && !highest; }

    std::optional<double> lowest;
    std::optional<double> highest;
};

// The range typed as its lowest and highest temperature, K (the boxes of the fit's range, the
// two sides of the batch tool's TMIN:TMAX); an empty text leaves its end open. The failure
// names the faulty end: not a number, not above 0 K, or a lowest not below the highest.
std::variant<FitRange, InputCheckFailure> readFitRange(const std::string &lowestText,
                                                       const std::string &highestText,
                                                       char decimalSeparator = '.');

// A fit as the user asked for it: the texts it was made from, where it starts and what it
// varies.
struct FitRequest
{
    DataFileSettings texts; // the settings and tables as they stood when the fit was asked for
    // The material, every level's start value and the model options, as a temperature run converts
    // the settings (units as SolverInputs: meV and cm^-3 for the levels).
    SolverInputs start;
    double hallFactor = 1.0; // the start value of r_H, and its value when it is not varied
    std::vector<FitParameter> varied; // in the order the results list them
    Measurement measurement;
    FitRange range; // the points fitted; those outside are not
};

// The request for fitting the settings `texts` to `measurement`, or the first failing check:
// the material and levels with a temperature run's checks and messages, then the fit's own: a
// parameter to vary, each in its table and varied once, sigmas for every measured column or for
// none, a range whose ends lie above 0 K and in order, at least one point within it more than
// varied parameters, a Hall factor from SmallestHallFactor to
// LargestHallFactor, and start values
// a fit can move from (a density above 0, an energy strictly inside its range). Throws
// ConversionError for a level's text that is not a number, as prepareRun does.
std::variant<FitRequest, InputCheckFailure>
prepareFit(const DataFileSettings &texts, Measurement measurement, std::vector<FitParameter> varied,
           double hallFactor = 1.0, char decimalSeparator = '.', FitRange range = {});

// The fit's own checks of a request however it was made (prepareFit makes them too): the
// message of the first that fails, or nothing.
std::optional<std::string> checkFitRequest(const FitRequest &request);

// The measured densities within the request's range, n and p counted each: the residuals of
// its fit.
std::size_t fittedPointCount(const FitRequest &request);

// The largest ionization energy a fit lets a level take, meV: the gap at the highest fitted
// temperature.
double largestFittedEnergyMeV(const FitRequest &request);

struct FittedParameter
{
    FitParameter parameter;
    double value = 0.0; // cm^-3, meV or plain, as the tables
    double standardError = 0.0; // same unit
    // An energy that ended within a millionth of its range of 0 or of the gap: the data push
    // it out of the gap, and its standard error understates what is unknown.
    bool atRangeEnd = false;
};

struct FitResult
{
    // Converged: GSL's test found the step or the gradient below its tolerance. Otherwise the
    // values are where the fit stopped and `reason` says why (GSL's status, a step limit, a
    // model without a finite density, "cancelled").
    bool converged = false;
    bool cancelled = false;
    std::string reason;
    std::vector<FittedParameter> parameters; // in the request's order
    // Correlations of the parameters, row and column in the request's order (1 on the
    // diagonal); empty unless converged.
    std::vector<std::vector<double>> correlations;
    double chiSquared = 0.0; // the weighted sum of squares at the end
    std::size_t degreesOfFreedom = 0; // points - varied parameters
    double chiSquaredPerDegreeOfFreedom = 0.0;
    bool weighted = false; // the sigmas of the file gave the weights
    std::size_t pointCount = 0; // measured densities fitted, n and p counted each
    std::size_t pointsOutsideRange = 0; // measured densities outside the request's range
    FitRange range; // the request's
    std::size_t iterations = 0;
    std::size_t modelEvaluations = 0; // each solves every measured temperature once
    // The fitted temperatures, ascending, at which the fitted model's Fermi level lies within
    // BoltzmannValidityMargin kT of a band edge, in ranges; only in Boltzmann statistics, and
    // only once converged. Its standard errors then under-cover the truth.
    std::vector<TemperatureRange> outsideBoltzmannValidity;
    // The request's inputs with the fitted values in place, and the fitted Hall factor: what a
    // run with the fitted levels takes.
    SolverInputs fitted;
    double hallFactor = 1.0;
};

// Fits `request`. Looks at `cancel` before every model evaluation, so it ends within one of its
// being set, from any thread; `progress` is called after every iteration with its count, on
// the calling thread. Never throws for a fit that fails: the result says why.
FitResult fitImpurities(const FitRequest &request, const std::atomic<bool> &cancel,
                        const std::function<void(int iteration)> &progress = {});

// Which points a fit took: "40 points" when it took every one, else "28 points from T = 100 to
// 400 K (12 outside left out)" ("above T = 100 K", "up to T = 400 K" for an open end).
std::string fittedPointsSummary(const FitResult &result, char decimalSeparator = '.');

// "Boltzmann statistics is not valid for T = 130–390 K (Fermi level within 3 kT of a band edge)
// with the fitted values: fit in Fermi-Dirac statistics"; empty when the fit is valid.
std::string fitValidityMessage(const FitResult &result, char decimalSeparator = '.');

// `settings` with the fitted values of `result` written into the impurity tables, each with 4
// significant digits in the program's number form (2.031E16, 44.14); the Hall factor, which no
// table holds, and every level not varied keep their texts.
DataFileSettings settingsWithFittedValues(const DataFileSettings &settings, const FitResult &result,
                                          char decimalSeparator = '.');

} // namespace quorvane
