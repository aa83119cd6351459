// SPDX-License-Identifier: GPL-3.0-or-later
// The module's runs: the temperature sweep, rows at any temperatures, the doping sweep, the
// measurement and the fit, each made from the core's request and solved on its threads into
// numpy arrays filled in place.

#include "bindings.h"
#include "interruptible.h"

#include "core/conduction_type_texts.h"
#include "core/doping_sweep.h"
#include "core/impurity_fit.h"
#include "core/measurement.h"
#include "core/solved_rows.h"

#include <pybind11/numpy.h>
#include <pybind11/stl.h>

#include <cstddef>
#include <string>
#include <type_traits>
#include <vector>

namespace quorvane::python {

namespace {

// The rows live in one (rows, 5) array of doubles that the solver writes as ResultRows; the
// quantities are its columns, seen without a copy.
static_assert(std::is_standard_layout_v<ResultRow> && sizeof(ResultRow) == 5 * sizeof(double));
// Scripts see the table's columns in the order T, n, p, Ef, Eg. This pins n to the second double
// and Eg to the fifth (bytes 8 and 32), so a member moved across them stops the build instead of
// changing what table[:, 1] or table[:, 4] means.
static_assert(offsetof(ResultRow, n) == sizeof(double)
              && offsetof(ResultRow, Eg) == 4 * sizeof(double));

using Table = py::array_t<double, py::array::c_style>;

// numpy leaves the new memory unset, so each row must be written before a script sees the table,
// and the row count must match what the solver fills. Needs the GIL, as it makes a Python object.
Table newTable(std::size_t rows)
{
    return Table({py::ssize_t(rows), py::ssize_t(5)});
}

// Lets the solver write the array's own memory: row i is the 40 bytes at 40 * i, contiguous
// because Table is in C order. The span owns nothing, so the table must outlive it.
std::span<ResultRow> rowsOf(Table &table)
{
    return {reinterpret_cast<ResultRow *>(table.mutable_data()), std::size_t(table.shape(0))};
}

// One quantity as a strided view: it starts `offset` bytes into the first row and steps a whole
// row each time, so n (offset 8) is read at bytes 8, 48, 88. Passing the table as the base makes
// numpy borrow the memory and hold a reference, so a column stays valid after the rows object is
// gone; without a base pybind11 would copy the data.
py::array column(const Table &table, std::size_t offset)
{
    const auto *first = reinterpret_cast<const char *>(table.data()) + offset;
    return py::array(py::dtype::of<double>(), {table.shape(0)}, {py::ssize_t(sizeof(ResultRow))},
                     reinterpret_cast<const double *>(first), table);
}

// With no base given, numpy copies the values, so the array outlives the vector. dopingSweep needs
// that, as its vector is a local.
py::array vectorArray(const std::vector<double> &values)
{
    return py::array_t<double>(py::ssize_t(values.size()), values.data());
}

// An empty vector means a column the measurement does not have, so it becomes None and not an
// array of length 0.
py::object optionalArray(const std::vector<double> &values)
{
    return values.empty() ? py::object(py::none()) : py::object(vectorArray(values));
}

// Solved rows, with the settings they were solved with and where they leave Boltzmann validity.
struct SolvedRows
{
    DataFileSettings settings;
    // A Python object, so SolvedRows may be made, copied or destroyed only with the GIL held. The
    // column views share this memory: a write through one of them shows in the table too.
    Table table;
    py::list validity;
};

// Rows at temperatures, with what a temperature run says beside them.
struct TemperatureRows : SolvedRows
{
    std::string conductionType;
};

// A doping sweep's rows, one per density, all at one temperature.
struct DopingRows : SolvedRows
{
    std::string level;
    // One element per row of the table, in the same order; kept apart because ResultRow has no
    // member for it.
    py::array density;
};

py::list temperatureRanges(const std::vector<TemperatureRange> &ranges)
{
    py::list list;
    for (const TemperatureRange &range : ranges)
        list.append(py::make_tuple(range.firstT, range.lastT));
    return list;
}

// The common path of temperatureSweep and solveAt, which differ in the `solve` they pass. The
// solver and the span are made on the interpreter's thread, `solve` fills the table from the work
// thread with the GIL released, and the Python list of ranges is built once the GIL is back.
// `table` must already have the number of rows that `solve` writes.
TemperatureRows
temperatureRows(const DataFileSettings &settings, const SolverInputs &inputs, Table table,
                const std::function<SolvedSweep(std::span<ResultRow>, const CarrierSolver &,
                                                const std::atomic<bool> &)> &solve)
{
    const CarrierSolver solver(inputs);
    const std::span<ResultRow> rows = rowsOf(table);
    // The lambda may hold locals by reference because this call returns only after the job has
    // ended, even when a signal interrupts it. It then throws, so a partly filled table never
    // reaches the script.
    const SolvedSweep solved = runInterruptibly<SolvedSweep>(
        [&](const std::atomic<bool> &stop) { return solve(rows, solver, stop); });
    // Moving the table passes on the reference to the numpy array, not its data, so the rows
    // written through the span are the ones returned.
    return {{settings, std::move(table), temperatureRanges(solved.outsideBoltzmannValidity)},
            conductionTypeTexts(solver.conductionType()).type};
}

TemperatureRows temperatureSweep(const DataFileSettings &settings)
{
    const RunRequest request = checked([&] { return prepareRun(settings); });
    // Counted ahead so that the solver can write straight into the final array. The count and the
    // solving both use request.range, which keeps them in step.
    Table table = newTable(countSweepTemperatures(request.range, MaximumSweepSteps));
    return temperatureRows(
        settings, request.solver, std::move(table),
        [&](std::span<ResultRow> rows, const CarrierSolver &solver, const std::atomic<bool> &stop) {
            return solveSweepRows(solver, request.range, rows, stop);
        });
}

// The array flags let pybind11 turn a list, integers or a strided array into contiguous doubles,
// which the span below needs. A plain number arrives with 0 dimensions and size 1, so T=300 gives
// one row.
TemperatureRows solveAt(const DataFileSettings &settings,
                        const py::array_t<double, py::array::c_style | py::array::forcecast> &T)
{
    if (T.ndim() > 1)
        throw InputError("The temperatures must be a number or a one-dimensional array, not "
                         + std::to_string(T.ndim()) + "-dimensional");
    const std::span<const double> temperatures(T.data(), std::size_t(T.size()));
    // The temperatures are checked before the settings, so when both are bad the message is about
    // the temperatures.
    if (const auto failure = checkTemperatures(temperatures))
        throw InputError(failure->message);
    const SolverInputs inputs = checked([&] { return prepareSolverInputs(settings); });
    return temperatureRows(
        settings, inputs, newTable(temperatures.size()),
        [&](std::span<ResultRow> rows, const CarrierSolver &solver, const std::atomic<bool> &stop) {
            return solveRowsAt(solver, temperatures, rows, stop);
        });
}

// Failures come in a fixed order: an unknown or absent level is a KeyError, an input that is
// neither number nor text a TypeError, and only then does the core check the values and raise
// InputError. The rows go into plain vectors while the GIL is released and are copied into numpy
// arrays at the end.
DopingRows dopingSweep(const DataFileSettings &settings, const std::string &level,
                       const py::object &start, const py::object &stop, const py::object &perDecade,
                       const py::object &temperature)
{
    const std::optional<SweptLevel> swept = parseSweptLevelName(level);
    if (!swept)
        throw py::key_error(unknownSweptLevelMessage(level));
    DopingSweepTexts texts;
    texts.kind = swept->kind;
    texts.index = swept->index;
    if (const auto failure = checkSweptLevel(settings, texts))
        throw py::key_error(failure->message);
    // Converted here because inputText calls Python, which needs the GIL that the work thread does
    // not hold. A number becomes the text the program would write, 1e16 as 1E16, so numbers and
    // texts meet the same checks.
    texts.from = inputText(start, "start");
    texts.to = inputText(stop, "stop");
    texts.perDecade = inputText(perDecade, "per_decade");
    texts.temperature = inputText(temperature, "temperature");
    // The request is made on the worker too, and the densities read back by the threads that
    // solve their points. Its rows go into a vector, as the table's size is known only once it
    // is made.
    DopingSweepRequest request;
    std::vector<ResultRow> solved;
    std::vector<double> densities;
    const DopingSweepSummary summary
        = runInterruptibly<DopingSweepSummary>([&](const std::atomic<bool> &halt) {
              // An InputError thrown here is caught on the work thread and rethrown by
              // runLookingForSignals on the interpreter's thread, where pybind11 turns it into the
              // Python exception.
              request = checked([&] { return prepareDopingSweep(settings, texts); });
              // Both vectors need their full size before the sweep starts: the callback below
              // copies into place without growing anything, and densities is handed over as fixed
              // memory to fill.
              solved.resize(request.pointCount);
              densities.resize(request.pointCount);
              // Each block carries its place in the whole sweep: 64 rows with first = 128 land in
              // rows 128 to 191, whatever the order in which blocks arrive.
              return sweepDoping(
                  request,
                  [&](std::size_t first, std::span<const ResultRow> block) {
                      std::copy(block.begin(), block.end(), solved.begin() + std::ptrdiff_t(first));
                      return true;
                  },
                  halt, DopingBlockRows, 0, densities);
          });
    // Made only now, as creating a numpy array needs the GIL, which is held again once
    // runInterruptibly has returned.
    Table table = newTable(solved.size());
    std::copy(solved.begin(), solved.end(), rowsOf(table).begin());
    py::list validity;
    // These ranges are row indices with `last` included: first 2 and last 5 give the pair
    // (densities[2], densities[5]). A temperature run gets its ranges as temperatures already.
    for (const RowRange &range : summary.outsideBoltzmannValidity)
        validity.append(py::make_tuple(densities[range.first], densities[range.last]));
    return {{settings, std::move(table), validity}, level, vectorArray(densities)};
}

// Serves both read_measurement and fit, so each takes a Measurement as well as a path; a
// Measurement is copied, not shared. Anything else fails in os.fspath with a TypeError.
Measurement measurementFrom(const py::object &measurement)
{
    if (py::isinstance<Measurement>(measurement))
        return measurement.cast<Measurement>();
    auto read = readMeasurementFile(filePath(measurement));
    if (const auto *error = std::get_if<MeasurementError>(&read))
        throw InputError(measurementErrorText(*error));
    return std::get<Measurement>(std::move(read));
}

// A fit's outcome, with the settings it started from for fitted_settings().
struct FitOutcome
{
    DataFileSettings settings;
    FitResult result;
};

FitOutcome fit(const DataFileSettings &settings, const py::object &measurement,
               const std::vector<std::string> &vary, double hallFactor)
{
    std::vector<FitParameter> varied;
    for (const std::string &name : vary) {
        // Names are resolved before the file is read, so a wrong one raises KeyError first. The
        // table sizes go along so that a row past the end can be refused: with two donors, Nd3
        // names nothing.
        auto found = findFitParameter(name, settings.donors.size(), settings.acceptors.size());
        if (const auto *message = std::get_if<std::string>(&found))
            throw py::key_error(*message);
        varied.push_back(std::get<FitParameter>(found));
    }
    // Runs on the interpreter's thread, as measurementFrom handles Python objects. An InputError
    // for a bad file passes through checked() unchanged, since that converts only the core's own
    // failures.
    const FitRequest request = checked(
        [&] { return prepareFit(settings, measurementFrom(measurement), varied, hallFactor); });
    FitResult result = runInterruptibly<FitResult>(
        [&](const std::atomic<bool> &stop) { return fitImpurities(request, stop); });
    return {settings, std::move(result)};
}

// The member pointer picks the number to read, so `values` and `errors` have the same keys in the
// same order. A parameter listed twice would keep only its last entry.
py::dict byName(const FitResult &result, double FittedParameter::*member)
{
    py::dict values;
    for (const FittedParameter &fitted : result.parameters)
        values[py::str(fitParameterName(fitted.parameter))] = fitted.*member;
    return values;
}

// The arrays every kind of rows offers, with their units.
void bindSolvedRows(py::module_ &module)
{
    using Rows = SolvedRows;
    // pybind11 must know a base class before a class derived from it is registered, so bindRuns
    // calls this function first. No constructor is bound: scripts get rows only from a run.
    py::class_<Rows> rows(module, "Rows",
                          "Solved rows: arrays T (K), n and p (cm^-3), Ef (eV from the valence "
                          "band edge) and Eg (eV), float64, one element per row.");
    const struct
    {
        const char *name;
        std::size_t offset;
        const char *doc;
    } columns[] = {
        {"T", offsetof(ResultRow, T), "Temperatures, K (float64, one per row)."},
        {"n", offsetof(ResultRow, n), "Free electron densities, cm^-3."},
        {"p", offsetof(ResultRow, p), "Free hole densities, cm^-3."},
        {"Ef", offsetof(ResultRow, Ef), "Fermi levels, eV from the valence band edge."},
        {"Eg", offsetof(ResultRow, Eg), "Band gaps, eV (Ec - Ev)."},
    };
    for (const auto &entry : columns) {
        // A copy for the lambda to keep, as `columns` is gone by the time a script reads a
        // property. Each read makes a new array object over the same memory.
        const std::size_t offset = entry.offset;
        rows.def_property_readonly(
            entry.name, [offset](const Rows &self) { return column(self.table, offset); },
            entry.doc);
    }
    rows.def_property_readonly(
        "table", [](const Rows &self) { return self.table; },
        "Every row as one (rows, 5) float64 array: T, n, p, Ef, Eg; the columns above are views "
        "of it.");
    rows.def("__len__", [](const Rows &self) { return std::size_t(self.table.shape(0)); });
    // def_readonly gives a reference into the rows object and keeps that object alive for as long
    // as the script holds the settings.
    rows.def_readonly("settings", &Rows::settings, "The settings the rows were solved with.");
    rows.def_readonly("validity", &Rows::validity,
                      "Where Boltzmann statistics is not valid (Fermi level within 3 kT of a band "
                      "edge): (first, last) pairs of neighbouring rows' temperatures (K) or "
                      "densities (cm^-3); empty in Fermi-Dirac statistics.");
}

} // namespace

void bindRuns(py::module_ &module)
{
    bindSolvedRows(module);
    py::class_<TemperatureRows, SolvedRows>(
        module, "TemperatureRows",
        "Rows solved at temperatures, as the window's data table holds them unrounded: arrays "
        "T (K), n and p (cm^-3), Ef (eV from the valence band edge) and Eg (eV).")
        .def_readonly(
            "conduction_type", &TemperatureRows::conductionType,
            "\"n-type\", \"p-type\" or \"Intrinsic\", as the window's Data page names it.");
    py::class_<DopingRows, SolvedRows>(
        module, "DopingRows",
        "A doping sweep's rows, one per density of the swept level: arrays density (cm^-3), "
        "T (K), n and p (cm^-3), Ef (eV from the valence band edge) and Eg (eV).")
        .def_property_readonly(
            "density", [](const DopingRows &self) { return self.density; },
            "The swept level's densities, cm^-3: each the number read back from its text (1E14, "
            "1.25892541179417E14), as the sweep solves it.")
        .def_readonly("level", &DopingRows::level, "The swept level: \"Nd1\", \"Na2\".");

    // None of the runs is bound with a call guard that releases the GIL: they handle Python
    // objects before and after the solving, and release it themselves around the work alone.
    module.def("temperature_sweep", &temperatureSweep, py::arg("settings"),
               R"(Runs the settings' temperature sweep as the window's Run does.

start, start + step, ... up to end, in K. Every field is checked as Run checks it, in its
order; a failed check raises InputError with the window's message ("Please input the number of
Mc"). Returns TemperatureRows: arrays T (K), n and p (cm^-3), Ef (eV from the valence band edge),
Eg (eV), the same doubles as the window's table, with conduction_type and validity. Solved on
every core with the GIL released; Ctrl+C stops it with KeyboardInterrupt.)");
    module.def("solve", &solveAt, py::arg("settings"), py::arg("T"),
               R"(Solves the settings' material and levels at any temperatures.

T: a number or a one-dimensional array of temperatures in K, each above 0 and finite. The
settings' own temperatures are not read. Returns TemperatureRows in the order of T, each row the
one a sweep through that temperature gives. Raises InputError for a failed check.)");
    // The defaults become Python objects once, at import, and pass through inputText like given
    // values, so 1e14 reaches the core as the text 1E14.
    module.def("doping_sweep", &dopingSweep, py::arg("settings"), py::arg("level") = "Nd1",
               py::arg("start") = 1e14, py::arg("stop") = 1e20, py::arg("per_decade") = 10,
               py::arg("temperature") = 300,
               R"(Sweeps the density of one level at one temperature, as the doping page does.

level: "Nd1", "Nd2", ... (donors) or "Na1", ... (acceptors), counted from 1 in table order;
a name that is none, or a row beyond its table, raises KeyError. start, stop: densities in
cm^-3, N_k = start * 10^(k / per_decade) while N_k <= stop; temperature in K. Every other input
comes from the settings, checked as a temperature run checks it (InputError). Returns
DopingRows: arrays density (cm^-3), T (K), n, p (cm^-3), Ef (eV from the valence band edge), Eg
(eV). Ctrl+C stops it with KeyboardInterrupt.)");

    // Unlike the columns of solved rows, these arrays are fresh copies on each read: writing into
    // m.n does not change the Measurement that a fit then uses.
    py::class_<Measurement>(
        module, "Measurement",
        "A Hall measurement: arrays T (K), n and p (cm^-3) and their absolute standard deviations "
        "sigma_n and sigma_p (cm^-3); a column the file does not have is None.")
        .def_property_readonly(
            "T", [](const Measurement &self) { return vectorArray(self.temperatures); },
            "Temperatures, K.")
        .def_property_readonly(
            "n", [](const Measurement &self) { return optionalArray(self.electrons); },
            "Measured free electron densities, cm^-3, or None.")
        .def_property_readonly(
            "p", [](const Measurement &self) { return optionalArray(self.holes); },
            "Measured free hole densities, cm^-3, or None.")
        .def_property_readonly(
            "sigma_n", [](const Measurement &self) { return optionalArray(self.electronSigmas); },
            "Standard deviations of n, cm^-3, or None.")
        .def_property_readonly(
            "sigma_p", [](const Measurement &self) { return optionalArray(self.holeSigmas); },
            "Standard deviations of p, cm^-3, or None.")
        .def("__len__", &Measurement::rowCount);
    module.def("read_measurement", &measurementFrom, py::arg("path"),
               R"(Reads a Hall measurement file as the batch tool's --fit and the window's
Import measurement read it: a header naming the columns (T [K] required, n and/or p [cm^-3],
sigma_n, sigma_p [cm^-3] optional), then a row per temperature. A bad file raises InputError
with its name, line and fault ("si_hall.csv:4: n must be above 0 cm^-3, not -5").)");

    // Python's FitResult is the FitOutcome above; the core's FitResult is only a part of it,
    // because fitted_settings() also needs the settings the fit started from.
    py::class_<FitOutcome>(module, "FitResult",
                           "A fit's outcome. Values and errors in the tables' units: densities "
                           "cm^-3, ionization energies meV, the Hall factor plain.")
        .def_property_readonly(
            "values",
            [](const FitOutcome &self) { return byName(self.result, &FittedParameter::value); },
            "The fitted values by parameter name ({\"Nd1\": 2.03e16, \"dEd1\": 44.1, ...}).")
        .def_property_readonly(
            "errors",
            [](const FitOutcome &self) {
                return byName(self.result, &FittedParameter::standardError);
            },
            "Their standard errors, same units.")
        .def_property_readonly(
            "correlation",
            [](const FitOutcome &self) -> py::object {
                // The lambda names py::object as its return type because its two branches return
                // different types, None and an array.
                const auto &rows = self.result.correlations;
                if (rows.empty())
                    return py::none();
                py::array_t<double> matrix({py::ssize_t(rows.size()), py::ssize_t(rows.size())});
                auto cells = matrix.mutable_unchecked<2>();
                // The new matrix is unset memory, so the loops must write each cell. The unchecked
                // access does no bounds tests and relies on every inner vector being as long as
                // the outer one.
                for (std::size_t i = 0; i < rows.size(); ++i)
                    for (std::size_t j = 0; j < rows.size(); ++j)
                        cells(py::ssize_t(i), py::ssize_t(j)) = rows[i][j];
                return matrix;
            },
            "The parameters' correlations, an ndarray in the order of `vary`; None unless "
            "converged.")
        .def_property_readonly(
            "chi2_per_dof",
            [](const FitOutcome &self) { return self.result.chiSquaredPerDegreeOfFreedom; },
            "The weighted sum of squares of ln(model / measured) per degree of freedom.")
        .def_property_readonly(
            "iterations", [](const FitOutcome &self) { return self.result.iterations; },
            "The iterations made.")
        .def_property_readonly(
            "evaluations", [](const FitOutcome &self) { return self.result.modelEvaluations; },
            "The model evaluations made (each solves every measured temperature).")
        .def_property_readonly(
            "points", [](const FitOutcome &self) { return self.result.pointCount; },
            "The measured densities fitted, n and p counted each.")
        .def_property_readonly(
            "weighted", [](const FitOutcome &self) { return self.result.weighted; },
            "True when the file's sigmas weighted the points.")
        .def_property_readonly(
            "converged", [](const FitOutcome &self) { return self.result.converged; },
            "True when the fit converged; else the values are where it stopped.")
        .def_property_readonly(
            "reason", [](const FitOutcome &self) { return self.result.reason; },
            "Why the fit ended: the test it passed, or why it stopped short.")
        .def_property_readonly(
            "at_range_end",
            [](const FitOutcome &self) {
                std::vector<std::string> names;
                for (const FittedParameter &fitted : self.result.parameters) {
                    if (fitted.atRangeEnd)
                        names.push_back(fitParameterName(fitted.parameter));
                }
                return names;
            },
            "Energies that ended at 0 or at the gap: their errors understate what is unknown.")
        .def(
            "fitted_settings",
            [](const FitOutcome &self) {
                // Begins from the settings stored with the outcome, so calling it again starts
                // from the same values and not from fitted ones.
                return settingsWithFittedValues(self.settings, self.result);
            },
            "The settings with the fitted values in the impurity tables, 4 significant digits "
            "each (2.03E16, 44.14), as the window's Apply writes them.");

    // hall_factor is bound as a double, so a text such as "1.0" is refused with a TypeError,
    // unlike the doping sweep's inputs, which may be texts.
    module.def("fit", &fit, py::arg("settings"), py::arg("measurement"), py::arg("vary"),
               py::arg("hall_factor") = 1.0,
               R"(Fits chosen parameters of the settings' levels to a Hall measurement.

measurement: a Measurement or the path of a measurement file. vary: names such as
["Nd1", "dEd1", "Na1"]: Nd<i>/Na<i> a donor's/acceptor's density in cm^-3, dEd<i>/dEa<i> its
ionization energy in meV (Ec - Ed, Ea - Ev; kept between 0 and the gap at the highest measured
temperature), rows counted from 1; "rH" the Hall factor, n_Hall = n / rH (hall_factor its start
value, and its value when not varied). An unknown name or a row beyond its table raises KeyError;
the checks of the window's Fit raise InputError. Starts from the settings' values in their
statistics and minimises the squared differences of ln(model) and ln(measured) (GSL's
Levenberg-Marquardt). Returns FitResult; a fit that does not converge is returned with
converged False and its reason. Ctrl+C stops it with KeyboardInterrupt.)");
}

} // namespace quorvane::python
