// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QApplication>

namespace quorvane {

// The application object. An exception that escapes an event handler ends only that
// handler: its message is shown in a message box and the event loop carries on.
class QuorvaneApplication : public QApplication
{
    Q_OBJECT

public:
    QuorvaneApplication(int &argc, char **argv);

    bool notify(QObject *receiver, QEvent *event) override;
};

} // namespace quorvane
