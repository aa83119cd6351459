// SPDX-License-Identifier: GPL-3.0-or-later
// quorvane-batch: runs a saved data file without the window and writes the data file that
// the window's Save As > Data would write right after that run, or the run's rows as CSV; or,
// with --sweep, sweeps the density of one of its levels at one temperature and writes a row per
// density; or, with --fit, fits chosen parameters of its levels to a measurement and writes the
// fitted values with their standard errors as CSV.
//
// The output is written as the rows are solved, a block at a time, so memory stays the same
// whatever the length of the sweep. Everything that can refuse the input (reading, the checks,
// the conversions) comes before the first byte, so a refused run writes nothing.

#include "batch/command_line.h"
#include "core/atomic_file.h"
#include "core/boltzmann_validity.h"
#include "core/csv.h"
#include "core/data_file_codec.h"
#include "core/data_file_run.h"
#include "core/decimal_separator.h"
#include "core/doping_sweep.h"
#include "core/impurity_fit.h"
#include "core/measurement.h"
#include "core/model_validity.h"
#include "core/number_format.h"
#include "core/number_parse.h"
#include "core/shown_input.h"
#include "core/version.h"
#include "core/whole_file.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <clocale>
#include <csignal>
#include <exception>
#include <functional>
#include <iostream>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <variant>
#include <vector>

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

using namespace quorvane;
using namespace quorvane::batch;

namespace {

// How the rows become the bytes of the chosen format: the head before the rows, the rows,
// and the tail after them. The data file throws DataFileError for a text it cannot hold.
struct OutputEncoding
{
    std::string head;
    void (*appendRows)(std::span<const ResultTexts> rows, std::string &bytes) = nullptr;
    std::string (*tail)(std::size_t rowCount) = nullptr;
};

OutputEncoding outputEncoding(OutputFormat format, const DataFileContent &content)
{
    if (format == OutputFormat::DataFile)
        return {encodeDataFileHead(content), &appendEncodedResultLines, &encodeDataFilePadding};

    // The result rows alone: the empty rows that pad a short run in the data file are only
    // the table's look.
    std::string head;
    appendCsvRecord(ResultColumnTitles, head);
    const auto appendRows = [](std::span<const ResultTexts> rows, std::string &bytes) {
        for (const ResultTexts &row : rows)
            appendCsvRecord(row, bytes);
    };
    return {std::move(head), appendRows, [](std::size_t) {
                return std::string();
            }};
}

// Where the output goes as it is made.
class OutputSink
{
public:
    virtual ~OutputSink() = default;
    // False once the output has failed.
    virtual bool write(std::string_view bytes) = 0;
    // False if the output did not take effect.
    virtual bool finish() = 0;
    // Gives up because the output could not be made: an output file is left as it was.
    virtual void abandon(const std::string &reason) = 0;
    // Why the output failed, naming it and giving the system's reason.
    virtual std::string failureMessage() const = 0;
};

class FileSink : public OutputSink
{
public:
    explicit FileSink(const std::string &fileName)
        : m_file(fileName)
    { }

    bool write(std::string_view bytes) override { return m_file.write(bytes); }
    bool finish() override { return m_file.commit(); }
    void abandon(const std::string &reason) override { m_file.discard(reason); }
    std::string failureMessage() const override
    {
        return m_file.failure() ? m_file.failure()->message : std::string();
    }

private:
    AtomicFile m_file;
};

// Written straight to the descriptor, so a failure comes with the system's reason.
class StandardOutputSink : public OutputSink
{
public:
    bool write(std::string_view bytes) override
    {
        while (!bytes.empty() && m_error == 0) {
            const ssize_t written = ::write(STDOUT_FILENO, bytes.data(), bytes.size());
            if (written > 0)
                bytes.remove_prefix(std::size_t(written));
            else if (written == 0)
                m_error = EIO; // a write of nothing at all would repeat for ever
            else if (errno != EINTR)
                m_error = errno;
        }
        return m_error == 0;
    }
    bool finish() override { return m_error == 0; }
    // What was written is out already; the message says why the rest is missing.
    void abandon(const std::string &) override { }
    std::string failureMessage() const override
    {
        return "Cannot write to standard output: " + systemReason(m_error) + ".";
    }

private:
    int m_error = 0;
};

// The signals that ask a program to stop. During a run into a file they are caught, so that
// the run can end before its next row, drop its unfinished output and leave the old file as it
// was.
struct StopSignal
{
    int number;
    const char *name;
};
constexpr StopSignal StopSignals[] = {{SIGHUP, "SIGHUP"}, {SIGINT, "SIGINT"}, {SIGTERM, "SIGTERM"}};

// The caught signal's number, or 0, and the sweep's stop, set after it. Any thread may take
// the signal.
std::atomic<int> caughtStopSignal = 0;
std::atomic<bool> stopRequested = false;
static_assert(std::atomic<int>::is_always_lock_free && std::atomic<bool>::is_always_lock_free,
              "set from a signal handler");

extern "C" void noteStopSignal(int number)
{
    caughtStopSignal = number;
    stopRequested = true;
}

// A signal ignored when the program started stays ignored: nohup's SIGHUP must not end the run.
void catchStopSignals()
{
    for (const StopSignal &stopSignal : StopSignals) {
        struct sigaction current = {};
        if (::sigaction(stopSignal.number, nullptr, &current) != 0 || current.sa_handler == SIG_IGN)
            continue;
        struct sigaction action = {};
        action.sa_handler = noteStopSignal;
        sigemptyset(&action.sa_mask);
        ::sigaction(stopSignal.number, &action, nullptr);
    }
}

// Holds the stop signals back while the output takes its place: once the rename is under way
// the save completes.
void holdStopSignals()
{
    sigset_t held;
    sigemptyset(&held);
    for (const StopSignal &stopSignal : StopSignals)
        sigaddset(&held, stopSignal.number);
    ::pthread_sigmask(SIG_BLOCK, &held, nullptr);
}

int endStopped(int number, OutputSink &sink, const std::string &fileName)
{
    const char *name = "a signal";
    for (const StopSignal &stopSignal : StopSignals) {
        if (stopSignal.number == number)
            name = stopSignal.name;
    }
    sink.abandon(std::string("stopped by ") + name);
    std::cerr << "quorvane-batch: stopped by " << name << "; \"" << fileName
              << "\" was left as it was.\n";
    return 128 + number;
}

int printUsageError(const std::string &reason)
{
    std::cerr << "quorvane-batch: " << reason << "\n\n" << usage();
    return WrongCommandLine;
}

// What a sweep leaves once its rows are out: the bytes that end the output, and the sentences
// for standard error on Boltzmann validity and on the published models' ranges (empty when
// there is nothing to say).
struct SweepEnd
{
    std::string tail;
    std::string validityMessage;
    std::string modelValidityMessage;
};

// Hands one block of rows to the output: `appendBlock` appends its bytes, which go out at
// once. False once the output has failed.
using BlockOutput = std::function<bool(const std::function<void(std::string &bytes)> &appendBlock)>;

// Writes `head` and the blocks of rows `sweep` hands on to the output, honouring the stop
// signals between rows, and ends the run: its exit status.
int writeRun(const Options &options, std::string head,
             const std::function<SweepEnd(const BlockOutput &output)> &sweep)
{
    std::unique_ptr<OutputSink> sink;
    if (options.output) {
        catchStopSignals();
        sink = std::make_unique<FileSink>(*options.output);
    } else {
        sink = std::make_unique<StandardOutputSink>();
    }

    // The head goes out with the first block of rows: a text the format cannot hold shows in
    // the first block already (every row is made of the same characters), so standard output
    // gets nothing from a run that fails there.
    std::string pending = std::move(head);
    SweepEnd end;
    try {
        const BlockOutput output = [&](const std::function<void(std::string &)> &appendBlock) {
            appendBlock(pending);
            const bool written = sink->write(pending);
            pending.clear();
            return written;
        };
        end = sweep(output);
        pending += end.tail;
    } catch (const DataFileError &error) {
        sink->abandon(error.what());
        std::cerr << error.what() << '\n';
        return UnreadableInputOrOutput;
    } catch (const std::exception &error) {
        // A solving thread the system refused, or memory running out: the run cannot finish,
        // and the temporary file must not stay behind as an uncaught exception would leave it.
        const std::string reason
            = std::string("The calculation could not run: ") + error.what() + ".";
        sink->abandon(reason);
        std::cerr << "quorvane-batch: " << reason << '\n';
        return UnreadableInputOrOutput;
    }
    if (options.output) {
        holdStopSignals();
        if (const int number = caughtStopSignal)
            return endStopped(number, *sink, *options.output);
    }
    if (!sink->write(pending) || !sink->finish()) {
        std::cerr << sink->failureMessage() << '\n';
        return UnreadableInputOrOutput;
    }
    // Said, not refused: the results are the models', valid or not.
    for (const std::string &message : {end.validityMessage, end.modelValidityMessage}) {
        if (!message.empty())
            std::cerr << message << '\n';
    }
    return Done;
}

int runTemperatureSweep(const Options &options, const DataFileSettings &settings)
{
    std::optional<DataFileRun> run;
    OutputEncoding encoding;
    try {
        auto prepared = DataFileRun::prepare(settings, systemDecimalSeparator());
        if (const auto *failure = std::get_if<InputCheckFailure>(&prepared)) {
            std::cerr << failure->message << '\n';
            return CheckFailed;
        }
        run.emplace(std::move(std::get<DataFileRun>(prepared)));
        encoding = outputEncoding(options.format, run->content());
        if (options.format == OutputFormat::Csv)
            run->setRowDecimalSeparator(CsvDecimalSeparator);
    } catch (const ConversionError &error) {
        std::cerr << error.what() << '\n';
        return CheckFailed;
    } catch (const DataFileError &error) {
        std::cerr << error.what() << '\n';
        return UnreadableInputOrOutput;
    }

    return writeRun(options, std::move(encoding.head), [&](const BlockOutput &output) {
        const auto writeRows = [&](std::span<const ResultTexts> rows) {
            return output([&](std::string &bytes) { encoding.appendRows(rows, bytes); });
        };
        const DataFileRun::SweepSummary summary = run->sweep(writeRows, stopRequested);
        return SweepEnd {
            encoding.tail(summary.rowCount),
            boltzmannValidityMessage(summary.outsideBoltzmannValidity, systemDecimalSeparator()),
            summary.outsideModelValidity.message(systemDecimalSeparator())};
    });
}

// A table, not a data file: a header line naming the swept level's column and the result
// columns, then a line per density. CSV keeps the decimal point, the data file's row style the
// locale's separator, as for a temperature run.
int runDopingSweep(const Options &options, const DataFileSettings &settings)
{
    const char inputSeparator = systemDecimalSeparator();
    // The sweep's own fields come from the command line, so a wrong one is a wrong command line.
    if (const auto failure = checkDopingSweepTexts(settings, *options.sweep, inputSeparator))
        return printUsageError(failure->message);
    std::optional<DopingSweepRequest> request;
    try {
        auto prepared = prepareDopingSweep(settings, *options.sweep, inputSeparator);
        if (const auto *failure = std::get_if<InputCheckFailure>(&prepared)) {
            std::cerr << failure->message << '\n';
            return CheckFailed;
        }
        request.emplace(std::move(std::get<DopingSweepRequest>(prepared)));
    } catch (const ConversionError &error) {
        std::cerr << error.what() << '\n';
        return CheckFailed;
    }

    const bool csv = options.format == OutputFormat::Csv;
    std::string head
        = csv ? dopingCsvHeader(*request) : encodeResultHeader(dopingColumnTitle(*request));
    const auto appendRows
        = [&](std::size_t firstPoint, std::span<const ResultRow> rows, std::string &bytes) {
              for (std::size_t i = 0; i < rows.size(); ++i) {
                  const std::size_t point = firstPoint + i;
                  if (csv) {
                      appendDopingCsvRecord(*request, point, rows[i], bytes);
                      continue;
                  }
                  appendEncodedResultLine(dopingDensityText(*request, point, inputSeparator),
                                          dopingRowTexts(*request, point, rows[i], inputSeparator),
                                          bytes);
              }
          };

    return writeRun(options, std::move(head), [&](const BlockOutput &output) {
        const auto writeRows = [&](std::size_t firstPoint, std::span<const ResultRow> rows) {
            return output([&](std::string &bytes) { appendRows(firstPoint, rows, bytes); });
        };
        const DopingSweepSummary summary = sweepDoping(*request, writeRows, stopRequested);
        const double temperature = request->temperature;
        return SweepEnd {
            {},
            dopingValidityMessage(*request, summary.outsideBoltzmannValidity, inputSeparator),
            modelValidityMessage(request->solver.models, std::span(&temperature, 1),
                                 inputSeparator)};
    });
}

// The range of --fit-range TMIN:TMAX (either side may be empty, leaving its end open), read with
// the locale's decimal separator as INPUT's numbers are; every point without it. Or why it is
// wrong.
std::variant<FitRange, std::string> fitRangeOf(const Options &options)
{
    if (!options.fitRange)
        return FitRange {};
    const std::string &text = *options.fitRange;
    const std::size_t colon = text.find(':');
    if (colon == std::string::npos || text.find(':', colon + 1) != std::string::npos
        || text.size() == 1) {
        return "--fit-range needs TMIN:TMAX, the temperatures (K) of the points to fit, not "
            + quotedInput(text);
    }
    auto range
        = readFitRange(text.substr(0, colon), text.substr(colon + 1), systemDecimalSeparator());
    if (auto *failure = std::get_if<InputCheckFailure>(&range))
        return "--fit-range: " + failure->message;
    return std::get<FitRange>(range);
}

// The measurement MEASURED with the chosen columns, or the exit status of its refusal, told on
// standard error: a choice that does not fit the file is a wrong command line; a file that
// cannot be read, or whose columns cannot be told apart without a choice, is status 1.
std::variant<MeasurementReading, int> readMeasured(const std::string &path, const Options &options)
{
    auto read = readMeasurementFileAs(path, {}, options.columns);
    if (const auto *error = std::get_if<MeasurementError>(&read)) {
        if (error->ofTheChoice)
            return printUsageError("--columns: " + measurementErrorText(*error));
        std::cerr << measurementErrorText(*error) << '\n';
        return UnreadableInputOrOutput;
    }
    MeasurementReading &reading = std::get<MeasurementReading>(read);
    if (reading.unset) {
        std::string columns;
        for (std::size_t i = 0; i < reading.columns.size(); ++i) {
            columns += (i == 0 ? " (its columns: " : ", ") + std::to_string(i + 1);
            if (!reading.columns[i].name.empty())
                columns += " " + quotedInput(reading.columns[i].name);
        }
        std::cerr << unsetRolesText(reading, path)
                  << ": choose the columns with --columns, e.g. --columns T=1,n=2"
                  << (columns.empty() ? "" : columns + ")") << '\n';
        return UnreadableInputOrOutput;
    }
    return std::move(reading);
}

// The fitted values as CSV on the output, the summary on standard error. The list and the range
// are checked against INPUT's tables before the measurement is read, as a wrong command line.
int runFit(const Options &options, const DataFileSettings &settings)
{
    auto varied
        = parseFitParameterList(*options.vary, settings.donors.size(), settings.acceptors.size());
    if (const auto *reason = std::get_if<std::string>(&varied))
        return printUsageError(*reason);
    const auto range = fitRangeOf(options);
    if (const auto *reason = std::get_if<std::string>(&range))
        return printUsageError(*reason);
    auto measured = readMeasured(*options.fit, options);
    if (const int *status = std::get_if<int>(&measured))
        return *status;
    std::optional<FitRequest> request;
    try {
        auto prepared
            = prepareFit(settings, std::move(std::get<MeasurementReading>(measured).measurement),
                         std::move(std::get<std::vector<FitParameter>>(varied)), 1.0,
                         systemDecimalSeparator(), std::get<FitRange>(range));
        if (const auto *failure = std::get_if<InputCheckFailure>(&prepared)) {
            std::cerr << failure->message << '\n';
            return CheckFailed;
        }
        request.emplace(std::move(std::get<FitRequest>(prepared)));
    } catch (const ConversionError &error) {
        std::cerr << error.what() << '\n';
        return CheckFailed;
    }

    std::unique_ptr<OutputSink> sink;
    if (options.output) {
        catchStopSignals();
        sink = std::make_unique<FileSink>(*options.output);
    } else {
        sink = std::make_unique<StandardOutputSink>();
    }
    const FitResult result = fitImpurities(*request, stopRequested);
    if (options.output) {
        holdStopSignals();
        if (const int number = caughtStopSignal)
            return endStopped(number, *sink, *options.output);
    }
    if (!result.converged) {
        sink->abandon(result.reason);
        std::cerr << "quorvane-batch: the fit did not converge: " << result.reason << ".\n";
        return UnreadableInputOrOutput;
    }

    std::string bytes;
    appendCsvRecord(std::array<std::string_view, 3> {"parameter", "value", "standard_error"},
                    bytes);
    for (const FittedParameter &fitted : result.parameters) {
        const std::string name = fitParameterName(fitted.parameter);
        const std::string value = formatGeneral(fitted.value, 10, CsvDecimalSeparator);
        const std::string error = formatGeneral(fitted.standardError, 10, CsvDecimalSeparator);
        appendCsvRecord(std::array<std::string_view, 3> {name, value, error}, bytes);
    }
    if (!sink->write(bytes) || !sink->finish()) {
        std::cerr << sink->failureMessage() << '\n';
        return UnreadableInputOrOutput;
    }
    std::cerr << "chi^2/dof = " << formatGeneral(result.chiSquaredPerDegreeOfFreedom, 4)
              << (result.weighted ? " (weighted by the sigmas)" : " (equal weights)") << ", "
              << result.iterations << " iterations, " << fittedPointsSummary(result) << '\n';
    std::vector<double> fittedTemperatures;
    for (const double T : request->measurement.temperatures) {
        if (request->range.contains(T))
            fittedTemperatures.push_back(T);
    }
    if (const std::string message
        = modelValidityMessage(request->start.models, fittedTemperatures, systemDecimalSeparator());
        !message.empty())
        std::cerr << message << '\n';
    // Said, not refused, as for a run: the values are what Boltzmann statistics makes of the data.
    if (const std::string validity = fitValidityMessage(result); !validity.empty())
        std::cerr << validity << '\n';
    for (const FittedParameter &fitted : result.parameters) {
        if (fitted.atRangeEnd) {
            std::cerr << fitParameterName(fitted.parameter)
                      << " ended at the end of its range (0 or the gap); its standard error "
                         "understates what is unknown\n";
        }
    }
    return Done;
}

// The measurement as it was read, as CSV on the output; what it holds on standard error.
int runReadMeasurement(const Options &options)
{
    auto measured = readMeasured(*options.readMeasurement, options);
    if (const int *status = std::get_if<int>(&measured))
        return *status;
    const MeasurementReading &reading = std::get<MeasurementReading>(measured);
    const Measurement &measurement = reading.measurement;
    std::string bytes;
    appendCsvRecord(std::array<std::string_view, 5> {"T[K]", "n[cm^-3]", "p[cm^-3]",
                                                     "sigma_n[cm^-3]", "sigma_p[cm^-3]"},
                    bytes);
    for (std::size_t row = 0; row < measurement.rowCount(); ++row) {
        std::array<std::string, 5> fields;
        const std::array<const std::vector<double> *, 5> columns
            = {&measurement.temperatures, &measurement.electrons, &measurement.holes,
               &measurement.electronSigmas, &measurement.holeSigmas};
        for (std::size_t column = 0; column < columns.size(); ++column) {
            if (!columns[column]->empty())
                fields[column] = formatGeneral((*columns[column])[row], 10, CsvDecimalSeparator);
        }
        appendCsvRecord(fields, bytes);
    }
    std::unique_ptr<OutputSink> sink;
    if (options.output)
        sink = std::make_unique<FileSink>(*options.output);
    else
        sink = std::make_unique<StandardOutputSink>();
    if (!sink->write(bytes) || !sink->finish()) {
        std::cerr << sink->failureMessage() << '\n';
        return UnreadableInputOrOutput;
    }
    std::cerr << measurementSummary(measurement) << '\n'
              << "Columns: " << columnChoiceText(reading.used)
              << (options.columns ? ", as chosen" : ", as the file names them") << '\n';
    return Done;
}

int runCommandLine(int argc, char **argv)
{
    // A file over the size limit then fails with "File too large" and is cleaned up, instead of
    // the signal ending the program with a temporary file left behind.
    std::signal(SIGXFSZ, SIG_IGN);

    const auto parsed = parseCommandLine(argc, argv);
    if (const auto *reason = std::get_if<std::string>(&parsed))
        return printUsageError(*reason);
    const Options &options = std::get<Options>(parsed);
    if (options.help || options.version || options.listModels) {
        StandardOutputSink standardOutput;
        const std::string text = options.help ? usage()
            : options.listModels              ? modelList()
                                              : versionText("quorvane-batch");
        if (!standardOutput.write(text)) {
            std::cerr << standardOutput.failureMessage() << '\n';
            return UnreadableInputOrOutput;
        }
        return Done;
    }

    if (options.readMeasurement)
        return runReadMeasurement(options);

    DataFileSettings settings;
    try {
        settings = readDataFile(options.input);
    } catch (const DataFileError &error) {
        std::cerr << error.what() << '\n';
        return UnreadableInputOrOutput;
    }
    for (const Options::ModelChoiceGiven &given : options.models)
        given.option->choose(settings.models, given.choice);

    if (options.fit)
        return runFit(options, settings);
    return options.sweep ? runDopingSweep(options, settings)
                         : runTemperatureSweep(options, settings);
}

} // namespace

int main(int argc, char **argv)
{
    // Out of memory is a run that could not be done, told as such: exit status 1, and the
    // output's temporary gone with the unwinding, not an abort.
    try {
        return runCommandLine(argc, argv);
    } catch (const std::bad_alloc &) {
        std::cerr << "quorvane-batch: there is not enough memory for this run.\n";
        return UnreadableInputOrOutput;
    }
}
