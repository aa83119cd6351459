// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A run of a data file's settings held whole, as the batch tool writes it: the reference the
// window's runs and saves are checked against.

#include "core/data_file_codec.h"
#include "core/input_checks.h"

#include <variant>

namespace quorvane::test {

// The content with every row of the data table below its header, the empty ones of a short run
// included.
std::variant<DataFileContent, InputCheckFailure>
runDataFileSettings(const DataFileSettings &settings, char decimalSeparator = '.');

} // namespace quorvane::test
