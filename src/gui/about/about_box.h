// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>

namespace quorvane {

// Help > Version: the program's name, version and the changes of this version. One
// instance lives hidden for the whole run and is shown modally on request.
class AboutBox : public QDialog
{
    Q_OBJECT

public:
    explicit AboutBox(QWidget *parent = nullptr);

    // Shows the box modally: centred on the screen the first time, later a quarter of
    // the main window's size below and right of its top-left corner.
    int showModalFor(const QWidget *mainWindow);

private:
    bool m_shownBefore = false;
};

} // namespace quorvane
