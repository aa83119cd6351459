// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The window program's command line: `quorvane [FILE]`, --help and --version. The options Qt
// itself takes (-platform, -style, -display ...) pass through to the application object, so
// the line is read before that object exists and --help works without a display.

#include <string>
#include <vector>

namespace quorvane {

struct WindowCommandLine
{
    enum class Action { StartWindow, PrintHelp, PrintVersion, Wrong };

    Action action = Action::StartWindow;
    // The data file to open once the window is up; empty for none.
    std::string fileName;
    // Why the command line is wrong.
    std::string problem;
};

// `arguments` without the program's name.
WindowCommandLine parseWindowCommandLine(const std::vector<std::string> &arguments);

extern const char *const windowUsage;

} // namespace quorvane
