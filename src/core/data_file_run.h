#pragma once

// A whole run without the window: the settings of a data file in, the data file that
// Save As > Data would write right after that run out.

#include "core/input_checks.h"
#include "core/data_file_codec.h"

#include <variant>

namespace quorvane {

// The data table starts with this many rows (the header included) and grows only beyond it.
inline constexpr int InitialResultTableRows = 20;

RunInputTexts runInputTexts(const DataFileSettings &settings);

// The checks, the sweep and the composed file content. A failed check is returned; a text
// that is not a number throws ConversionError.
std::variant<DataFileContent, InputCheckFailure>
runDataFileSettings(const DataFileSettings &settings, char decimalSeparator = '.');

} // namespace quorvane
