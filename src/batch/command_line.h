// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// quorvane-batch's command line: its options and their checks, before INPUT is read.

#include "core/doping_sweep.h"
#include "core/measurement.h"
#include "core/model_options.h"

#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace quorvane::batch {

enum ExitStatus { Done = 0, UnreadableInputOrOutput = 1, CheckFailed = 2, WrongCommandLine = 2 };

// The text --help prints and a wrong command line ends with.
std::string usage();
// The text --list-models prints: every option's key, its choices' names, references and ranges.
std::string modelList();

enum class OutputFormat { DataFile, Csv };

struct Options
{
    bool help = false;
    bool version = false;
    bool listModels = false;
    std::string input;
    std::optional<std::string> output; // standard output when not given
    OutputFormat format = OutputFormat::DataFile;
    // Choices of model options, in the order given, each overriding the input file's.
    struct ModelChoiceGiven
    {
        const ModelOptionDescriptor *option;
        std::size_t choice;
    };
    std::vector<ModelChoiceGiven> models;
    // A doping sweep: the level and its fields as given (the numbers are read once INPUT is).
    std::optional<DopingSweepTexts> sweep;
    std::optional<std::string> temperature;
    // A fit: the measurement file and the list of parameters, read once INPUT is.
    std::optional<std::string> fit;
    std::optional<std::string> vary;
    std::optional<std::string> fitRange; // TMIN:TMAX as given
    // Printing a measurement as it was read: its file; no INPUT then.
    std::optional<std::string> readMeasurement;
    // The measurement's columns as chosen, for --fit or --read-measurement; else its guess.
    std::optional<ColumnChoice> columns;
    bool formatGiven = false;
};

// The options, or why the command line is wrong.
std::variant<Options, std::string> parseCommandLine(int argc, char **argv);

} // namespace quorvane::batch
