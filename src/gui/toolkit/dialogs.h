// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class QDialog;
class QWidget;

namespace quorvane {

// The one door to message boxes, file dialogs and the window's own modal dialogs. Production code
// calls through Dialogs::instance(); a test installs its own subclass that answers at once, so no
// modal loop ever runs under test.
class Dialogs
{
public:
    virtual ~Dialogs();

    virtual void messageBox(const QString &text, const QString &caption);
    // The filter is "description|pattern|description|pattern..." with patterns joined by
    // ";". Both return an empty text when the user cancels. No default suffix is added.
    virtual QString openFileName(const QString &filter, const QString &initialName);
    virtual QString saveFileName(const QString &filter, const QString &initialName);
    // Runs `dialog` modally (an import's preview): true when the user accepted it.
    virtual bool runDialog(QDialog &dialog);

    static Dialogs &instance();
    // Replaces the production dialogs; nullptr puts them back. Not owning.
    static void install(Dialogs *replacement);

    // Converts "desc|*.a;*.b|desc2|*.c" into Qt's "desc (*.a *.b);;desc2 (*.c)".
    static QString qtFilter(const QString &pairedFilter);
};

// The caption of the application's general error display.
QString errorCaption();

// A message box through the installed dialogs.
void showMessage(const QString &text, const QString &caption);

// A user's error: a message box with the caption "Error"; the command then ends.
void showUserError(const QString &text);

// The general error display, called inside a catch block: the exception's message under
// errorCaption(), or "Unknown error" for what is no std::exception.
void showCurrentException();

} // namespace quorvane
