#include "gui/toolkit/file_dialog.h"

#include "gui/toolkit/dialogs.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace quorvane {

namespace {

// The settings the window keeps between sessions, named the same whatever the application
// object is called (the tests' are named after the test).
const QString settingsOwner = QStringLiteral("Quorvane");

} // namespace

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
        QSettings(settingsOwner, settingsOwner)
            .setValue(m_folderKey, QFileInfo(chosen).absolutePath());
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
    const QString folder = QSettings(settingsOwner, settingsOwner).value(m_folderKey).toString();
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return FileName;
    return FileName.isEmpty() ? folder : QDir(folder).filePath(FileName);
}

} // namespace quorvane
