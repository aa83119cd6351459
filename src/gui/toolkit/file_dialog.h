// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace quorvane {

// A file dialog kept by the window: its filter and the name last chosen. exec() asks
// through the Dialogs seam and reports whether a name was chosen.
//
// A dialog given a folder key keeps the folder of each name chosen in the user's settings under
// that key, and opens there while the name it is given has no folder of its own, in this
// session and the next ones.
class FileDialog
{
public:
    enum class Kind { Open, Save };

    FileDialog(Kind kind, const QString &filter, const QString &folderKey = QString());

    bool exec();
    // The name last chosen, or the one the dialog is to show first (e.g. "*.txt").
    const QString &fileName() const { return m_fileName; }
    void setFileName(const QString &fileName) { m_fileName = fileName; }

private:
    QString initialName() const;

    Kind m_kind;
    QString m_filter;
    QString m_fileName;
    QString m_folderKey;
};

} // namespace quorvane
