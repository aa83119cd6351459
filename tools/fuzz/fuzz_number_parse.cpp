// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target: arbitrary text into the number parser and back out through the formats.
// A parsed value must be finite, and the edit-box text of a value must parse to that value.
#include "core/number_format.h"
#include "core/number_parse.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char *>(data), size);
    for (const char separator : {'.', ','}) {
        double value = 0;
        try {
            value = quorvane::parseNumber(text, separator);
        } catch (const quorvane::ConversionError &) {
            continue;
        }
        if (!std::isfinite(value))
            std::abort();
        const std::string written = quorvane::formatSettingValue(value, separator);
        const double reread = quorvane::parseNumber(written, separator);
        // Fifteen significant digits hold any value to a relative 1e-14.
        if (std::fabs(reread - value) > 1e-14 * std::fabs(value))
            std::abort();
        quorvane::formatScientific(value, separator);
        quorvane::formatFixed(value, separator);
        quorvane::formatGeneral(value, 10, separator);
    }
    return 0;
}
