#include "gui/toolkit/file_dialog.h"

#include "gui/toolkit/dialogs.h"
#include "gui/toolkit/remembered_settings.h"

#include <QDir>
#include <QFileInfo>

namespace quorvane {

FileDialog::FileDialog(Kind kind, const QString &filter, const QString &folderKey)
    : kind(kind)
    , Filter(filter)
    , m_folderKey(folderKey)
{ }

bool FileDialog::Execute()
{
    Dialogs &dialogs = Dialogs::instance();
    const QString shownName = initialName();
    const QString chosen = kind == Kind::Open ? dialogs.openFileName(Filter, shownName)
                                              : dialogs.saveFileName(Filter, shownName);
    if (chosen.isEmpty())
        return false;
    FileName = chosen;
    if (!m_folderKey.isEmpty()) {
        remember(m_folderKey, QFileInfo(chosen).absolutePath());
    }
    return true;
}

// The name as given, in the remembered folder when it names none itself. A folder that has
// gone since is not offered.
QString FileDialog::initialName() const
{
    if (m_folderKey.isEmpty() || !QDir::isRelativePath(FileName)
        || FileName.contains(QLatin1Char('/')))
        return FileName;
    const QString folder = rememberedValue(m_folderKey).toString();
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return FileName;
    return FileName.isEmpty() ? folder : QDir(folder).filePath(FileName);
}

} // namespace quorvane
