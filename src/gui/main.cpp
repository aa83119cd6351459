// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/version.h"
#include "gui/command_line.h"
#include "gui/main_window.h"
#include "gui/quorvane_application.h"
#include "gui/toolkit/dialogs.h"

#include <QFile>

#include <exception>
#include <iostream>
#include <memory>
#include <string>

using namespace quorvane;

namespace {

// Exit statuses of the command line alone; a window run always ends with 0.
enum ExitStatus { Done = 0, OutputFailed = 1, WrongCommandLine = 2 };

int printAndExit(const std::string &text)
{
    std::cout << text << std::flush;
    return std::cout ? Done : OutputFailed;
}

} // namespace

int main(int argc, char *argv[])
{
    const WindowCommandLine commandLine
        = parseWindowCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    switch (commandLine.action) {
    case WindowCommandLine::Action::PrintHelp:
        return printAndExit(windowUsage);
    case WindowCommandLine::Action::PrintVersion:
        return printAndExit(versionText("quorvane"));
    case WindowCommandLine::Action::Wrong:
        std::cerr << "quorvane: " << commandLine.problem << "\n\n" << windowUsage;
        return WrongCommandLine;
    case WindowCommandLine::Action::StartWindow:
        break;
    }

    QuorvaneApplication application(argc, argv);
    try {
        auto mainWindow = std::make_unique<MainWindow>();
        mainWindow->show();
        if (!commandLine.fileName.empty()) {
            // Queued, so that it runs from the event loop as File > Open would: its messages
            // over the window, an exception in its run reported by the application.
            QMetaObject::invokeMethod(
                mainWindow.get(),
                [window = mainWindow.get(),
                 fileName = QFile::decodeName(QByteArray::fromStdString(commandLine.fileName))] {
                    window->openDataFileNamed(fileName);
                },
                Qt::QueuedConnection);
        }
        QuorvaneApplication::exec();
    } catch (...) {
        showCurrentException();
    }
    return Done;
}
