// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/command_line.h"

#include "core/shown_input.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace quorvane {

// Reads the program's arguments in one pass from left to right and sorts them into a file name, a
// request for help or the version, or an error with its reason; the usage text stands beside it.
// Qt's own options are known from two tables of names only so that they, and any value that
// follows them, can be passed over. Help, the version and a wrong argument each end the pass at
// once, so whatever comes after them is not looked at.
const char *const windowUsage
    = "Usage: quorvane [FILE]\n"
      "       quorvane --help | --version\n"
      "\n"
      "Opens the window. With FILE, a data file that Save As > Data wrote, opens it as\n"
      "File > Open does: checks it, fills in the settings and impurity tables and runs.\n"
      "\n"
      "  -h, --help      print this text\n"
      "  --version       print the version\n"
      "\n"
      "Qt's own options (-platform, -style, -display ...) are taken as well.\n";

namespace {

// The options Qt's application object reads and removes itself, with one dash or two.
constexpr std::array<std::string_view, 17> qtOptionsWithValue
    = {"platform",    "platformpluginpath", "platformtheme", "plugin", "qwindowgeometry",
       "qwindowicon", "qwindowtitle",       "session",       "style",  "stylesheet",
       "display",     "geometry",           "title",         "icon",   "name",
       "visual",      "qmljsdebugger"};
constexpr std::array<std::string_view, 6> qtOptionsAlone
    = {"reverse", "widgetcount", "nograb", "dograb", "testability", "sync"};

template<std::size_t Size>
bool isOneOf(std::string_view name, const std::array<std::string_view, Size> &names)
{
    return std::find(names.begin(), names.end(), name) != names.end();
}

} // namespace

WindowCommandLine parseWindowCommandLine(const std::vector<std::string> &arguments)
{
    WindowCommandLine commandLine;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string_view argument = arguments[i];
        // The size test comes before argument[0] is read and makes a lone "-" a file name. After
        // "--" a name such as "-x" is one too.
        if (optionsEnded || argument.size() < 2 || argument[0] != '-') {
            if (!commandLine.fileName.empty()) {
                commandLine.action = WindowCommandLine::Action::Wrong;
                commandLine.problem = "more than one FILE: \"" + commandLine.fileName + "\" and \""
                    + arguments[i] + "\"";
                return commandLine;
            }
            commandLine.fileName = argument;
            continue;
        }
        if (argument == "--help" || argument == "-h") {
            commandLine.action = WindowCommandLine::Action::PrintHelp;
            return commandLine;
        }
        if (argument == "--version") {
            commandLine.action = WindowCommandLine::Action::PrintVersion;
            return commandLine;
        }
        if (argument == "--") {
            optionsEnded = true;
            continue;
        }
        // One dash or two, "-style=x" and "--style=x" both come down to the name "style".
        std::string_view name = argument.substr(argument.starts_with("--") ? 2 : 1);
        const std::size_t equals = name.find('=');
        const bool valueAttached = equals != std::string_view::npos;
        name = name.substr(0, equals);
        // With a value attached, as in "-sync=1", the option matches neither table and is reported
        // as unknown.
        if (isOneOf(name, qtOptionsAlone) && !valueAttached)
            continue;
        if (isOneOf(name, qtOptionsWithValue)) {
            // Steps over the value: in "-style fusion a.dat" the word "fusion" must not be taken
            // for FILE. If the option comes last, the index passes the end and the loop stops.
            if (!valueAttached)
                ++i;
            continue;
        }
        commandLine.action = WindowCommandLine::Action::Wrong;
        commandLine.problem = "unknown option " + quotedInput(argument);
        return commandLine;
    }
    return commandLine;
}

} // namespace quorvane
