// SPDX-License-Identifier: GPL-3.0-or-later
// The fit's parameters by name, and the checks and preparation of a fit request.
#include "core/impurity_fit.h"

#include "core/impurity_fit_internal.h"
#include "core/number_format.h"
#include "core/physical_constants.h"
#include "core/shown_input.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <tuple>

namespace quorvane {

namespace fit_detail {

// Translates fit parameters to and from their names and table rows, and turns field texts and a
// measurement into a checked fit request. prepareFit parses the tables, fills the request and
// hands it to checkFitRequest, whose later checks rely on the earlier ones having passed. Faults
// in the input come back as message texts for the user. Names count rows from 1 while
// FitParameter::index counts from 0. After a fit, settingsWithFittedValues writes the results back
// into a copy of the settings' texts.
bool isDensity(FitParameterKind kind)
{
    return kind == FitParameterKind::DonorDensity || kind == FitParameterKind::AcceptorDensity;
}

bool isEnergy(FitParameterKind kind)
{
    return kind == FitParameterKind::DonorEnergy || kind == FitParameterKind::AcceptorEnergy;
}

// False for the Hall factor as well as for acceptors, so callers rule that kind out before they
// read false as "acceptor".
bool isDonor(FitParameterKind kind)
{
    return kind == FitParameterKind::DonorDensity || kind == FitParameterKind::DonorEnergy;
}

std::string number(double value)
{
    return formatGeneral(value, 6);
}

// The pointer leads into the vectors of `inputs`, so writing through it changes them, and it
// dangles once they are resized or destroyed.
DopantLevel *levelOf(SolverInputs &inputs, const FitParameter &parameter)
{
    if (parameter.kind == FitParameterKind::HallFactor)
        return nullptr;
    std::vector<DopantLevel> &levels = isDonor(parameter.kind) ? inputs.donors : inputs.acceptors;
    return parameter.index < levels.size() ? &levels[parameter.index] : nullptr;
}

// Every kind that is not a density selects the energy, so the Hall factor must be excluded before
// the call.
double &valueOf(DopantLevel &level, FitParameterKind kind)
{
    return isDensity(kind) ? level.densityPerCm3 : level.ionizationEnergyMeV;
}

// Takes only the row counts, so a name can be checked without solver inputs. Index 2 with two
// donors gives "There is no level for Nd3: the donor table has 2 rows".
std::optional<std::string> beyondTable(const FitParameter &parameter, std::size_t donorCount,
                                       std::size_t acceptorCount)
{
    if (parameter.kind == FitParameterKind::HallFactor)
        return std::nullopt;
    const bool donor = isDonor(parameter.kind);
    const std::size_t count = donor ? donorCount : acceptorCount;
    if (parameter.index < count)
        return std::nullopt;
    std::string message = "There is no level for " + fitParameterName(parameter) + ": the "
        + (donor ? "donor" : "acceptor") + " table ";
    if (count == 0)
        return message + "is empty";
    return message + "has " + std::to_string(count) + (count == 1 ? " row" : " rows");
}

std::string hallFactorMessage()
{
    return "Please input a Hall factor from " + number(SmallestHallFactor) + " to "
        + number(LargestHallFactor);
}

bool isHeldHallFactor(double hallFactor)
{
    // Both bounds are allowed; NaN fails both comparisons and is refused.
    return hallFactor >= SmallestHallFactor && hallFactor <= LargestHallFactor;
}

double highestFittedTemperature(const FitRequest &request)
{
    double highest = 0;
    for (const double temperature : request.measurement.temperatures) {
        if (request.range.contains(temperature))
            highest = std::max(highest, temperature);
    }
    return highest;
}

std::string rangeText(const FitRange &range, char decimalSeparator)
{
    const auto kelvin = [decimalSeparator](double temperature) {
        return formatGeneral(temperature, 6, decimalSeparator);
    };
    if (range.lowest && range.highest)
        return "from T = " + kelvin(*range.lowest) + " to " + kelvin(*range.highest) + " K";
    if (range.lowest)
        return "above T = " + kelvin(*range.lowest) + " K";
    if (range.highest)
        return "up to T = " + kelvin(*range.highest) + " K";
    return {};
}

// What goes wrong with a range however it was made: its message, or nothing.
std::optional<std::string> rangeFault(const FitRange &range)
{
    for (const auto &[end, words] :
         {std::pair {range.lowest, "lowest"}, std::pair {range.highest, "highest"}}) {
        // An end that is not set is skipped. Negating "> 0" also catches NaN, which "<= 0" would
        // let through.
        if (end && !(*end > 0 && std::isfinite(*end))) {
            return std::string("The ") + words
                + " temperature of the fit's range must be above 0 K, not " + number(*end);
        }
    }
    // Equal ends are refused too: 300 to 300 K counts as holding no temperature.
    if (range.lowest && range.highest && !(*range.lowest < *range.highest)) {
        return "The fit's range from " + number(*range.lowest) + " to " + number(*range.highest)
            + " K holds no temperature: its lowest must lie below its highest";
    }
    return std::nullopt;
}

// The end of a message on the highest temperature: which one it is.
std::string hottestWords(const FitRange &range)
{
    return range.takesEverything() ? "the highest measured temperature"
                                   : "the highest temperature in the fit's range";
}

} // namespace fit_detail

using namespace fit_detail;

std::string fitParameterName(const FitParameter &parameter)
{
    const std::string row = std::to_string(parameter.index + 1);
    switch (parameter.kind) {
    case FitParameterKind::DonorDensity:
        return "Nd" + row;
    case FitParameterKind::DonorEnergy:
        return "dEd" + row;
    case FitParameterKind::AcceptorDensity:
        return "Na" + row;
    case FitParameterKind::AcceptorEnergy:
        return "dEa" + row;
    case FitParameterKind::HallFactor:
        // Leaves the switch for the return below, so the index of a Hall factor never shows in its
        // name.
        break;
    }
    return "rH";
}

std::string fitParameterUnit(const FitParameter &parameter)
{
    if (isDensity(parameter.kind))
        return "cm^-3";
    if (isEnergy(parameter.kind))
        return "meV";
    return "";
}

// The inverse of fitParameterName: "Nd2" gives a donor density with index 1. The whole name must
// match, case included, with no spaces around it.
std::optional<FitParameter> parseFitParameterName(std::string_view name)
{
    if (name == "rH")
        return FitParameter {FitParameterKind::HallFactor, 0};
    constexpr struct
    {
        std::string_view prefix;
        FitParameterKind kind;
    } prefixes[] = {
        {"Nd", FitParameterKind::DonorDensity},
        {"dEd", FitParameterKind::DonorEnergy},
        {"Na", FitParameterKind::AcceptorDensity},
        {"dEa", FitParameterKind::AcceptorEnergy},
    };
    for (const auto &prefix : prefixes) {
        // No prefix is the beginning of another, so their order does not matter, and a fault after
        // a matching prefix can end the search at once.
        if (!name.starts_with(prefix.prefix))
            continue;
        const std::string_view digits = name.substr(prefix.prefix.size());
        // Refusing a leading 0 gives each row one spelling ("Nd01" is no name) and keeps row - 1
        // below from wrapping around at 0.
        if (digits.empty() || digits.front() < '1' || digits.front() > '9')
            return std::nullopt;
        std::size_t row = 0;
        const auto [end, error]
            = std::from_chars(digits.data(), digits.data() + digits.size(), row);
        // The error covers a row number too large for size_t; the end pointer covers trailing
        // characters, as in "Nd1x".
        if (error != std::errc() || end != digits.data() + digits.size())
            return std::nullopt;
        return FitParameter {prefix.kind, row - 1};
    }
    return std::nullopt;
}

std::variant<FitParameter, std::string>
findFitParameter(std::string_view name, std::size_t donorCount, std::size_t acceptorCount)
{
    const std::optional<FitParameter> parameter = parseFitParameterName(name);
    if (!parameter) {
        return "unknown parameter " + quotedInput(name)
            + " (Nd1, dEd1, Na1, dEa1, ... counted from 1 in table order, or rH)";
    }
    if (auto message = beyondTable(*parameter, donorCount, acceptorCount))
        return *message;
    return *parameter;
}

std::variant<std::vector<FitParameter>, std::string>
parseFitParameterList(std::string_view list, std::size_t donorCount, std::size_t acceptorCount)
{
    std::vector<FitParameter> parameters;
    for (;;) {
        const std::size_t comma = list.find(',');
        // Without a comma, find gives npos and substr takes the whole rest, which is the last
        // name.
        std::string_view name = list.substr(0, comma);
        while (!name.empty() && name.front() == ' ')
            name.remove_prefix(1);
        while (!name.empty() && name.back() == ' ')
            name.remove_suffix(1);
        // An empty list ends here, and so does a trailing comma: "Nd1," leaves an empty name for
        // the second pass.
        if (name.empty())
            return std::string("an empty name in the list of parameters to fit");
        auto found = findFitParameter(name, donorCount, acceptorCount);
        if (auto *message = std::get_if<std::string>(&found))
            return std::move(*message);
        const FitParameter parameter = std::get<FitParameter>(found);
        // Compares the parsed parameters, so the spaces around a name play no part.
        if (std::find(parameters.begin(), parameters.end(), parameter) != parameters.end())
            return std::string(name) + " is given twice";
        parameters.push_back(parameter);
        if (comma == std::string_view::npos)
            break;
        list.remove_prefix(comma + 1);
    }
    return parameters;
}

// The upper limit for every fitted energy. Coordinates uses the same value as the Emax of its
// tanh, so the start check and the coordinate agree on the range.
double largestFittedEnergyMeV(const FitRequest &request)
{
    const double hottest = highestFittedTemperature(request);
    // Without a fitted temperature there is no gap to take; 0 then makes checkFitRequest refuse
    // any energy.
    if (!(hottest > 0))
        return 0.0;
    const double gap = CarrierSolver(request.start).bandGap(hottest);
    // Dividing by q gives electronvolts, and the factor 1000 gives meV: a gap of 1.12 q becomes
    // 1120 meV.
    return gap / PhysicalConstants::q * 1000;
}

// Returns the first fault found, or nothing when the fit can start. The order matters: the
// columns' lengths are settled before points are counted, and the parameters' rows before their
// start values are read.
std::optional<std::string> checkFitRequest(const FitRequest &request)
{
    const Measurement &measurement = request.measurement;
    const std::size_t rows = measurement.rowCount();
    const auto fits = [rows](const std::vector<double> &column) {
        return column.empty() || column.size() == rows;
    };
    if (rows == 0 || (measurement.electrons.empty() && measurement.holes.empty()))
        return "The measurement has no points";
    // A column may be missing altogether, but not partly filled. Sigmas must be absent or match
    // their own density column, so sigmas for a column that was not measured are refused.
    // Residuals reads sigmas[row] for each density and relies on this.
    if (!fits(measurement.electrons) || !fits(measurement.holes)
        || measurement.electronSigmas.size()
            != (measurement.electronSigmas.empty() ? 0 : measurement.electrons.size())
        || measurement.holeSigmas.size()
            != (measurement.holeSigmas.empty() ? 0 : measurement.holes.size()))
        return "The measurement's columns differ in length";
    const bool electronWeights = !measurement.electronSigmas.empty();
    const bool holeWeights = !measurement.holeSigmas.empty();
    // A weighted residual is multiplied by value / sigma, an unweighted one by 1. With a sigma of
    // 5 % that is a factor of 20, so mixing the two would let one column outweigh the other for no
    // physical reason.
    if (!measurement.electrons.empty() && !measurement.holes.empty()
        && electronWeights != holeWeights) {
        return std::string("The measurement gives ") + (electronWeights ? "sigma_n" : "sigma_p")
            + " but not " + (electronWeights ? "sigma_p" : "sigma_n")
            + ": the fit needs the sigmas of every measured column or of none";
    }

    if (request.varied.empty())
        return "Choose at least one parameter to fit";
    std::vector<FitParameter> seen;
    for (const FitParameter &parameter : request.varied) {
        // Once this has passed for all varied parameters, levelOf finds a level for each one that
        // is not the Hall factor, which the dereference further down needs.
        if (auto message
            = beyondTable(parameter, request.start.donors.size(), request.start.acceptors.size()))
            return message;
        // With a parameter chosen twice, Coordinates::apply would overwrite the first value with
        // the second, and the first coordinate would have no effect on the model.
        if (std::find(seen.begin(), seen.end(), parameter) != seen.end())
            return fitParameterName(parameter) + " is chosen twice";
        seen.push_back(parameter);
    }
    // Comes before the points are counted, so a reversed range is reported as such and not as a
    // lack of points.
    if (auto message = rangeFault(request.range))
        return message;
    const std::size_t points = fittedPointCount(request);
    // One point more than there are parameters leaves at least one degree of freedom: three
    // parameters need four points.
    if (points < request.varied.size() + 1) {
        const std::string holder = request.range.takesEverything()
            ? std::string("The measurement has ")
            : "The measurement " + rangeText(request.range) + " has ";
        return holder + std::to_string(points) + " point" + (points == 1 ? "" : "s") + "; fitting "
            + std::to_string(request.varied.size()) + " parameter"
            + (request.varied.size() == 1 ? "" : "s") + " needs at least "
            + std::to_string(request.varied.size() + 1);
    }

    if (!isHeldHallFactor(request.hallFactor))
        return hallFactorMessage();
    // The point count above ensures that at least one row lies in the range, so there is a
    // temperature to take the gap at.
    const double largestEnergy = largestFittedEnergyMeV(request);
    const double hottest = highestFittedTemperature(request);
    // A copy, because levelOf hands out a pointer to a mutable level and the request is const.
    SolverInputs inputs = request.start;
    for (const FitParameter &parameter : request.varied) {
        if (parameter.kind == FitParameterKind::HallFactor)
            continue;
        const double value = valueOf(*levelOf(inputs, parameter), parameter.kind);
        const std::string name = fitParameterName(parameter);
        // The fit's coordinate is the logarithm of the density, which is finite only for a
        // positive, finite start.
        if (isDensity(parameter.kind) && !(value > 0 && std::isfinite(value))) {
            return "The start value of " + name + " must be above 0 cm^-3 to be fitted, not "
                + number(value);
        }
        // Must precede the comparison with the limit, which no start value could pass with a
        // closed gap.
        if (isEnergy(parameter.kind) && !(largestEnergy > 0)) {
            return "The gap is closed at " + number(hottest) + " K, " + hottestWords(request.range)
                + ": no energy can be fitted inside it";
        }
        // Both ends open, as the fit's coordinate for an energy never reaches them; the gap to
        // 10 digits, so a start just below it is not told it lies above.
        if (isEnergy(parameter.kind) && !(value > 0 && value < largestEnergy)) {
            return "The start value of " + name + ", " + number(value)
                + " meV, must lie above 0 and below " + formatGeneral(largestEnergy, 10)
                + " meV (the gap at " + number(hottest) + " K, " + hottestWords(request.range)
                + ")";
        }
    }
    return std::nullopt;
}

// Counts densities, not rows: six rows in range with both n and p measured give 12 points.
// Residuals builds its points by the same rule, so the number checked here is the number fitted.
std::size_t fittedPointCount(const FitRequest &request)
{
    const Measurement &measurement = request.measurement;
    std::size_t points = 0;
    for (std::size_t row = 0; row < measurement.rowCount(); ++row) {
        if (!request.range.contains(measurement.temperatures[row]))
            continue;
        // The size comparison makes a column that was not measured add nothing.
        points += (row < measurement.electrons.size() ? 1 : 0)
            + (row < measurement.holes.size() ? 1 : 0);
    }
    return points;
}

std::variant<FitRange, InputCheckFailure>
readFitRange(const std::string &lowestText, const std::string &highestText, char decimalSeparator)
{
    FitRange range;
    // The tuples hold pointers, so the loop writes straight into `range`.
    for (const auto &[text, end, words] : {std::tuple {&lowestText, &range.lowest, "lowest"},
                                           std::tuple {&highestText, &range.highest, "highest"}}) {
        // A blank field leaves its end open. all_of is true for an empty text, so that counts as
        // blank as well.
        if (std::all_of(text->begin(), text->end(), [](char c) { return c == ' '; }))
            continue;
        const std::optional<double> temperature = positiveFieldNumber(*text, decimalSeparator);
        if (!temperature) {
            return InputCheckFailure {std::string("The ") + words
                                      + " temperature of the fit's range, " + quotedInput(*text)
                                      + ", is not a temperature above 0 K"};
        }
        *end = *temperature;
    }
    // Each end is valid by itself by now, but their order can only be checked with both read.
    if (auto message = rangeFault(range))
        return InputCheckFailure {*message};
    return range;
}

std::string fittedPointsSummary(const FitResult &result, char decimalSeparator)
{
    const std::string points
        = std::to_string(result.pointCount) + (result.pointCount == 1 ? " point" : " points");
    if (result.range.takesEverything())
        return points;
    // For example "12 points from T = 100 to 400 K (8 outside left out)".
    return points + " " + rangeText(result.range, decimalSeparator) + " ("
        + std::to_string(result.pointsOutsideRange) + " outside left out)";
}

std::variant<double, InputCheckFailure> readHallFactor(const std::string &text,
                                                       char decimalSeparator)
{
    const std::optional<double> hallFactor = positiveFieldNumber(text, decimalSeparator);
    // A text that is no positive number and a number out of bounds get the same message, which
    // names the allowed interval.
    if (!hallFactor || !isHeldHallFactor(*hallFactor))
        return InputCheckFailure {hallFactorMessage()};
    return *hallFactor;
}

std::variant<FitRequest, InputCheckFailure>
prepareFit(const DataFileSettings &texts, Measurement measurement, std::vector<FitParameter> varied,
           double hallFactor, char decimalSeparator, FitRange range)
{
    // Runs first, so a fault in the tables or other settings is reported before any fault of the
    // fit itself.
    auto solver = prepareSolverInputs(texts, decimalSeparator);
    if (auto *failure = std::get_if<InputCheckFailure>(&solver))
        return std::move(*failure);
    FitRequest request;
    // The texts are kept beside the inputs parsed from them, so both describe the same tables.
    request.texts = texts;
    request.start = std::move(std::get<SolverInputs>(solver));
    request.hallFactor = hallFactor;
    request.varied = std::move(varied);
    request.measurement = std::move(measurement);
    request.range = range;
    // A request is returned only after it passes, so Coordinates and Residuals can be built from
    // it without repeating these checks.
    if (auto message = checkFitRequest(request))
        return InputCheckFailure {*message};
    return request;
}

DataFileSettings settingsWithFittedValues(const DataFileSettings &settings, const FitResult &result,
                                          char decimalSeparator)
{
    // What a user would copy from the result: enough digits for the standard errors a Hall
    // measurement gives, few enough to read.
    constexpr int appliedDigits = 4;
    // Only the fields of fitted levels are replaced; all other texts stay as they were entered.
    DataFileSettings fitted = settings;
    for (const FittedParameter &parameter : result.parameters) {
        const std::string text = formatGeneral(parameter.value, appliedDigits, decimalSeparator);
        const std::size_t row = parameter.parameter.index;
        switch (parameter.parameter.kind) {
        case FitParameterKind::DonorDensity:
            // The parameter's index serves directly as the row, so `settings` must have the tables
            // the fit started from; at() throws for a row they lack.
            fitted.donors.at(row).density = text;
            break;
        case FitParameterKind::DonorEnergy:
            fitted.donors.at(row).energy = text;
            break;
        case FitParameterKind::AcceptorDensity:
            fitted.acceptors.at(row).density = text;
            break;
        case FitParameterKind::AcceptorEnergy:
            fitted.acceptors.at(row).energy = text;
            break;
        case FitParameterKind::HallFactor:
            // The Hall factor is not written to the settings; a caller that needs it takes it from
            // the result.
            break;
        }
    }
    return fitted;
}

} // namespace quorvane
