// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/toolkit/file_dialog.h"

#include "gui/toolkit/dialogs.h"
#include "gui/toolkit/remembered_settings.h"

#include <QDir>
#include <QFileInfo>

namespace quorvane {

FileDialog::FileDialog(Kind kind, const QString &filter, const QString &folderKey)
    : m_kind(kind)
    , m_filter(filter)
    , m_folderKey(folderKey)
{ }

bool FileDialog::exec()
{
    Dialogs &dialogs = Dialogs::instance();
    const QString shownName = initialName();
    const QString chosen = m_kind == Kind::Open ? dialogs.openFileName(m_filter, shownName)
                                                : dialogs.saveFileName(m_filter, shownName);
    if (chosen.isEmpty())
        return false;
    m_fileName = chosen;
    if (!m_folderKey.isEmpty()) {
        remember(m_folderKey, QFileInfo(chosen).absolutePath());
    }
    return true;
}

// The name as given, in the remembered folder when it names none itself. A folder that has
// gone since is not offered.
QString FileDialog::initialName() const
{
    if (m_folderKey.isEmpty() || !QDir::isRelativePath(m_fileName)
        || m_fileName.contains(QLatin1Char('/')))
        return m_fileName;
    const QString folder = rememberedValue(m_folderKey).toString();
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return m_fileName;
    return m_fileName.isEmpty() ? folder : QDir(folder).filePath(m_fileName);
}

} // namespace quorvane
