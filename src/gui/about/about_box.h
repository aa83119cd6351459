// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>

class QFrame;
class QLabel;
class QPlainTextEdit;
class QPushButton;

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
    int ShowModalFor(const QWidget *mainWindow);
    bool shownBefore() const { return m_shownBefore; }

    QFrame *bandgapLawLabel;
    QLabel *ProductName;
    QLabel *Version;
    QLabel *Comments;
    QFrame *materialConstantsPanel;
    QLabel *acceptorEnergyLabel;
    QLabel *acceptorDensityLabel;
    QPlainTextEdit *lineBuffer;
    QPushButton *OKButton;

private:
    void OKButtonClick();

    bool m_shownBefore = false;
};

} // namespace quorvane
