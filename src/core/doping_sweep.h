// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A doping sweep: the free densities and the Fermi level against the density of one donor or
// acceptor level, at one temperature. Each point is the row that a temperature run of that one
// temperature prints when the level's density is typed as the point's density text: the point
// is solved with the number read back from that text, by the same solver, and its texts follow
// the same rule (an intrinsic run's where the donor and acceptor totals come out equal).
//
// Units as typed: densities in cm^-3, the temperature in K.

#include "core/block_solving.h"
#include "core/boltzmann_validity.h"
#include "core/carrier_solver.h"
#include "core/data_file_codec.h"
#include "core/impurity_kind.h"
#include "core/input_checks.h"
#include "core/result_table.h"

#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace quorvane {

// The sweep's own fields, as typed on the doping page or given on the command line.
struct DopingSweepTexts
{
    ImpurityKind kind = ImpurityKind::Donor;
    std::size_t index = 0; // the level's row in its kind's table, counted from 0
    bool levelChosen = true; // false where no level is chosen (the level list is empty)
    std::string from; // cm^-3
    std::string to; // cm^-3
    std::string perDecade; // a whole number
    std::string temperature; // K
};

inline constexpr int MaximumPointsPerDecade = 1000;

// The densities a sweep may start or end at, cm^-3. Above, the solver's SI arithmetic has no
// room left (LargestDensityPerCm3); below, a double is no longer normal, so a typed text such
// as "1e-320" is not the number it reads as, and fewer digits than a density text shows are
// kept.
inline constexpr double SmallestSweptDensity = 1e-307;
inline constexpr double LargestSweptDensity = LargestDensityPerCm3;

// Density k of a sweep: From * 10^(k / perDecade), that one product taken in extended
// precision and rounded once, so a decade's density is the double nearest the exact one and no
// power of ten overflows on the way to To.
double decadeDensity(double from, int perDecade, std::size_t k);
// How many densities a sweep has: k = 0, 1, ... while decadeDensity(k) <= To * (1 + 1e-12) (so
// a To reached exactly, give or take rounding, is included), ending before a density too large
// for a double. Found from the logarithms and checked at the end, so it costs the same for a
// sweep of a million points as for one. 0 unless from > 0 and perDecade >= 1.
std::size_t dopingPointCount(double from, double to, int perDecade);

// A doping sweep as the user asked for it: the texts as they stood when it started and what they
// were converted to. Its size does not grow with its points: each point's density, text and
// conduction type are made from its place when they are asked for, by whichever thread asks.
struct DopingSweepRequest
{
    DataFileSettings texts; // the settings page, the swept level's density text as it was typed
    DopingSweepTexts sweepTexts;
    double temperature = 0.0; // K
    double from = 0.0; // cm^-3
    double to = 0.0; // cm^-3
    int perDecade = 1;
    std::size_t pointCount = 0;
    // The solver's inputs as a temperature run converts them; the swept level's density here is
    // point 0's, each point sets its own.
    SolverInputs solver;
    // The points whose donor and acceptor totals come out equal, [intrinsicBegin, intrinsicEnd),
    // found when the request is made in a few dozen classifications whatever the point count:
    // the swept kind's total rises with the point, so the points before are of the other kind's
    // type, the points from intrinsicEnd on of the swept kind's.
    std::size_t intrinsicBegin = 0;
    std::size_t intrinsicEnd = 0;
};

// The checks of the sweep's own fields, in this order: a level chosen and in its table, From
// (a positive number, from SmallestSweptDensity to LargestSweptDensity), To (the same), To not
// below From, points per decade, the temperature. A text that is not a number fails its field's
// check, so the message names the field.
std::optional<InputCheckFailure> checkDopingSweepTexts(const DataFileSettings &texts,
                                                       const DopingSweepTexts &sweepTexts,
                                                       char decimalSeparator = '.');

// The first failing check, or the request: the sweep's own fields (checkDopingSweepTexts), then
// the material constants and the levels with a temperature run's checks and messages (the
// settings' temperatures are not read: the sweep has its own). The swept level's density text
// is not read either: every point replaces it. Throws ConversionError as prepareRun does.
std::variant<DopingSweepRequest, InputCheckFailure>
prepareDopingSweep(const DataFileSettings &texts, const DopingSweepTexts &sweepTexts,
                   char decimalSeparator = '.');

// Point k's density text, as the program writes a number it fills in itself (formatSettingValue,
// with the given decimal separator).
std::string dopingDensityText(const DopingSweepRequest &request, std::size_t point,
                              char decimalSeparator = '.');
// The number read back from point k's text (cm^-3), which the point is solved with.
double dopingDensity(const DopingSweepRequest &request, std::size_t point);
// The densities of the points in order, a few at a time (BlockSolving's values), for a sweep
// solved point by point with solveDopingAt: each made by the thread that asks for it.
BlockSolving::ValueSource dopingDensityValues(std::shared_ptr<const DopingSweepRequest> request);
// Point k's conduction type, as a temperature run with that density classifies it: the swept
// density moves the donor and acceptor totals, so where they are equal a point's T is written
// as an intrinsic run's.
ConductionType dopingConductionType(const DopingSweepRequest &request, std::size_t point);
// The sweep solved at the swept density `density` (cm^-3), a point's read-back density; cut
// short once `stop` (may be null) is set, its solver made and solved with it.
ResultRow solveDopingAt(const DopingSweepRequest &request, double density,
                        const CarrierSolver::StopRequest *stop = nullptr);
// Point k solved at the sweep's temperature. Reads the request only, so any thread may call it.
ResultRow solveDopingPoint(const DopingSweepRequest &request, std::size_t point);
// The five texts of point k's row (T, n, p, Ef, Eg), as that one-temperature run writes them.
ResultTexts dopingRowTexts(const DopingSweepRequest &request, std::size_t point,
                           const ResultRow &row, char decimalSeparator = '.');

// "Nd1", "Na2": a level's name on the command line and in the swept column's title, its row
// counted from 1.
std::string sweptLevelName(ImpurityKind kind, std::size_t index);
// The level that such a name names: "Nd" or "Na" and a whole number from 1 without a leading
// zero, nothing else. Nothing when the name is not one; the tables are not looked at.
struct SweptLevel
{
    ImpurityKind kind = ImpurityKind::Donor;
    std::size_t index = 0; // counted from 0
};
std::optional<SweptLevel> parseSweptLevelName(std::string_view name);
// What is wrong with a name that parseSweptLevelName does not take.
std::string unknownSweptLevelMessage(std::string_view name);
// The check that the sweep's level is chosen and in its table, the first of
// checkDopingSweepTexts: for a caller that reports a missing level apart from a wrong number.
std::optional<InputCheckFailure> checkSweptLevel(const DataFileSettings &texts,
                                                 const DopingSweepTexts &sweepTexts);
// The swept column's title: "Nd1[cm^-3]".
std::string dopingColumnTitle(const DopingSweepRequest &request);

// The sweep as CSV (RFC 4180), as the batch tool writes it and the window saves it: the swept
// column's title and the data table's, then per point its density and its row's five texts,
// their numbers always with a decimal point.
std::string dopingCsvHeader(const DopingSweepRequest &request);
void appendDopingCsvRecord(const DopingSweepRequest &request, std::size_t point,
                           const ResultRow &row, std::string &bytes);

// "Boltzmann statistics is not valid for Nd1 = 1E19–1E20 cm^-3 (Fermi level within 3 kT of a
// band edge)", the rows' places given by `ranges` named by their density texts; empty when there
// is no range.
std::string dopingValidityMessage(const DopingSweepRequest &request,
                                  const std::vector<RowRange> &ranges, char decimalSeparator = '.');

// What a sweep handed on, and the places of those rows outside Boltzmann validity (never in
// Fermi-Dirac statistics).
struct DopingSweepSummary
{
    std::size_t rowCount = 0;
    std::vector<RowRange> outsideBoltzmannValidity;
};

// Takes the rows of the points from `firstPoint` on; false ends the sweep there.
using DopingRowConsumer
    = std::function<bool(std::size_t firstPoint, std::span<const ResultRow> rows)>;

inline constexpr std::size_t DopingBlockRows = 4096;

// Solves the points in order, a block at a time spread over `threads` threads (0: one per
// core), and hands each block to `consume` before the next is solved. Ends soon once `stop` is
// set, from any thread, inside a point too; the rows of a block cut short are not handed on.
// When `densities` is not empty (pointCount elements), each point's read-back density
// (dopingDensity) is written there by the thread that solves the point, which reads it anyway.
DopingSweepSummary sweepDoping(const DopingSweepRequest &request, const DopingRowConsumer &consume,
                               const std::atomic<bool> &stop,
                               std::size_t blockRows = DopingBlockRows, unsigned threads = 0,
                               std::span<double> densities = {});

} // namespace quorvane
