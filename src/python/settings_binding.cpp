// SPDX-License-Identifier: GPL-3.0-or-later
// quorvane.Settings: a run's inputs as the window's fields hold them, texts, made from keywords
// (numbers written as the program writes the values it fills in) or read from a data file.

#include "bindings.h"
#include "interruptible.h"

#include "core/data_file_run.h"
#include "core/material_presets.h"
#include "core/model_options.h"
#include "core/number_format.h"

#include <pybind11/stl.h>

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace quorvane::python {

namespace {

// The fields that hold one text, by keyword, with their units.
struct TextField
{
    // Serves three ways: the keyword accepted by `Settings()` and `with_()`, the name of the
    // read-only Python property, and the name printed by `representation`. Renaming one here
    // changes all three.
    const char *keyword;
    // A pointer to member, so the same table row can read or write the field in whichever settings
    // object is at hand.
    std::string DataFileSettings::*member;
    // Continues the phrase "The text of " in the property's docstring, so it starts in lower case
    // and has no full stop.
    const char *description;
};
// The order here is the order of the fields in the repr.
constexpr std::array<TextField, 10> TextFields = {{
    {"material", &DataFileSettings::material, "the material: Si, Ge, GaAs or a name of your own"},
    {"start", &DataFileSettings::startT, "the sweep's start temperature, K"},
    {"end", &DataFileSettings::endT, "the sweep's end temperature, K"},
    {"step", &DataFileSettings::stepT, "the sweep's temperature step, K"},
    {"eg0", &DataFileSettings::eg0, "the band gap at 0 K, eV"},
    {"alpha", &DataFileSettings::alphaE4, "Varshni's alpha, 1e-4 eV/K"},
    {"beta", &DataFileSettings::beta, "Varshni's beta, K"},
    {"mc", &DataFileSettings::mc, "the number of equivalent conduction-band minima"},
    {"mde", &DataFileSettings::mdeRatio, "the electron density-of-states mass over m0"},
    {"mdh", &DataFileSettings::mdhRatio, "the hole density-of-states mass over m0"},
}};
// The material constants, in the order a preset gives them.
constexpr std::array<std::string DataFileSettings::*, 6> ConstantFields
    = {&DataFileSettings::eg0, &DataFileSettings::alphaE4,  &DataFileSettings::beta,
       &DataFileSettings::mc,  &DataFileSettings::mdeRatio, &DataFileSettings::mdhRatio};

// Returns a pointer into the static table, or null for a keyword that holds no single text.
// `withKeywords` relies on that null to go on to donors, acceptors, statistics and models.
const TextField *textField(std::string_view keyword)
{
    for (const TextField &field : TextFields) {
        if (keyword == field.keyword)
            return &field;
    }
    return nullptr;
}

// Turns a Python sequence of triples into levels; an empty list gives an empty table. `kind` is
// the singular noun, "donor" or "acceptor", from which the error messages are built.
std::vector<ImpurityLevel> levelsFrom(const py::handle &value, const char *kind)
{
    const std::string shape
        = std::string("a ") + kind + " is (element, ionization energy in meV, density in cm^-3)";
    // A Python str is itself a sequence, so it is refused by name; otherwise "Sb" would be walked
    // letter by letter. Generators and sets are no sequences and are refused too.
    if (py::isinstance<py::str>(value) || !py::isinstance<py::sequence>(value))
        throw py::type_error(std::string(kind) + "s must be a list of levels; " + shape);
    std::vector<ImpurityLevel> levels;
    for (const py::handle &entry : py::reinterpret_borrow<py::sequence>(value)) {
        // The str test matters here as well: "abc" has length 3 and would pass for a triple. The
        // length is asked for last, since `py::len` raises an error of its own on an object
        // without one, such as the number 39.
        if (py::isinstance<py::str>(entry) || !py::isinstance<py::sequence>(entry)
            || py::len(entry) != 3)
            throw py::type_error(shape + ", not " + std::string(py::repr(entry)));
        const auto fields = py::reinterpret_borrow<py::sequence>(entry);
        // The element has to be a str already, while the energy and the density below go through
        // `inputText`, as the single-text fields do.
        if (!py::isinstance<py::str>(fields[0]))
            throw py::type_error(shape + ": the element is a text");
        // The label names the value at hand, for instance "donor energy" for the 39 in ("Sb", 39,
        // 1e16).
        levels.push_back({fields[0].cast<std::string>(),
                          inputText(fields[1], std::string(kind) + " energy"),
                          inputText(fields[2], std::string(kind) + " density")});
    }
    return levels;
}

Statistics statisticsFrom(const py::handle &value)
{
    // The type is tested before the cast because pybind11's cast of a non-text would throw its own
    // cast error. This way the value reaches the message below, which shows it by its repr.
    const std::string name = py::isinstance<py::str>(value) ? value.cast<std::string>() : "";
    if (const auto statistics = parseStatisticsName(name))
        return *statistics;
    throw InputError("unknown statistics " + std::string(py::repr(value)) + " ("
                     + std::string(statisticsName(Statistics::Boltzmann)) + " or "
                     + std::string(statisticsName(Statistics::FermiDirac)) + ")");
}

// Each option named by its key, its choice by its machine name, as `--model KEY=NAME` names
// them. A key that is no option is a missing name; a name that is no choice is bad input.
void chooseModels(ModelOptions &options, const py::handle &value)
{
    if (!py::isinstance<py::dict>(value))
        throw py::type_error("models must be a dict of option keys and choice names, e.g. "
                             "{\"statistics\": \"fermi-dirac\"}");
    // Choices are applied one at a time, so an error at the second entry leaves the first one
    // applied. `withKeywords` passes in its own copy, which is dropped when the exception leaves
    // it.
    for (const auto &[key, name] : py::reinterpret_borrow<py::dict>(value)) {
        // Converted as Python's `str()` does, so a key that is not a text is looked up by its
        // printed form: the key 1 as "1".
        const std::string keyText = py::str(key);
        const ModelOptionDescriptor *option = findModelOption(keyText);
        if (!option)
            throw py::key_error(unknownModelOptionMessage(keyText));
        const std::string nameText = py::str(name);
        const std::optional<std::size_t> choice = findMachineName(*option, nameText);
        if (!choice)
            throw InputError(unknownModelChoiceMessage(*option, nameText));
        option->choose(options, *choice);
    }
}

// Every option's key and the machine name of its choice.
py::dict modelNames(const ModelOptions &options)
{
    py::dict names;
    for (const ModelOptionDescriptor &option : modelOptionTable())
        names[py::str(option.key)] = std::string(chosenModel(option, options).machineName);
    return names;
}

// `base` with the keywords' fields. A material that names a preset fills the constants not
// given with the preset's, as choosing it in the window does.
DataFileSettings withKeywords(DataFileSettings settings, const py::kwargs &keywords)
{
    // Keywords are applied in the order of the call. Where `statistics` and a "statistics" key
    // inside `models` are both given, the later one is therefore applied last.
    for (const auto &[key, value] : keywords) {
        const std::string keyword = key.cast<std::string>();
        if (const TextField *field = textField(keyword))
            settings.*field->member = inputText(value, keyword);
        else if (keyword == "donors")
            settings.donors = levelsFrom(value, "donor");
        else if (keyword == "acceptors")
            settings.acceptors = levelsFrom(value, "acceptor");
        else if (keyword == "statistics")
            settings.models.statistics = statisticsFrom(value);
        else if (keyword == "models")
            chooseModels(settings.models, value);
        else
            throw py::type_error("Settings has no field \"" + keyword + "\"");
    }
    // Without this, `with_(start=20)` on silicon settings with a band gap of one's own would put
    // the preset's gap back.
    if (!keywords.contains("material"))
        return settings;
    // For a name that is no preset the constants stay as the base settings or the keywords left
    // them.
    if (const MaterialPreset *preset = findMaterialPreset(settings.material)) {
        // Paired with `ConstantFields` by index, so the two lists must keep the same order and
        // length.
        const double constants[] = {preset->eg0, preset->alphaE4,  preset->beta,
                                    preset->mc,  preset->mdeRatio, preset->mdhRatio};
        for (std::size_t i = 0; i < ConstantFields.size(); ++i) {
            // Finds the keyword that belongs to the constant by comparing member pointers. The
            // pointer is dereferenced below without a test, which holds because the six
            // `ConstantFields` members all appear in `TextFields`; a constant added to one must be
            // added to the other.
            const TextField *field = nullptr;
            for (const TextField &candidate : TextFields) {
                if (candidate.member == ConstantFields[i])
                    field = &candidate;
            }
            // With material="Ge" and eg0=0.7, the gap keeps the caller's text and the other five
            // constants come from the preset. In `with_()` just the keywords of this call count as
            // given, so constants set in an earlier call are overwritten.
            if (!keywords.contains(field->keyword))
                settings.*ConstantFields[i] = formatSettingValue(constants[i]);
        }
    }
    return settings;
}

// The tuples have the shape `levelsFrom` accepts, so a table read from one Settings can be passed
// as the donors or acceptors of another.
py::list levelTuples(const std::vector<ImpurityLevel> &levels)
{
    // Built anew at each call: appending to the list in Python does not change the settings.
    py::list tuples;
    for (const ImpurityLevel &level : levels)
        tuples.append(py::make_tuple(level.element, level.energy, level.density));
    return tuples;
}

// Writes the settings as a constructor call. Texts go through Python's repr, which quotes and
// escapes them, so a quote mark in a material's name does not break the expression.
std::string representation(const DataFileSettings &settings)
{
    std::string text = "quorvane.Settings(";
    for (const TextField &field : TextFields)
        text += std::string(field.keyword) + "="
            + std::string(py::repr(py::str(settings.*field.member))) + ", ";
    text += "donors=" + std::string(py::repr(levelTuples(settings.donors)));
    text += ", acceptors=" + std::string(py::repr(levelTuples(settings.acceptors)));
    text += ", statistics='" + std::string(statisticsName(settings.models.statistics)) + "'";
    // The other options, where a choice other than the designed model's is made.
    py::dict models;
    for (const ModelOptionDescriptor &option : modelOptionTable()) {
        // Statistics is left out because it has been printed as its own keyword above; choice 0 is
        // the designed model's.
        if (option.key != "statistics" && option.chosen(settings.models) != 0)
            models[py::str(option.key)]
                = std::string(chosenModel(option, settings.models).machineName);
    }
    if (!models.empty())
        text += ", models=" + std::string(py::repr(models));
    return text + ")";
}

// The keywords are listed by hand here, not taken from `TextFields`, so a new field needs a line
// in both places.
const char *const SettingsDoc = R"(A run's inputs, as the window's fields hold them: texts.

Settings(material="Si", start=10, end=1000, step=10,
         donors=[("Sb", 39, 1e16)], acceptors=[("B", 45, 1e10)],
         statistics="boltzmann")

Keywords (each a number or a text; numbers are written as the program writes the values it
fills in itself, 15 significant digits: 1e16 -> "1E16"):
  material    Si, Ge, GaAs or a name of your own; a preset's name fills the six constants
              that are not given, as choosing it in the window does
  start, end, step
              the temperature sweep, K
  eg0         band gap at 0 K, eV
  alpha       Varshni's alpha, 1e-4 eV/K
  beta        Varshni's beta, K
  mc          equivalent conduction-band minima
  mde, mdh    electron and hole density-of-states masses over m0
  donors, acceptors
              lists of (element, ionization energy in meV, density in cm^-3); a donor's
              energy is Ec - Ed, an acceptor's Ea - Ev
  statistics  "boltzmann" (the default, the designed model) or "fermi-dirac"
  models      a dict of model options and their choices, as quorvane-batch's
              --model KEY=NAME names them: statistics, and the published models of
              silicon dos, gap, ionization and bgn (quorvane-batch --list-models lists
              every key and name with its reference), e.g. {"dos": "couderc2014",
              "gap": "passler2002"}; options not given keep their choice. An unknown key
              raises KeyError, an unknown choice InputError

Nothing is checked here: a run checks the fields as the window's Run does and raises
InputError with its message. A keyword that is no field raises TypeError. Settings are
values: with_() gives a changed copy. Numbers in texts take a decimal point.)";

} // namespace

// Properties are registered without setters, so from Python a changed Settings comes from
// `with_()`, not from assignment.
void bindSettings(py::module_ &module)
{
    py::class_<DataFileSettings> settings(module, "Settings", SettingsDoc);
    // The factory takes keywords alone, so positional arguments are refused by pybind11. It starts
    // from a default `DataFileSettings`, whose values stand for whatever is not given.
    settings.def(py::init([](const py::kwargs &keywords) {
                     return withKeywords(DataFileSettings(), keywords);
                 }),
                 "Settings(**fields): see the class's help for the keywords.");
    for (const TextField &field : TextFields) {
        // Copied out so that the getter captures the member pointer by value and keeps no
        // reference to the loop variable.
        const auto member = field.member;
        // The docstring is a temporary that ends with this statement; pybind11 makes its own copy
        // during the call.
        settings.def_property_readonly(
            field.keyword, [member](const DataFileSettings &self) { return self.*member; },
            (std::string("The text of ") + field.description + ".").c_str());
    }
    settings.def_property_readonly(
        "donors", [](const DataFileSettings &self) { return levelTuples(self.donors); },
        "The donor table: (element, ionization energy Ec - Ed in meV, density in cm^-3) texts.");
    settings.def_property_readonly(
        "acceptors", [](const DataFileSettings &self) { return levelTuples(self.acceptors); },
        "The acceptor table: (element, ionization energy Ea - Ev in meV, density in cm^-3) "
        "texts.");
    settings.def_property_readonly(
        "statistics",
        [](const DataFileSettings &self) {
            return std::string(statisticsName(self.models.statistics));
        },
        "\"boltzmann\" or \"fermi-dirac\".");
    // Unlike the repr, this includes statistics and the options left at the designed model's
    // choice.
    settings.def_property_readonly(
        "models", [](const DataFileSettings &self) { return modelNames(self.models); },
        "Every model option's key and the name of its choice, as --model KEY=NAME gives them "
        "(the designed model's choice by default).");
    // `withKeywords` takes its settings by value, so `self` is left as it was. The underscore is
    // there because `with` is a reserved word in Python.
    settings.def(
        "with_",
        [](const DataFileSettings &self, const py::kwargs &keywords) {
            return withKeywords(self, keywords);
        },
        "A copy with the fields given as keywords changed (the keywords of Settings). A new "
        "material that names a preset fills the constants not given, as in Settings().");
    settings.def(
        "write",
        [](const DataFileSettings &self, const py::object &file) {
            const std::string path = filePath(file);
            // Prepared before the interruptible part begins, so settings that fail here raise
            // before any file is written.
            const DataFileRun run = checked([&] { return DataFileRun::prepare(self); });
            // An empty result means the file was saved. The stop flag is handed on to
            // `saveRunDataFile`, through which an interrupt can end the work early.
            const auto failure
                = runInterruptibly<std::optional<SaveFailure>>([&](const std::atomic<bool> &stop) {
                      // A thrown `DataFileError` is turned into a returned failure, so both kinds
                      // of failure leave by the same path and become one `InputError` below. Just
                      // the message is read there, so the first member stays empty.
                      try {
                          return saveRunDataFile(run, path, stop);
                      } catch (const DataFileError &error) {
                          return std::optional<SaveFailure>(SaveFailure {{}, error.what()});
                      }
                  });
            if (failure)
                throw InputError(failure->message);
        },
        py::arg("path"),
        "Runs the sweep and saves the data file that the window's Save As > Data writes right "
        "after that run (Shift-JIS, CR LF): the settings, the conduction type and every row. "
        "The file is replaced whole or not at all. Raises InputError for a failed check or a "
        "file that cannot be saved, KeyboardInterrupt (the old file kept) on Ctrl+C.");
    settings.def("__eq__",
                 [](const DataFileSettings &a, const DataFileSettings &b) { return a == b; });
    settings.def("__repr__", &representation);
    // Equality is by value, while the hash inherited from `object` goes by identity, so equal
    // settings could land apart in a set. None makes Settings unhashable, as Python does for a
    // class that defines `__eq__` alone.
    settings.attr("__hash__") = py::none();

    module.def(
        "read_settings",
        [](const py::object &file) {
            // Must come before the release below, since it works on a Python object and needs the
            // interpreter lock.
            const std::string path = filePath(file);
            // Lets other Python threads run during the read. Nothing in this scope may touch a
            // Python object; the lock is taken back when the scope ends, by return or by
            // exception, before pybind11 converts the result or the error.
            py::gil_scoped_release release;
            try {
                return readDataFile(path);
            } catch (const DataFileError &error) {
                throw InputError(error.what());
            }
        },
        py::arg("path"),
        "The settings of the data file at `path`, as the window's Open reads them (the result "
        "rows are not read: a run computes them again). Raises InputError with the program's "
        "message for a file that cannot be read or is no data file.");
}

} // namespace quorvane::python
