// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/version.h"

namespace quorvane {

// Supplies the version that the build defines as QUORVANE_VERSION and composes the --version text
// around it. versionText() takes the number from programVersion(), so both give the same one.
std::string_view programVersion()
{
    return QUORVANE_VERSION;
}

std::string versionText(std::string_view programName)
{
    std::string text(programName);
    text += ' ';
    text += programVersion();
    text += "\n"
            "Copyright (C) 2026 The Quorvane developers\n"
            "License GPL-3.0-or-later <https://gnu.org/licenses/gpl.html>.\n"
            "This is free software: you are free to change and redistribute it.\n"
            "There is NO WARRANTY, to the extent permitted by law.\n";
    return text;
}

} // namespace quorvane
