// SPDX-License-Identifier: GPL-3.0-or-later
#include "batch/command_line.h"

#include "core/shown_input.h"

#include <string_view>

namespace quorvane::batch {

extern const char *const Usage
    = "Usage: quorvane-batch [-o OUT] [--format data|csv] [--statistics boltzmann|fermi-dirac]\n"
      "                      INPUT\n"
      "       quorvane-batch --sweep LEVEL=FROM:TO:PER_DECADE --temperature T [-o OUT]\n"
      "                      [--format data|csv] [--statistics boltzmann|fermi-dirac] INPUT\n"
      "       quorvane-batch --fit MEASURED --vary LIST [-o OUT]\n"
      "                      [--statistics boltzmann|fermi-dirac] INPUT\n"
      "       quorvane-batch --help | --version\n"
      "\n"
      "Reads the settings and impurity tables of the data file INPUT (as File > Open does),\n"
      "checks them, sweeps the temperature and writes the data file that Save As > Data\n"
      "would write right after that run (Shift-JIS, CR LF) to OUT, or to standard output.\n"
      "\n"
      "With --sweep, sweeps instead the density of one level of INPUT at the temperature T\n"
      "(K; INPUT's temperatures are not used). LEVEL is Nd1, Nd2, ... for the donors and\n"
      "Na1, Na2, ... for the acceptors, in table order. The densities (cm^-3) are\n"
      "FROM * 10^(k / PER_DECADE), k = 0, 1, ..., up to TO, PER_DECADE a whole number from\n"
      "1 to 1000, FROM and TO from 1E-307 to 1E292; each is written to 15 digits (1E16,\n"
      "3.16227766016838E15). A row is the density, then the five texts (T, n, p, Ef, Eg)\n"
      "that a run of INPUT at T alone writes with the level's density typed as that\n"
      "density. The output is a table, not a data file: a header line, then a line per\n"
      "density, in the data file's row style (Shift-JIS, CR LF; the density, four blanks,\n"
      "the row) or, with --format csv, as CSV whose first column is LEVEL[cm^-3]. FROM, TO\n"
      "and T take the locale's decimal separator, as INPUT's numbers do. For example:\n"
      "  quorvane-batch --sweep Nd1=1e14:1e20:10 --temperature 300 --format csv si.txt\n"
      "\n"
      "With --fit, fits the parameters named in LIST (comma-separated: Nd1, dEd1, Na1,\n"
      "dEa1, ... for the density and ionization energy of a level, in table order, and rH\n"
      "for a constant Hall factor, n_Hall = n / rH) to the Hall measurement MEASURED,\n"
      "starting from INPUT's values, and writes CSV (CR LF): the line\n"
      "parameter,value,standard_error, then a line per parameter in LIST's order, the\n"
      "numbers to 10 digits in cm^-3, meV or plain. A line on standard error gives\n"
      "chi^2 per degree of freedom, the iterations and the points. MEASURED is text: a\n"
      "header line naming the columns T[K] and n[cm^-3] and/or p[cm^-3], optionally\n"
      "sigma_n[cm^-3] and sigma_p[cm^-3] (absolute standard deviations, which then weight\n"
      "the points), then a row per temperature; fields separated by commas or blanks, '#'\n"
      "lines skipped, numbers with a decimal point. For example:\n"
      "  quorvane-batch --fit si_hall.csv --vary Nd1,dEd1,Na1 si_default.txt\n"
      "\n"
      "  -o OUT          write to OUT (replaced whole, or left as it was) instead of standard\n"
      "                  output\n"
      "  --format data   the data file (the default)\n"
      "  --format csv    the result rows as UTF-8 CSV (RFC 4180): a line of column titles,\n"
      "                  then one line per row with the data file's texts, their numbers\n"
      "                  always with a decimal point\n"
      "  --sweep LEVEL=FROM:TO:PER_DECADE\n"
      "                  sweep the density of LEVEL (needs --temperature)\n"
      "  --temperature T the temperature of the --sweep, K\n"
      "  --fit MEASURED  fit LIST's parameters to the measurement MEASURED (needs --vary;\n"
      "                  not with --sweep or --format)\n"
      "  --vary LIST     the parameters of the --fit, e.g. Nd1,dEd1,Na1\n"
      "  --statistics boltzmann\n"
      "                  Boltzmann statistics, whatever INPUT says\n"
      "  --statistics fermi-dirac\n"
      "                  Fermi-Dirac statistics, whatever INPUT says (without the option,\n"
      "                  INPUT's own statistics)\n"
      "  -h, --help      print this text\n"
      "  --version       print the version\n"
      "\n"
      "Exit status: 0 done; 1 INPUT unreadable, OUT not writable, or the system refused\n"
      "the calculation a thread or memory; with --fit also MEASURED unreadable or refused\n"
      "(the message gives its name and line) or the fit not converging (the message says\n"
      "why); 2 an input check or a number conversion failed (the message goes to standard\n"
      "error, nothing is written), or the command line was wrong (with --fit, a name in\n"
      "LIST that is unknown or beyond INPUT's tables).\n"
      "\n"
      "A Boltzmann run whose Fermi level comes too near a band edge for Boltzmann\n"
      "statistics names those temperatures (or densities) on standard error and still ends\n"
      "with status 0.\n";

namespace {

// Whether `argument` is the long option `name`, given as "name value" or "name=value".
bool isValuedOption(std::string_view argument, std::string_view name)
{
    return argument == name
        || (argument.starts_with(name) && argument.size() > name.size()
            && argument[name.size()] == '=');
}

// The value of a long option taken by isValuedOption(): after its '=', else the next argument
// (which `i` then moves past); nothing when there is none.
std::optional<std::string_view> optionValue(std::string_view argument, int argc, char **argv,
                                            int &i)
{
    const std::size_t equals = argument.find('=');
    if (equals != std::string_view::npos)
        return argument.substr(equals + 1);
    if (i + 1 < argc)
        return std::string_view(argv[++i]);
    return std::nullopt;
}

const char *const SweepForm = "LEVEL=FROM:TO:PER_DECADE, e.g. Nd1=1e14:1e20:10";

// The level and the three fields of a --sweep value, or why it is wrong. The numbers are left
// to the doping sweep's own checks.
std::variant<DopingSweepTexts, std::string> parseSweep(std::string_view value)
{
    const std::size_t equals = value.find('=');
    if (equals == std::string_view::npos)
        return "--sweep needs " + std::string(SweepForm);
    const std::string_view name = value.substr(0, equals);
    const std::optional<SweptLevel> level = parseSweptLevelName(name);
    if (!level)
        return unknownSweptLevelMessage(name);
    std::vector<std::string> fields;
    std::string_view rest = value.substr(equals + 1);
    for (;;) {
        const std::size_t colon = rest.find(':');
        fields.emplace_back(rest.substr(0, colon));
        if (colon == std::string_view::npos)
            break;
        rest.remove_prefix(colon + 1);
    }
    if (fields.size() != 3 || std::any_of(fields.begin(), fields.end(), [](const auto &field) {
            return field.empty();
        }))
        return "--sweep needs " + std::string(SweepForm) + ", not " + quotedInput(value);
    DopingSweepTexts texts;
    texts.kind = level->kind;
    texts.index = level->index;
    texts.from = fields[0];
    texts.to = fields[1];
    texts.perDecade = fields[2];
    return texts;
}

// The options, or why the command line is wrong.
} // namespace

std::variant<Options, std::string> parseCommandLine(int argc, char **argv)
{
    Options options;
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        const bool hasValue = i + 1 < argc;
        if (optionsEnded || argument.empty() || argument[0] != '-') {
            if (!options.input.empty())
                return "more than one INPUT: \"" + options.input + "\" and \"" + argv[i] + "\"";
            options.input = argument;
        } else if (argument == "--help" || argument == "-h") {
            options.help = true;
            return options;
        } else if (argument == "--version") {
            options.version = true;
            return options;
        } else if (argument == "--") {
            optionsEnded = true;
        } else if (argument == "-o") {
            if (!hasValue)
                return std::string("-o needs the name of the output file");
            if (options.output)
                return std::string("-o given twice");
            options.output = argv[++i];
        } else if (isValuedOption(argument, "--format")) {
            const std::optional<std::string_view> format = optionValue(argument, argc, argv, i);
            if (!format)
                return std::string("--format needs data or csv");
            options.formatGiven = true;
            if (format == "data")
                options.format = OutputFormat::DataFile;
            else if (format == "csv")
                options.format = OutputFormat::Csv;
            else
                return "unknown format " + quotedInput(*format) + " (data or csv)";
        } else if (isValuedOption(argument, "--statistics")) {
            const std::optional<std::string_view> statistics = optionValue(argument, argc, argv, i);
            if (!statistics)
                return std::string("--statistics needs boltzmann or fermi-dirac");
            options.statistics = parseStatisticsName(*statistics);
            if (!options.statistics)
                return "unknown statistics " + quotedInput(*statistics)
                    + " (boltzmann or fermi-dirac)";
        } else if (isValuedOption(argument, "--sweep")) {
            const std::optional<std::string_view> value = optionValue(argument, argc, argv, i);
            if (!value)
                return "--sweep needs " + std::string(SweepForm);
            if (options.sweep)
                return std::string("--sweep given twice");
            auto sweep = parseSweep(*value);
            if (const auto *reason = std::get_if<std::string>(&sweep))
                return *reason;
            options.sweep = std::get<DopingSweepTexts>(sweep);
        } else if (isValuedOption(argument, "--temperature")) {
            const std::optional<std::string_view> value = optionValue(argument, argc, argv, i);
            if (!value)
                return std::string("--temperature needs the temperature of the sweep, K");
            if (options.temperature)
                return std::string("--temperature given twice");
            options.temperature = *value;
        } else if (isValuedOption(argument, "--fit")) {
            const std::optional<std::string_view> value = optionValue(argument, argc, argv, i);
            if (!value || value->empty())
                return std::string("--fit needs the measurement file");
            if (options.fit)
                return std::string("--fit given twice");
            options.fit = *value;
        } else if (isValuedOption(argument, "--vary")) {
            const std::optional<std::string_view> value = optionValue(argument, argc, argv, i);
            if (!value)
                return std::string("--vary needs the parameters to fit, e.g. Nd1,dEd1,Na1");
            if (options.vary)
                return std::string("--vary given twice");
            options.vary = *value;
        } else {
            return "unknown option " + quotedInput(argument);
        }
    }
    // A fit writes its own table, always CSV; a sweep is another kind of run.
    if (options.fit && !options.vary)
        return std::string("--fit needs --vary");
    if (options.vary && !options.fit)
        return std::string("--vary names the parameters of a --fit, which is not given");
    if (options.fit && options.sweep)
        return std::string("--fit and --sweep are different runs: give one of them");
    if (options.fit && options.formatGiven)
        return std::string("--fit always writes CSV: --format is not taken with it");
    if (options.sweep && !options.temperature)
        return std::string("--sweep needs --temperature");
    if (options.temperature && !options.sweep)
        return std::string("--temperature is the temperature of a --sweep, which is not given");
    if (options.sweep)
        options.sweep->temperature = *options.temperature;
    if (options.input.empty())
        return std::string("no INPUT given");
    return options;
}

} // namespace quorvane::batch
