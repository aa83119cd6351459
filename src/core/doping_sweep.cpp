// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/doping_sweep.h"

#include "core/block_solving.h"
#include "core/csv.h"
#include "core/number_format.h"
#include "core/number_parse.h"
#include "core/shown_input.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>

namespace quorvane {

namespace {

const char *const NoLevelMessage = "Please choose the donor or acceptor level to sweep";
const char *const FromMessage = "Please input a positive number of From density";
const char *const ToMessage = "Please input a positive number of To density";
const char *const ReversedMessage = "Please input low density to high density";
const char *const PerDecadeMessage
    = "Please input a whole number of points per decade from 1 to 1000";
const char *const TemperatureMessage = "Please input a positive number of temperature";

// The densities between the smallest and the largest swept one span 599 decades, so no sweep
// the checks let through can hold more densities than a temperature run may have temperatures.
static_assert(SmallestSweptDensity == 1e-307 && LargestSweptDensity == 1e292);
static_assert(599 * MaximumPointsPerDecade + 1 <= MaximumSweepSteps);
// 10^599 and the densities' products stay finite only in a wider type than double.
static_assert(std::numeric_limits<long double>::max_exponent10 > 2 * 308);

std::string densityRangeMessage(const char *field)
{
    return std::string("Please input a ") + field + " density from "
        + formatSettingValue(SmallestSweptDensity) + " to "
        + formatSettingValue(LargestSweptDensity) + " cm^-3";
}

bool isSweptDensity(double density)
{
    return density >= SmallestSweptDensity && density <= LargestSweptDensity;
}

// The sweep's own fields, converted.
struct SweepNumbers
{
    double from = 0.0; // cm^-3
    double to = 0.0; // cm^-3
    int perDecade = 0;
    double temperature = 0.0; // K
};

const std::vector<ImpurityLevel> &levelsOf(const DataFileSettings &texts, ImpurityKind kind)
{
    return kind == ImpurityKind::Donor ? texts.donors : texts.acceptors;
}

std::optional<InputCheckFailure> readSweepNumbers(const DopingSweepTexts &sweepTexts,
                                                  char decimalSeparator, SweepNumbers &numbers)
{
    const std::optional<double> from = positiveFieldNumber(sweepTexts.from, decimalSeparator);
    if (!from)
        return InputCheckFailure {FromMessage};
    if (!isSweptDensity(*from))
        return InputCheckFailure {densityRangeMessage("From")};
    const std::optional<double> to = positiveFieldNumber(sweepTexts.to, decimalSeparator);
    if (!to)
        return InputCheckFailure {ToMessage};
    if (!isSweptDensity(*to))
        return InputCheckFailure {densityRangeMessage("To")};
    if (*to < *from)
        return InputCheckFailure {ReversedMessage};
    const std::optional<double> perDecade
        = positiveFieldNumber(sweepTexts.perDecade, decimalSeparator);
    if (!perDecade || *perDecade != std::floor(*perDecade) || *perDecade > MaximumPointsPerDecade)
        return InputCheckFailure {PerDecadeMessage};
    const std::optional<double> temperature
        = positiveFieldNumber(sweepTexts.temperature, decimalSeparator);
    if (!temperature)
        return InputCheckFailure {TemperatureMessage};
    numbers = {*from, *to, static_cast<int>(*perDecade), *temperature};
    return std::nullopt;
}

std::optional<InputCheckFailure> readSweepTexts(const DataFileSettings &texts,
                                                const DopingSweepTexts &sweepTexts,
                                                char decimalSeparator, SweepNumbers &numbers)
{
    if (auto failure = checkSweptLevel(texts, sweepTexts))
        return failure;
    return readSweepNumbers(sweepTexts, decimalSeparator, numbers);
}

DopantLevel &sweptLevel(SolverInputs &inputs, const DopingSweepTexts &sweepTexts)
{
    auto &levels = sweepTexts.kind == ImpurityKind::Donor ? inputs.donors : inputs.acceptors;
    return levels[sweepTexts.index];
}

} // namespace

std::vector<double> dopingDensities(double from, double to, int perDecade)
{
    std::vector<double> densities;
    if (!(from > 0) || perDecade < 1)
        return densities;
    const double last = to * (1 + 1e-12);
    for (std::size_t k = 0;; ++k) {
        const long double exponent = static_cast<long double>(k) / perDecade;
        const auto density = static_cast<double>(std::pow(10.0L, exponent) * from);
        if (!(density <= last) || !std::isfinite(density))
            break;
        densities.push_back(density);
    }
    return densities;
}

std::optional<InputCheckFailure> checkDopingSweepTexts(const DataFileSettings &texts,
                                                       const DopingSweepTexts &sweepTexts,
                                                       char decimalSeparator)
{
    SweepNumbers numbers;
    return readSweepTexts(texts, sweepTexts, decimalSeparator, numbers);
}

std::variant<DopingSweepRequest, InputCheckFailure>
prepareDopingSweep(const DataFileSettings &texts, const DopingSweepTexts &sweepTexts,
                   char decimalSeparator)
{
    SweepNumbers numbers;
    if (auto failure = readSweepTexts(texts, sweepTexts, decimalSeparator, numbers))
        return *failure;

    DopingSweepRequest request;
    request.texts = texts;
    request.sweepTexts = sweepTexts;
    request.temperature = numbers.temperature;
    for (const double density : dopingDensities(numbers.from, numbers.to, numbers.perDecade)) {
        request.densityTexts.push_back(formatSettingValue(density));
        request.densities.push_back(parseNumber(request.densityTexts.back()));
    }

    // The swept level's own density text is never used, so it need not be a number.
    DataFileSettings firstPoint = texts;
    auto &levels
        = sweepTexts.kind == ImpurityKind::Donor ? firstPoint.donors : firstPoint.acceptors;
    levels[sweepTexts.index].density = dopingDensityText(request, 0, decimalSeparator);
    auto solver = prepareSolverInputs(firstPoint, decimalSeparator);
    if (auto *failure = std::get_if<InputCheckFailure>(&solver))
        return std::move(*failure);
    request.solver = std::move(std::get<SolverInputs>(solver));

    request.conductionTypes.reserve(request.densities.size());
    for (std::size_t point = 0; point < request.densities.size(); ++point)
        request.conductionTypes.push_back(
            CarrierSolver(dopingPointInputs(request, point)).conductionType());
    return request;
}

SolverInputs dopingPointInputs(const DopingSweepRequest &request, std::size_t point)
{
    SolverInputs inputs = request.solver;
    sweptLevel(inputs, request.sweepTexts).densityPerCm3 = request.densities[point];
    return inputs;
}

ResultRow solveDopingPoint(const DopingSweepRequest &request, std::size_t point)
{
    return CarrierSolver(dopingPointInputs(request, point)).solveAt(request.temperature);
}

ResultTexts dopingRowTexts(const DopingSweepRequest &request, std::size_t point,
                           const ResultRow &row, char decimalSeparator)
{
    const bool intrinsic = request.conductionTypes[point] == ConductionType::Intrinsic;
    return formatResultRow(row, intrinsic, decimalSeparator);
}

std::string dopingDensityText(const DopingSweepRequest &request, std::size_t point,
                              char decimalSeparator)
{
    // Made once with a decimal point; only the separator differs, never the digits.
    std::string text = request.densityTexts[point];
    std::replace(text.begin(), text.end(), '.', decimalSeparator);
    return text;
}

std::optional<InputCheckFailure> checkSweptLevel(const DataFileSettings &texts,
                                                 const DopingSweepTexts &sweepTexts)
{
    if (!sweepTexts.levelChosen)
        return InputCheckFailure {NoLevelMessage};
    const std::size_t count = levelsOf(texts, sweepTexts.kind).size();
    if (sweepTexts.index < count)
        return std::nullopt;
    const char *kindName = sweepTexts.kind == ImpurityKind::Donor ? "donor" : "acceptor";
    std::string message = "There is no level " + sweptLevelName(sweepTexts.kind, sweepTexts.index)
        + " to sweep: the " + kindName + " table ";
    if (count == 0)
        message += "is empty";
    else
        message += "has " + std::to_string(count) + (count == 1 ? " row" : " rows");
    return InputCheckFailure {message};
}

std::string sweptLevelName(ImpurityKind kind, std::size_t index)
{
    return (kind == ImpurityKind::Donor ? "Nd" : "Na") + std::to_string(index + 1);
}

std::optional<SweptLevel> parseSweptLevelName(std::string_view name)
{
    SweptLevel level;
    if (name.starts_with("Nd"))
        level.kind = ImpurityKind::Donor;
    else if (name.starts_with("Na"))
        level.kind = ImpurityKind::Acceptor;
    else
        return std::nullopt;
    const std::string_view digits = name.substr(2);
    if (digits.empty() || digits.front() < '1' || digits.front() > '9')
        return std::nullopt;
    std::size_t number = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    if (error != std::errc() || end != digits.data() + digits.size())
        return std::nullopt;
    level.index = number - 1;
    return level;
}

std::string unknownSweptLevelMessage(std::string_view name)
{
    return "unknown level " + quotedInput(name)
        + " (Nd1, Nd2, ... or Na1, Na2, ..., counted from 1 in table order)";
}

std::string dopingColumnTitle(const DopingSweepRequest &request)
{
    return sweptLevelName(request.sweepTexts.kind, request.sweepTexts.index) + "[cm^-3]";
}

std::string dopingCsvHeader(const DopingSweepRequest &request)
{
    const std::string densityTitle = dopingColumnTitle(request);
    std::array<std::string_view, ResultColumnCount + 1> titles;
    titles[0] = densityTitle;
    std::copy(ResultColumnTitles.begin(), ResultColumnTitles.end(), titles.begin() + 1);
    std::string bytes;
    appendCsvRecord(titles, bytes);
    return bytes;
}

void appendDopingCsvRecord(const DopingSweepRequest &request, std::size_t point,
                           const ResultRow &row, std::string &bytes)
{
    const std::string density = dopingDensityText(request, point, CsvDecimalSeparator);
    const ResultTexts texts = dopingRowTexts(request, point, row, CsvDecimalSeparator);
    const std::array<std::string_view, ResultColumnCount + 1> fields
        = {density, texts[0], texts[1], texts[2], texts[3], texts[4]};
    appendCsvRecord(fields, bytes);
}

std::string dopingValidityMessage(const DopingSweepRequest &request,
                                  const std::vector<RowRange> &ranges, char decimalSeparator)
{
    std::vector<RangeTexts> texts;
    texts.reserve(ranges.size());
    for (const RowRange &range : ranges) {
        texts.push_back({dopingDensityText(request, range.first, decimalSeparator),
                         dopingDensityText(request, range.last, decimalSeparator)});
    }
    return boltzmannValidityMessage(
        sweptLevelName(request.sweepTexts.kind, request.sweepTexts.index), "cm^-3", texts);
}

DopingSweepSummary sweepDoping(const DopingSweepRequest &request, const DopingRowConsumer &consume,
                               const std::atomic<bool> &stop, std::size_t blockRows,
                               unsigned threads)
{
    BoltzmannValidityRanges validity(request.solver.models.statistics);
    BlockSolving sweep;
    sweep.nextValues = pointPlaces(request.densities.size());
    sweep.solveRow = [&request](double point) {
        return solveDopingPoint(request, std::size_t(point));
    };
    // Looked at before every point, as a temperature sweep does: a point of thousands of levels
    // in Fermi-Dirac statistics takes milliseconds.
    sweep.beforeRow = [&stop] {
        return !stop.load(std::memory_order_relaxed);
    };
    sweep.consume = [&](std::size_t firstPoint, std::span<const ResultRow> rows) {
        validity.add(rows);
        return consume(firstPoint, rows);
    };
    sweep.firstBlockRows = blockRows;
    sweep.largestBlockRows = blockRows;
    sweep.threads = threads;
    sweep.rowCost = rowCostOf(request.solver);
    const std::size_t handedOn = solveInBlocks(sweep);
    return {handedOn, validity.rowRanges()};
}

} // namespace quorvane
