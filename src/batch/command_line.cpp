// SPDX-License-Identifier: GPL-3.0-or-later
#include "batch/command_line.h"

#include "core/model_validity.h"
#include "core/shown_input.h"

#include <algorithm>

#include <string_view>

namespace quorvane::batch {

namespace {

// The model flags of the usage lines: "[--statistics boltzmann|fermi-dirac] [--model KEY=NAME]...".
std::string modelFlagsSynopsis()
{
    std::string synopsis;
    for (const ModelOptionDescriptor &option : modelOptionTable()) {
        // An option without a flag of its own gets no bracket here; it is still reachable through
        // the --model form that ends the synopsis.
        if (option.batchFlag.empty())
            continue;
        synopsis.append("[").append(option.batchFlag).append(" ");
        for (const ModelChoice &choice : option.choices)
            synopsis.append(choice.machineName).append("|");
        // The loop leaves a '|' after the last name, and overwriting it closes the bracket:
        // "[--statistics boltzmann|fermi-dirac|" becomes "[--statistics boltzmann|fermi-dirac]".
        synopsis.back() = ']';
        synopsis += ' ';
    }
    return synopsis + "[--model KEY=NAME]...";
}

// The help's lines on the model flags: --model with every key and its names, and each
// option's flag of its own.
std::string modelFlagsHelp()
{
    std::string help
        = "  --model KEY=NAME\n"
          "                  the choice NAME for the model option KEY, whatever INPUT\n"
          "                  says (without it, INPUT's own choice); repeatable. Each\n"
          "                  KEY and its NAMEs, the designed model's first:\n";
    for (const ModelOptionDescriptor &option : modelOptionTable()) {
        help.append("                    ").append(option.key).append(": ");
        for (const ModelChoice &choice : option.choices)
            help.append(choice.machineName).append(", ");
        // Drops the ", " that the loop put after the last name, so "boltzmann, fermi-dirac, " ends
        // at "fermi-dirac".
        help.resize(help.size() - 2);
        help += '\n';
    }
    // A second pass over the same table, because the flags are help entries of their own and must
    // follow the complete list of KEYs that belongs to --model.
    for (const ModelOptionDescriptor &option : modelOptionTable()) {
        if (option.batchFlag.empty())
            continue;
        help.append("  ").append(option.batchFlag).append(" NAME\n");
        help.append("                  the same as --model ").append(option.key).append("=NAME\n");
    }
    return help;
}

} // namespace

// Each option gives a heading line, and each of its choices a name line followed by up to three
// indented lines: the reference, the materials with the range, and the scope. A line whose parts
// are all empty is left out, so the text grows with the table and needs no edit when a model is
// added.
std::string modelList()
{
    // The width covers the two leading blanks as well as the name, so the display names and the
    // indented lines below them start at the same column, after 19 characters.
    constexpr std::size_t NameColumn = 19;
    const std::string indent(NameColumn, ' ');
    std::string list;
    for (const ModelOptionDescriptor &option : modelOptionTable()) {
        list.append(option.key).append(": ").append(option.noun).append(", in a data file \"");
        list.append(option.fileKey).append(": NAME\"\n");
        for (const ModelChoice &choice : option.choices) {
            std::string name = "  " + std::string(choice.machineName);
            // Pads short names to the column but keeps at least one blank after long ones. "
            // boltzmann" has 11 characters and is filled to 19; a name of 17 characters makes 19
            // with its two blanks and is given 20, so it never runs into the display name.
            name.resize(std::max(NameColumn, name.size() + 1), ' ');
            list.append(name).append(choice.displayName);
            if (choice.fileName != choice.displayName)
                list.append(" (in a data file ").append(choice.fileName).append(")");
            // Compares addresses, not contents, so the loop variable must stay a reference into
            // option.choices; with a copy no choice would be marked. The first place in the table
            // is what makes a choice the default in this text.
            if (&choice == &option.choices.front())
                list += ", the designed model and the default";
            list += '\n';
            if (!choice.reference.empty())
                list.append(indent).append(choice.reference).append("\n");
            // Collects the materials and the published range on one line, in the form "A, B only;
            // published range ...". Either part may be missing, and the separators depend on what
            // is already there, so no stray comma or semicolon is left.
            std::string where;
            for (std::string_view material : choice.materials)
                where.append(where.empty() ? "" : ", ").append(material);
            if (!where.empty())
                where += " only";
            if (choice.validity) {
                where.append(where.empty() ? "" : "; ")
                    .append("published range ")
                    .append(validityRangeText(*choice.validity));
            }
            if (!where.empty())
                list.append(indent).append(where).append("\n");
            if (!choice.scope.empty())
                list.append(indent).append(choice.scope).append("\n");
        }
    }
    return list;
}

// The model flags come from the option table, but everything else is fixed text: an option added
// to or changed in the parser below has to be changed here by hand too. Adjacent literals are
// joined before any + is applied, so each + stands only next to a generated string.
std::string usage()
{
    // Built once and inserted in the three usage forms that read INPUT and accept model flags.
    const std::string models = modelFlagsSynopsis();
    return "Usage: quorvane-batch [-o OUT] [--format data|csv]\n"
           "                      "
        + models
        + " INPUT\n"
          "       quorvane-batch --sweep LEVEL=FROM:TO:PER_DECADE --temperature T [-o OUT]\n"
          "                      [--format data|csv]\n"
          "                      "
        + models
        + " INPUT\n"
          "       quorvane-batch --fit MEASURED --vary LIST [--columns ROLES]\n"
          "                      [--fit-range TMIN:TMAX] [-o OUT]\n"
          "                      "
        + models
        + " INPUT\n"
          "       quorvane-batch --read-measurement MEASURED [--columns ROLES] [-o OUT]\n"
          "       quorvane-batch --list-models | --help | --version\n"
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
          "lines skipped, numbers with a decimal point. With --model ionization=altermatt2006\n"
          "a P, As or B level's fitted energy is its E0. For example:\n"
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
          "  --columns ROLES the columns of MEASURED, counted from 1, instead of what its header\n"
          "                  names: ROLE=COLUMN,... with the roles T, n, p, sigma_n and sigma_p,\n"
          "                  e.g. T=1,n=6 (T and n or p needed; each role and each column once;\n"
          "                  the other columns are read past). In a Hall system's export the\n"
          "                  columns of its first Hall table, later tables read by their names.\n"
          "                  Without it, a MEASURED whose columns cannot be told apart (a name\n"
          "                  not known, no header) is refused with the roles missing\n"
          "  --fit-range TMIN:TMAX\n"
          "                  fit only the points measured from TMIN to TMAX (K, both included;\n"
          "                  an empty side leaves its end open: 25: fits from 25 K up); without\n"
          "                  it, every point. The range needs one point more than LIST has\n"
          "                  parameters; the line on standard error gives it with the points used\n"
        + modelFlagsHelp()
        + "  --read-measurement MEASURED\n"
          "                  print the measurement MEASURED as it was read, as CSV (CR LF): the\n"
          "                  line T[K],n[cm^-3],p[cm^-3],sigma_n[cm^-3],sigma_p[cm^-3], then a\n"
          "                  line per row, empty fields where a column is absent; standard error\n"
          "                  tells what was measured and the rows left out. MEASURED may also be\n"
          "                  a Hall system's text export or a spreadsheet's table (tabs,\n"
          "                  semicolons, decimal commas, UTF-16, units such as m^-3); no INPUT\n"
          "  --list-models   print every model option's KEY and NAMEs, each published model with\n"
          "                  its reference, its material and its published temperature range\n"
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
          "with status 0; so does a run with a published model at temperatures outside its\n"
          "published range (--list-models gives the ranges).\n";
}

namespace {

// Whether `argument` is the long option `name`, given as "name value" or "name=value".
bool isValuedOption(std::string_view argument, std::string_view name)
{
    // The character after the name must be '=', since a prefix alone is not enough:
    // "--fit-range=25:" starts with "--fit", but has '-' at that place and so is not taken for
    // --fit.
    return argument == name
        || (argument.starts_with(name) && argument.size() > name.size()
            && argument[name.size()] == '=');
}

// The value of a long option taken by isValuedOption(): after its '=', else the next argument
// (which `i` then moves past); nothing when there is none.
std::optional<std::string_view> optionValue(std::string_view argument, int argc, char **argv,
                                            int &i)
{
    // Only the first '=' separates, so a value may hold more of them: "--sweep=Nd1=1e14:1e20:10"
    // gives "Nd1=1e14:1e20:10". "--fit=" gives an empty value, which is not the same as none and
    // is left to the option's own function to judge.
    const std::size_t equals = argument.find('=');
    if (equals != std::string_view::npos)
        return argument.substr(equals + 1);
    // The next argument is taken whatever it begins with, even a '-'. Advancing the caller's index
    // keeps the main loop from reading the value again as an argument of its own.
    if (i + 1 < argc)
        return std::string_view(argv[++i]);
    return std::nullopt;
}

// Shared by the refusals of a missing value, a missing '=' and a wrong number of fields, so all of
// them show the same form.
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
    if (!level) {
        return "unknown level " + quotedInput(name)
            + " (Nd1, Nd2, ... or Na1, Na2, ..., counted from 1 in table order)";
    }
    std::vector<std::string> fields;
    // Splits at every colon and keeps empty fields, so that the check below sees them:
    // "1e14:1e20:10" gives three fields, "1e14::10" gives three with an empty one in the middle,
    // and "1e14" gives one.
    std::string_view rest = value.substr(equals + 1);
    for (;;) {
        const std::size_t colon = rest.find(':');
        // On the last round colon is npos, and substr then takes all that remains, so the last
        // field is stored before the loop ends.
        fields.emplace_back(rest.substr(0, colon));
        if (colon == std::string_view::npos)
            break;
        rest.remove_prefix(colon + 1);
    }
    // Exactly three fields, none empty, are needed before they are picked by index below. Whether
    // they are numbers is not looked at here.
    if (fields.size() != 3 || std::any_of(fields.begin(), fields.end(), [](const auto &field) {
            return field.empty();
        }))
        return "--sweep needs " + std::string(SweepForm) + ", not " + quotedInput(value);
    // The temperature is not filled in here: --temperature may come later on the command line, so
    // checkCombination() adds it once everything is read.
    DopingSweepTexts texts;
    texts.kind = level->kind;
    texts.index = level->index;
    texts.from = fields[0];
    texts.to = fields[1];
    texts.perDecade = fields[2];
    return texts;
}

using Failure = std::optional<std::string>;

// Like the other take functions, returns nothing on success and the message otherwise. It may be
// repeated, the last format standing, whereas most of its neighbours refuse a second use.
Failure takeFormat(std::optional<std::string_view> format, Options &options)
{
    if (!format)
        return "--format needs data or csv";
    // The format alone cannot tell an explicit "--format data" from the default.
    // checkCombination() needs the difference to refuse any --format beside --fit or
    // --read-measurement.
    options.formatGiven = true;
    if (format == "data")
        options.format = OutputFormat::DataFile;
    else if (format == "csv")
        options.format = OutputFormat::Csv;
    else
        return "unknown format " + quotedInput(*format) + " (data or csv)";
    return std::nullopt;
}

Failure takeSweep(std::optional<std::string_view> value, Options &options)
{
    if (!value)
        return "--sweep needs " + std::string(SweepForm);
    // Tested before the value is parsed, so a second --sweep is reported as a repeat even when its
    // value is malformed too.
    if (options.sweep)
        return "--sweep given twice";
    auto sweep = parseSweep(*value);
    if (const auto *reason = std::get_if<std::string>(&sweep))
        return *reason;
    options.sweep = std::get<DopingSweepTexts>(sweep);
    return std::nullopt;
}

// Kept as text, because it is read as a number together with the sweep's other fields, after
// INPUT. An empty value still counts as given here.
Failure takeTemperature(std::optional<std::string_view> value, Options &options)
{
    if (!value)
        return "--temperature needs the temperature of the sweep, K";
    if (options.temperature)
        return "--temperature given twice";
    options.temperature = *value;
    return std::nullopt;
}

// An empty name, as "--fit=" gives, is refused like a missing one, before anything tries to open
// it.
Failure takeFit(std::optional<std::string_view> value, Options &options)
{
    if (!value || value->empty())
        return "--fit needs the measurement file";
    if (options.fit)
        return "--fit given twice";
    options.fit = *value;
    return std::nullopt;
}

// The list is stored unparsed: which names are valid depends on how many donors and acceptors
// INPUT has, so runFit() checks it after INPUT is read.
Failure takeVary(std::optional<std::string_view> value, Options &options)
{
    if (!value)
        return "--vary needs the parameters to fit, e.g. Nd1,dEd1,Na1";
    if (options.vary)
        return "--vary given twice";
    options.vary = *value;
    return std::nullopt;
}

// The text is split at its colon only when the fit starts, where the locale's decimal separator is
// applied to both sides.
Failure takeFitRange(std::optional<std::string_view> value, Options &options)
{
    if (!value)
        return "--fit-range needs TMIN:TMAX, the temperatures (K) of the points to fit";
    if (options.fitRange)
        return "--fit-range given twice";
    options.fitRange = *value;
    return std::nullopt;
}

// Unlike --vary, this value is parsed at once, because its form depends on no file. Whether the
// chosen columns exist in the measurement shows only when that file is read.
Failure takeColumns(std::optional<std::string_view> value, Options &options)
{
    if (!value)
        return "--columns needs the measurement's columns, e.g. T=1,n=6";
    if (options.columns)
        return "--columns given twice";
    auto choice = parseColumnChoice(*value);
    if (auto *reason = std::get_if<std::string>(&choice))
        return "--columns: " + *reason;
    options.columns = std::get<ColumnChoice>(choice);
    return std::nullopt;
}

// Giving this selects a run of its own: checkCombination() then refuses an INPUT instead of
// requiring one.
Failure takeReadMeasurement(std::optional<std::string_view> value, Options &options)
{
    if (!value || value->empty())
        return "--read-measurement needs the measurement file";
    if (options.readMeasurement)
        return "--read-measurement given twice";
    options.readMeasurement = *value;
    return std::nullopt;
}

// A choice of `option` by its machine name; a later one of the same option wins.
Failure takeModelChoice(const ModelOptionDescriptor &option, std::string_view name,
                        Options &options)
{
    const std::optional<std::size_t> choice = findMachineName(option, name);
    if (!choice)
        return unknownModelChoiceMessage(option, name);
    // Keeps a pointer to the descriptor, so `option` must be an entry that outlives the Options,
    // not a local copy. The choices are applied in this order after INPUT is read, which is how
    // the later one wins: "--model statistics=boltzmann --model statistics=fermi-dirac" ends with
    // fermi-dirac.
    options.models.push_back({&option, *choice});
    return std::nullopt;
}

Failure takeModel(std::optional<std::string_view> value, Options &options)
{
    const std::string form = "KEY=NAME, e.g. statistics=fermi-dirac";
    // A missing value is treated as one without '=', so a single test covers both. Past it the
    // value is known to exist, and only the message has to ask which case it was.
    const std::size_t equals = value ? value->find('=') : std::string_view::npos;
    if (equals == std::string_view::npos)
        return "--model needs " + form + (value ? ", not " + quotedInput(*value) : "");
    const std::string_view key = value->substr(0, equals);
    const ModelOptionDescriptor *option = findModelOption(key);
    if (!option)
        return unknownModelOptionMessage(key);
    return takeModelChoice(*option, value->substr(equals + 1), options);
}

// The options that take a value, as "name value" or "name=value".
struct ValuedOption
{
    std::string_view name;
    // Receives nothing when the value is missing, so that each option can word its own message
    // about what it needs.
    Failure (*take)(std::optional<std::string_view> value, Options &options);
};

// An entry here is enough for an option to be recognised in both spellings. The order is free,
// since names are matched whole; the help text and the rules on combinations are kept separately.
constexpr ValuedOption valuedOptions[] = {
    {"--format", takeFormat},   {"--sweep", takeSweep}, {"--temperature", takeTemperature},
    {"--fit", takeFit},         {"--vary", takeVary},   {"--fit-range", takeFitRange},
    {"--columns", takeColumns}, {"--model", takeModel}, {"--read-measurement", takeReadMeasurement},
};

// Takes argument `i` when it is an option with a value (moving `i` past a value given apart)
// and says whether it was one; `failure` says why it is wrong.
bool takeValuedOption(int argc, char **argv, int &i, Options &options, Failure &failure)
{
    const std::string_view argument = argv[i];
    for (const ValuedOption &valued : valuedOptions) {
        if (isValuedOption(argument, valued.name)) {
            // The value is fetched first, so `i` has already moved past it when the option's
            // function refuses it. That does no harm, as the first failure ends the reading.
            failure = valued.take(optionValue(argument, argc, argv, i), options);
            return true;
        }
    }
    // The model options' own flags come from the table, so a new flag there needs no entry above.
    // They lead to the same function as --model and therefore mix with it in the order given.
    for (const ModelOptionDescriptor &option : modelOptionTable()) {
        if (!option.batchFlag.empty() && isValuedOption(argument, option.batchFlag)) {
            const std::optional<std::string_view> name = optionValue(argument, argc, argv, i);
            failure = name ? takeModelChoice(option, *name, options)
                           : std::string(option.batchFlag) + " needs " + machineNameList(option);
            return true;
        }
    }
    // False means only that no option has this name, and takeOption() turns it into "unknown
    // option". A known option with a bad value returns true with `failure` set.
    return false;
}

// Takes INPUT, the one argument that is no option.
Failure takeInput(std::string_view argument, Options &options)
{
    // An empty string stands for "no INPUT yet". An empty argument therefore leaves INPUT ungiven,
    // and the run is refused later with "no INPUT given".
    if (!options.input.empty())
        return "more than one INPUT: \"" + options.input + "\" and \"" + std::string(argument)
            + "\"";
    options.input = argument;
    return std::nullopt;
}

// -o takes its file name as the next argument only.
Failure takeOutput(int argc, char **argv, int &i, Options &options)
{
    // There is no joined form: "-oOUT" and "-o=OUT" do not equal "-o" and go on to the options
    // with values.
    if (i + 1 >= argc)
        return "-o needs the name of the output file";
    if (options.output)
        return "-o given twice";
    options.output = argv[++i];
    return std::nullopt;
}

// Takes argument `i`, an option (moving `i` past a value given apart); "--" sets `optionsEnded`,
// after which every argument is INPUT.
Failure takeOption(int argc, char **argv, int &i, Options &options, bool &optionsEnded)
{
    const std::string_view argument = argv[i];
    if (argument == "--help" || argument == "-h") {
        options.help = true;
    } else if (argument == "--version") {
        options.version = true;
    } else if (argument == "--list-models") {
        options.listModels = true;
    } else if (argument == "--") {
        // Lets INPUT begin with a dash: after "--", the argument "-si.txt" is taken as the file
        // name instead of as an option.
        optionsEnded = true;
    } else if (argument == "-o") {
        return takeOutput(argc, argv, i, options);
    } else {
        Failure failure;
        if (!takeValuedOption(argc, argv, i, options, failure))
            return "unknown option " + quotedInput(argument);
        // Holds nothing when the option was taken without complaint, so the same return serves
        // success and refusal.
        return failure;
    }
    return std::nullopt;
}

// The options that belong together, once every argument is read.
Failure checkCombination(Options &options)
{
    // A fit writes its own table, always CSV; a sweep is another kind of run.
    if (options.fit && !options.vary)
        return "--fit needs --vary";
    if (options.vary && !options.fit)
        return "--vary names the parameters of a --fit, which is not given";
    if (options.fitRange && !options.fit)
        return "--fit-range is the range of a --fit, which is not given";
    // The one option that serves two kinds of run, so it is refused only when both are absent.
    if (options.columns && !options.fit && !options.readMeasurement)
        return "--columns chooses the columns of the measurement of a --fit or a "
               "--read-measurement, neither of which is given";
    if (options.fit && options.sweep)
        return "--fit and --sweep are different runs: give one of them";
    if (options.fit && options.formatGiven)
        return "--fit always writes CSV: --format is not taken with it";
    if (options.sweep && !options.temperature)
        return "--sweep needs --temperature";
    // Together with the check before it, this makes --sweep and --temperature come both or not at
    // all.
    if (options.temperature && !options.sweep)
        return "--temperature is the temperature of a --sweep, which is not given";
    // Completes the sweep's fields, which is why the options are not const here. The checks above
    // guarantee that the temperature is present.
    if (options.sweep)
        options.sweep->temperature = *options.temperature;
    // Stands before the check for INPUT and returns on its own, because this run must have none.
    // Of the options that shape a run, -o and --columns remain allowed with it.
    if (options.readMeasurement) {
        if (options.fit || options.vary || options.fitRange || options.sweep || options.temperature
            || options.formatGiven || !options.models.empty())
            return "--read-measurement prints a measurement: it is not taken with another run's "
                   "options";
        if (!options.input.empty())
            return "--read-measurement reads no INPUT";
        return std::nullopt;
    }
    if (options.input.empty())
        return "no INPUT given";
    return std::nullopt;
}

} // namespace

// Reads the arguments from left to right and stops at the first that is wrong. Rules between
// options are checked only after the loop, so the options may come in any order. Numbers,
// parameter names and files are left to the run itself.
std::variant<Options, std::string> parseCommandLine(int argc, char **argv)
{
    Options options;
    bool optionsEnded = false;
    // Looks at the options by reference, so the loop sees a change made by the argument just read.
    // "--fit a.csv --help" gives the help although --vary is missing, but an unknown option before
    // --help is still refused.
    const auto answered = [&options] {
        return options.help || options.version || options.listModels;
    };
    // Starts at 1 because argv[0] is the program's name. The body may advance `i` as well, when an
    // option takes its value from the next argument.
    for (int i = 1; i < argc && !answered(); ++i) {
        const std::string_view argument = argv[i];
        // The test for an empty argument must come before the look at its first character. A lone
        // "-" counts as an option, not as standard input, and is refused as unknown.
        const bool isInput = optionsEnded || argument.empty() || argument[0] != '-';
        // The condition asks whether a message is present, so a Failure that holds one is true and
        // means refusal.
        if (Failure failure = isInput ? takeInput(argument, options)
                                      : takeOption(argc, argv, i, options, optionsEnded))
            return *failure;
    }
    // --help, --version and --list-models end the reading: what follows them is not looked at.
    if (answered())
        return options;
    // Must run before the options are returned, not only for its refusals: it also puts the
    // temperature into the sweep.
    if (Failure failure = checkCombination(options))
        return *failure;
    return options;
}

} // namespace quorvane::batch
