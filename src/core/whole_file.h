// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Reading a file the user named, for the window and the batch tool alike. Only a regular file
// is read: a named pipe would block its reader until someone writes into it, and a device such
// as /dev/zero never ends, so either would hang the program. Reading is bounded, so neither a
// huge file nor one whose size lies costs more than the caller allows.

#include <cstddef>
#include <string>
#include <string_view>
#include <variant>

namespace quorvane {

// The system's wording of an errno value ("No such file or directory").
std::string systemReason(int systemError);

// Why a file was not read, in words that follow its name: "it is not a regular file", "it is a
// folder", or the system's reason ("No such file or directory").
struct FileReadFailure
{
    std::string reason;
    // The file holds more than the limit (only when longer files are refused).
    bool tooLarge = false;
};

// What was read: the file's first bytes, which are all of it when `complete`.
struct FileStart
{
    std::string bytes;
    bool complete = true;
};

enum class LongerFiles {
    // A file of more than the limit is refused: by its size before any byte is read, or once
    // more than the limit has come from a file whose size said less.
    Refused,
    // Only its first `limit` bytes are read.
    Cut,
};

// Reads the regular file `path`. Anything else is refused before it is opened; the open does not
// wait, and what it opened is checked again, so a pipe put in the file's place in between is
// refused too. Running out of memory is a failure too, not an exception.
std::variant<FileStart, FileReadFailure> readRegularFile(const std::string &path, std::size_t limit,
                                                         LongerFiles longer);

// The bytes start with a UTF-16 byte order mark or hold a NUL: no text in ASCII, UTF-8 or
// Shift-JIS does, so such a file is UTF-16 text or binary.
bool isUtf16OrBinary(std::string_view bytes);

} // namespace quorvane
