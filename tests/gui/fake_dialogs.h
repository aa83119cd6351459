// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "gui/toolkit/dialogs.h"

#include <QDialog>
#include <QStringList>

// Answers the window's dialogs at once: records every message box and hands out queued
// file names (an empty queue answers "cancelled"). Installed for its lifetime.
class FakeDialogs : public quorvane::Dialogs
{
public:
    FakeDialogs() { install(this); }
    ~FakeDialogs() override { install(nullptr); }

    void messageBox(const QString &text, const QString &caption) override
    {
        messages.append(caption + QStringLiteral(": ") + text);
    }
    QString openFileName(const QString &, const QString &) override { return next(); }
    QString saveFileName(const QString &, const QString &) override { return next(); }
    // A dialog is accepted as it opens, as a user's OK would.
    bool runDialog(QDialog &dialog) override
    {
        dialog.accept();
        return dialog.result() == QDialog::Accepted;
    }

    QStringList messages;
    QStringList fileNames;

private:
    QString next() { return fileNames.isEmpty() ? QString() : fileNames.takeFirst(); }
};
