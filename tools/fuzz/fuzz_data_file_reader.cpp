// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target: arbitrary bytes into the data-file reader. It must either return the
// settings or throw DataFileError; anything else (a crash, a hang, another exception) is a bug.
#include "core/data_file_codec.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string bytes(reinterpret_cast<const char *>(data), size);
    try {
        const quorvane::DataFileSettings settings = quorvane::decodeDataFile(bytes, "fuzz.txt");
        // What was read must write back: every value came from valid Shift-JIS.
        quorvane::DataFileContent content;
        content.settings = settings;
        quorvane::encodeDataFileHead(content);
    } catch (const quorvane::DataFileError &) { }
    return 0;
}
