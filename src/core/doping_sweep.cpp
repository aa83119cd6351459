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

// Solves a range of impurity densities at one temperature, each point being known by its index
// alone. prepareDopingSweep() checks the texts, converts them into a request, counts the points
// and finds by bisection where the conduction type changes. From then on a point's density, text
// and type are derived from the request. sweepDoping() passes the points through solveInBlocks()
// and builds a solver for each, because the swept density is one of the solver's inputs. The row
// and CSV functions need a request prepared this way, since they read its stored intrinsic bounds.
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
// At 1000 points per decade this is 599 * 1000 + 1 = 599001 points, the extra one being the
// starting density.
static_assert(599 * MaximumPointsPerDecade + 1 <= MaximumSweepSteps);
// 10^599 and the densities' products stay finite only in a wider type than double.
static_assert(std::numeric_limits<long double>::max_exponent10 > 2 * 308);

std::string densityRangeMessage(const char *field)
{
    return std::string("Please input a ") + field + " density from "
        + formatSettingValue(SmallestSweptDensity) + " to "
        + formatSettingValue(LargestSweptDensity) + " cm^-3";
}

// Both ends are inside. A NaN fails either comparison and infinity fails the second, so neither
// gets through.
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

// Returns a reference into `texts`, which must outlive its use.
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
    // Equal ends are allowed and give a sweep of one point.
    if (*to < *from)
        return InputCheckFailure {ReversedMessage};
    const std::optional<double> perDecade
        = positiveFieldNumber(sweepTexts.perDecade, decimalSeparator);
    // The tests run left to right, so a missing number is never read. 10.5 fails against its floor
    // 10, and infinity, equal to its own floor, fails the upper limit. A positive whole number is
    // at least 1, so the lower limit needs no test.
    if (!perDecade || *perDecade != std::floor(*perDecade) || *perDecade > MaximumPointsPerDecade)
        return InputCheckFailure {PerDecadeMessage};
    const std::optional<double> temperature
        = positiveFieldNumber(sweepTexts.temperature, decimalSeparator);
    if (!temperature)
        return InputCheckFailure {TemperatureMessage};
    // Filled in only after the last check, so a failure leaves the caller's numbers as they were.
    // The cast is exact because perDecade is whole and within the limit by now.
    numbers = {*from, *to, static_cast<int>(*perDecade), *temperature};
    return std::nullopt;
}

std::optional<InputCheckFailure> readSweepTexts(const DataFileSettings &texts,
                                                const DopingSweepTexts &sweepTexts,
                                                char decimalSeparator, SweepNumbers &numbers)
{
    // The level comes first: later code indexes the level tables with sweepTexts.index and does
    // not look at the bounds again.
    if (auto failure = checkSweptLevel(texts, sweepTexts))
        return failure;
    return readSweepNumbers(sweepTexts, decimalSeparator, numbers);
}

// The index is not checked here. It must have passed checkSweptLevel(), and the solver's tables
// must keep the rows of the settings' tables in the same order.
DopantLevel &sweptLevel(SolverInputs &inputs, const DopingSweepTexts &sweepTexts)
{
    auto &levels = sweepTexts.kind == ImpurityKind::Donor ? inputs.donors : inputs.acceptors;
    return levels[sweepTexts.index];
}

SolverInputs inputsAt(const DopingSweepRequest &request, double density)
{
    // Works on a copy, so the request is only read and several threads can make inputs from it at
    // once.
    SolverInputs inputs = request.solver;
    sweptLevel(inputs, request.sweepTexts).densityPerCm3 = density;
    return inputs;
}

// 0 where the swept kind's total is below the other kind's, 1 where they are equal, 2 above, as
// the solver forms and compares them.
int totalsOrder(const DopingSweepRequest &request, std::size_t point)
{
    // The solver classifies the point itself; totals added up separately here could round
    // differently and disagree with it near equality.
    const ConductionType type
        = CarrierSolver(inputsAt(request, dopingDensity(request, point))).conductionType();
    if (type == ConductionType::Intrinsic)
        return 1;
    const bool donorsAbove = type == ConductionType::NType;
    // With donors swept, n-type means the swept total is above and gives 2. With acceptors swept,
    // the same n-type gives 0 and p-type gives 2.
    return donorsAbove == (request.sweepTexts.kind == ImpurityKind::Donor) ? 2 : 0;
}

// The first point whose order is at least `order`, or pointCount. The densities rise with the
// point and the swept total with the density (a sum with a larger term is no smaller, however
// it rounds), so the order never falls along the sweep and a bisection finds where it steps.
std::size_t firstPointOfOrder(const DopingSweepRequest &request, int order)
{
    // Points before `low` are known to be under `order`, points from `high` on to have reached it.
    // For orders 0, 0, 1, 2 the search for 1 ends at point 2 and the search for 2 at point 3, so
    // only point 2 is intrinsic. Even 599001 points take at most 20 steps.
    std::size_t low = 0;
    std::size_t high = request.pointCount;
    while (low < high) {
        const std::size_t middle = low + (high - low) / 2;
        if (totalsOrder(request, middle) >= order)
            high = middle;
        else
            low = middle + 1;
    }
    return low;
}

} // namespace

double decadeDensity(double from, int perDecade, std::size_t k)
{
    // The cast comes before the division, which would otherwise be one of integers: k = 5 at 2 per
    // decade must give 2.5, not 2.
    const long double exponent = static_cast<long double>(k) / perDecade;
    return static_cast<double>(std::pow(10.0L, exponent) * from);
}

std::size_t dopingPointCount(double from, double to, int perDecade)
{
    // Written as a negation so that a NaN is refused too.
    if (!(from > 0) || perDecade < 1)
        return 0;
    // Rounding may put the last density a hair above To, and this slack of one part in 10^12 keeps
    // it in. It is far smaller than the step between points, so it lets in no extra one.
    const double last = to * (1 + 1e-12);
    const auto included = [&](std::size_t k) {
        const double density = decadeDensity(from, perDecade, k);
        return density <= last && std::isfinite(density);
    };
    // Also the answer when To lies below From, where not even the first density fits.
    if (!included(0))
        return 0;
    // The logarithms land within a point of the last density; the densities rise with k, so
    // stepping from there finds it exactly.
    const long double decades
        = std::log10(static_cast<long double>(last)) - std::log10(static_cast<long double>(from));
    // From 1e15 to 1e17 at 2 per decade there are 2 decades, so the estimate is 4. Points 0 to 4
    // are included and the count is 5.
    const long double estimate = std::floor(decades * perDecade);
    // Converting a negative floating value to an unsigned type is undefined, so anything not above
    // 0 starts at point 0.
    std::size_t k = estimate > 0 ? static_cast<std::size_t>(estimate) : 0;
    // Corrects an estimate that is too high, and the next loop one that is too low. Point 0 is
    // known to be included, so the descent can stop there.
    while (k > 0 && !included(k))
        --k;
    while (included(k + 1))
        ++k;
    return k + 1;
}

std::optional<InputCheckFailure> checkDopingSweepTexts(const DataFileSettings &texts,
                                                       const DopingSweepTexts &sweepTexts,
                                                       char decimalSeparator)
{
    // The converted numbers are dropped. Sharing readSweepTexts() with prepareDopingSweep() keeps
    // the order of checks and the messages the same in both.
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
    // Keeps the texts as typed; the replaced density below goes into a separate copy.
    request.texts = texts;
    request.sweepTexts = sweepTexts;
    request.temperature = numbers.temperature;
    request.from = numbers.from;
    request.to = numbers.to;
    request.perDecade = numbers.perDecade;
    request.pointCount = dopingPointCount(numbers.from, numbers.to, numbers.perDecade);

    // The swept level's own density text is never used, so it need not be a number.
    DataFileSettings firstPoint = texts;
    auto &levels
        = sweepTexts.kind == ImpurityKind::Donor ? firstPoint.donors : firstPoint.acceptors;
    // dopingDensityText() reads `from` and `perDecade` from the request, so both must be set
    // before this call. The text uses the caller's separator because prepareSolverInputs() is
    // given the same one.
    levels[sweepTexts.index].density = dopingDensityText(request, 0, decimalSeparator);
    auto solver = prepareSolverInputs(firstPoint, decimalSeparator);
    if (auto *failure = std::get_if<InputCheckFailure>(&solver))
        return std::move(*failure);
    request.solver = std::move(std::get<SolverInputs>(solver));

    // Both searches build solvers from request.solver and run up to pointCount, so they come last.
    // The order never falls along the sweep, so begin cannot pass end. If no point has equal
    // totals, the two bounds coincide and the intrinsic range is empty.
    request.intrinsicBegin = firstPointOfOrder(request, 1);
    request.intrinsicEnd = firstPointOfOrder(request, 2);
    return request;
}

std::string dopingDensityText(const DopingSweepRequest &request, std::size_t point,
                              char decimalSeparator)
{
    // Made with a decimal point; only the separator differs, never the digits.
    std::string text = formatSettingValue(decadeDensity(request.from, request.perDecade, point));
    std::replace(text.begin(), text.end(), '.', decimalSeparator);
    return text;
}

double dopingDensity(const DopingSweepRequest &request, std::size_t point)
{
    // Going through the text drops from the solved density whatever digits the formatting drops,
    // so the row belongs to exactly the number that is shown.
    return parseNumber(dopingDensityText(request, point));
}

BlockSolving::ValueSource dopingDensityValues(std::shared_ptr<const DopingSweepRequest> request)
{
    // The closure shares ownership of the request, so the request lives as long as the source
    // does. `next` is kept between calls: with 10 points and `most` at 4, successive calls append
    // 4, 4 and 2 values, then none. A copy of the source carries its own place and advances
    // separately.
    return [request = std::move(request),
            next = std::size_t(0)](std::size_t most, std::vector<double> &values) mutable {
        for (; most > 0 && next < request->pointCount; --most, ++next)
            values.push_back(dopingDensity(*request, next));
    };
}

ConductionType dopingConductionType(const DopingSweepRequest &request, std::size_t point)
{
    // The range is half open. With begin 4, end 6 and donors swept, point 3 is p-type, 4 and 5 are
    // intrinsic, and 6 is n-type. With acceptors swept, 3 is n-type and 6 is p-type.
    if (point >= request.intrinsicBegin && point < request.intrinsicEnd)
        return ConductionType::Intrinsic;
    const bool sweptAbove = point >= request.intrinsicEnd;
    const bool donorsAbove = sweptAbove == (request.sweepTexts.kind == ImpurityKind::Donor);
    return donorsAbove ? ConductionType::NType : ConductionType::PType;
}

ResultRow solveDopingAt(const DopingSweepRequest &request, double density,
                        const CarrierSolver::StopRequest *stop)
{
    // The stop request goes to both the constructor and the solve, so either step can be cut
    // short.
    return CarrierSolver(inputsAt(request, density), stop).solveAt(request.temperature, stop);
}

ResultRow solveDopingPoint(const DopingSweepRequest &request, std::size_t point)
{
    return solveDopingAt(request, dopingDensity(request, point));
}

ResultTexts dopingRowTexts(const DopingSweepRequest &request, std::size_t point,
                           const ResultRow &row, char decimalSeparator)
{
    // Decided from the stored bounds, so no solver is built again just to format a row.
    const bool intrinsic = dopingConductionType(request, point) == ConductionType::Intrinsic;
    return formatResultRow(row, intrinsic, decimalSeparator);
}

std::optional<InputCheckFailure> checkSweptLevel(const DataFileSettings &texts,
                                                 const DopingSweepTexts &sweepTexts)
{
    // Tested before the index, whose default of 0 would otherwise pass for a choice of the first
    // level.
    if (!sweepTexts.levelChosen)
        return InputCheckFailure {NoLevelMessage};
    const std::size_t count = levelsOf(texts, sweepTexts.kind).size();
    if (sweepTexts.index < count)
        return std::nullopt;
    const char *kindName = sweepTexts.kind == ImpurityKind::Donor ? "donor" : "acceptor";
    // The name counts from 1 while the index counts from 0: index 3 with two donor rows reads as
    // no level Nd4, the donor table having 2 rows.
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
    // The prefix test has ensured two characters, so substr() cannot throw. A bare "Nd" leaves an
    // empty view, refused below.
    const std::string_view digits = name.substr(2);
    // Refuses "Nd0", "Nd01" and "Nd+1". A first digit from 1 to 9 also makes the number at least
    // 1, so subtracting 1 below cannot wrap around.
    if (digits.empty() || digits.front() < '1' || digits.front() > '9')
        return std::nullopt;
    std::size_t number = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    // A number too large for size_t sets the error, and text after the digits, as in "Nd12x",
    // leaves `end` short of the end.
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
    // Held in a named string because titles[0] is only a view of it and must stay valid until the
    // record is written.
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
    // The texts are listed by hand. If ResultColumnCount grew, the array would still compile with
    // empty fields at its end, so a new column has to be added here as well.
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
        // A range's places are point indexes, and both its first and last row belong to it.
        texts.push_back({dopingDensityText(request, range.first, decimalSeparator),
                         dopingDensityText(request, range.last, decimalSeparator)});
    }
    return boltzmannValidityMessage(
        sweptLevelName(request.sweepTexts.kind, request.sweepTexts.index), "cm^-3", texts);
}

DopingSweepSummary sweepDoping(const DopingSweepRequest &request, const DopingRowConsumer &consume,
                               const std::atomic<bool> &stop, std::size_t blockRows,
                               unsigned threads, std::span<double> densities)
{
    BoltzmannValidityRanges validity(request.solver.models.statistics);
    BlockSolving sweep;
    // The values handed to the solving are point places, not densities, so the solving function
    // knows which point it has. A double holds these whole numbers exactly, and the cast back
    // loses nothing.
    sweep.nextValues = pointPlaces(request.pointCount);
    sweep.solveRow
        = [&request, densities](double place, const CarrierSolver::StopRequest &stopRow) {
              const auto point = std::size_t(place);
              const double density = dopingDensity(request, point);
              // Each point writes its own element, so the threads need no lock. Points of a block
              // that is cut short may have written theirs already, so only the first rowCount
              // elements belong to rows handed on.
              if (!densities.empty())
                  densities[point] = density;
              return solveDopingAt(request, density, &stopRow);
          };
    // Looked at inside every point too: a point of hundreds of thousands of levels in
    // Fermi-Dirac statistics takes a second.
    sweep.stop = &stop;
    sweep.consume = [&](std::size_t firstPoint, std::span<const ResultRow> rows) {
        // Added before the consumer is asked, so the ranges also cover a block at which it returns
        // false.
        validity.add(rows);
        return consume(firstPoint, rows);
    };
    sweep.firstBlockRows = blockRows;
    sweep.largestBlockRows = blockRows;
    sweep.threads = threads;
    sweep.rowCost = rowCostOf(request.solver);
    const std::size_t handedOn = solveInBlocks(sweep);
    // Places are reported instead of temperatures, since the rows share one temperature.
    // dopingValidityMessage() turns them into density texts.
    return {handedOn, validity.rowRanges()};
}

} // namespace quorvane
