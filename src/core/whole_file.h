// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <limits>
#include <optional>
#include <string>

namespace quorvane {

// The system's wording of an errno value ("No such file or directory").
std::string systemReason(int systemError);

// Reads the whole of `path` into `bytes`, stopping once more than `limit` bytes have come (so
// a device that never ends cannot hang the caller: the caller sees bytes.size() > limit).
// Nothing on success, else the system's reason; a folder opens, and its first read fails with
// "Is a directory".
std::optional<std::string> readWholeFile(const std::string &path, std::string &bytes,
                                         std::size_t limit
                                         = std::numeric_limits<std::size_t>::max() - 1);

} // namespace quorvane
