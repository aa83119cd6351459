// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace quorvane {

// One row of the donor or acceptor table: three texts exactly as entered (UTF-8).
struct ImpurityLevel
{
    bool operator==(const ImpurityLevel &) const = default;

    std::string element;
    std::string energy; // ionization energy, meV
    std::string density; // cm^-3
};

} // namespace quorvane
