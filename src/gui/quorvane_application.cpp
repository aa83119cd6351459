// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/quorvane_application.h"

#include "core/version.h"

#include "gui/toolkit/dialogs.h"

#include <exception>

namespace quorvane {

QuorvaneApplication::QuorvaneApplication(int &argc, char **argv)
    : QApplication(argc, argv)
{
    setApplicationName(QStringLiteral("Quorvane"));
    setApplicationVersion(
        QString::fromUtf8(programVersion().data(), qsizetype(programVersion().size())));
}

bool QuorvaneApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception &error) {
        // Conversion errors of the core (ConversionError) arrive here too.
        ShowException(error);
    } catch (...) {
        ShowException(std::runtime_error("Unknown error"));
    }
    return false;
}

void QuorvaneApplication::ShowException(const std::exception &error)
{
    showMessage(QString::fromUtf8(error.what()), errorCaption());
}

} // namespace quorvane
