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
    // The length is passed along with the pointer, so the version text needs no terminating zero.
    setApplicationVersion(
        QString::fromUtf8(programVersion().data(), qsizetype(programVersion().size())));
}

bool QuorvaneApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        // Conversion errors of the core (ConversionError) arrive here too.
        showCurrentException();
    }
    // Reached only after an exception: the event counts as not handled, and the event loop goes on
    // with the next one.
    return false;
}

} // namespace quorvane
