/*
 * Saves a file whole or not at all, reads one whole into memory, and warns when a name is already
 * taken. A save writes to a temporary file that takes the target's name only at the commit, so a
 * failure before then leaves the old file as it was. Failed reads and saves are shown to the user
 * here, so the caller gets just false or an empty optional and need not report them again.
 */
#include "io/file_saving.h"

#include "app/toolkit/dialogs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace quorvane {

namespace {

QString shownName(const QString &fileName)
{
    return QDir::toNativeSeparators(fileName);
}

QString cannotSave(const QString &fileName, const QString &reason)
{
    return QStringLiteral("Cannot save \"%1\": %2.").arg(shownName(fileName), reason);
}

} // namespace

void warnIfFileExists(const QString &fileName)
{
    // A folder of that name is no file to replace: the write that follows reports it instead.
    const QFileInfo existing(fileName);
    if (existing.exists() && !existing.isDir())
        MessageBox(QStringLiteral("Same file name"), QStringLiteral("Error"));
}

bool saveFileAtomically(const QString &fileName, const std::function<bool(QIODevice &)> &write)
{
    QSaveFile file(fileName);
    // Writing straight into the old file would lose it on a failure part way; refuse instead.
    file.setDirectWriteFallback(false);
    if (!file.open(QIODevice::WriteOnly)) {
        showFileError(cannotSave(fileName, file.errorString()));
        return false;
    }
    if (!write(file)) {
        // The callback can fail without any device error, hence the fallback text. The reason is
        // taken before cancelWriting(), which sets an error of its own on the file.
        const QString reason = file.error() != QFileDevice::NoError
            ? file.errorString()
            : QStringLiteral("its content could not be written");
        file.cancelWriting();
        showFileError(cannotSave(fileName, reason));
        return false;
    }
    if (!file.commit()) {
        showFileError(cannotSave(fileName, file.errorString()));
        return false;
    }
    return true;
}

std::optional<std::string> readWholeFile(const QString &fileName)
{
    if (QFileInfo(fileName).isDir()) {
        showFileError(
            QStringLiteral("Cannot open \"%1\": it is a folder.").arg(shownName(fileName)));
        return std::nullopt;
    }
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        showFileError(
            QStringLiteral("Cannot open \"%1\": %2.").arg(shownName(fileName), file.errorString()));
        return std::nullopt;
    }
    const QByteArray bytes = file.readAll();
    // readAll() gives whatever it got before a failure, so only the error state tells a cut-off
    // read from a complete one.
    if (file.error() != QFileDevice::NoError) {
        showFileError(
            QStringLiteral("Cannot read \"%1\": %2.").arg(shownName(fileName), file.errorString()));
        return std::nullopt;
    }
    return bytes.toStdString();
}

void showFileError(const QString &message)
{
    MessageBox(message, errorCaption());
}

} // namespace quorvane
