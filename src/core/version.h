// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The programs' version, from the build, and what --version prints with it.

#include <string>
#include <string_view>

namespace quorvane {

// "1.10"
std::string_view programVersion();

// The licence in one line, for the About box.
inline constexpr std::string_view LicenceLine = "License: GPL-3.0-or-later, with no warranty";

// What `program --version` prints: its name and version, then the copyright, the licence and
// the no-warranty sentence, as GNU programs do.
std::string versionText(std::string_view programName);

} // namespace quorvane
