// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/files/file_saving.h"

#include "core/atomic_file.h"
#include "gui/toolkit/dialogs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIODevice>

#include <string_view>

namespace quorvane {

namespace {

QString shownName(const QString &fileName)
{
    return QDir::toNativeSeparators(fileName);
}

// Hands what a writer puts into a QIODevice straight on to the atomic file, in order.
class AtomicFileDevice final : public QIODevice
{
public:
    explicit AtomicFileDevice(AtomicFile &file)
        : m_file(file)
    {
        open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    }

    bool isSequential() const override { return true; }

protected:
    qint64 readData(char *, qint64) override { return -1; }

    qint64 writeData(const char *data, qint64 size) override
    {
        return m_file.write(std::string_view(data, std::size_t(size))) ? size : -1;
    }

private:
    AtomicFile &m_file;
};

} // namespace

QString cannotSaveMessage(const QString &fileName, const QString &reason)
{
    return QString::fromStdString(
        cannotSaveMessage(shownName(fileName).toStdString(), reason.toStdString()));
}

void warnIfFileExists(const QString &fileName)
{
    // A folder of that name is no file to replace: the write that follows reports it instead.
    const QFileInfo existing(fileName);
    if (existing.exists() && !existing.isDir())
        showUserError(QStringLiteral("Same file name"));
}

bool saveFileAtomically(const QString &fileName, const std::function<bool(QIODevice &)> &write)
{
    AtomicFile file(QFile::encodeName(fileName).toStdString());
    AtomicFileDevice device(file);
    if (!file.failed() && !write(device))
        file.discard("its content could not be written");
    if (file.commit())
        return true;
    showFileError(cannotSaveMessage(fileName, QString::fromLocal8Bit(file.failure()->reason)));
    return false;
}

void showFileError(const QString &message)
{
    showMessage(message, errorCaption());
}

} // namespace quorvane
