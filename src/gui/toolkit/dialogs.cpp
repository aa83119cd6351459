// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/toolkit/dialogs.h"

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QMessageBox>
#include <QMimeDatabase>
#include <QStringList>

#include <exception>

namespace quorvane {

namespace {

Dialogs *&installedDialogs()
{
    static Dialogs *installed = nullptr;
    return installed;
}

QWidget *dialogParent()
{
    return QApplication::activeWindow();
}

// File types and icons from the names alone. Qt's own provider reads a file without a known
// extension to guess its type, and a file such as /proc/kmsg never answers: the dialog, and
// with it the window, would hang in whatever folder it was last left in.
class NameOnlyFileTypes final : public QFileIconProvider
{
public:
    QIcon icon(IconType type) const override { return QFileIconProvider::icon(type); }

    QIcon icon(const QFileInfo &info) const override
    {
        if (info.isDir())
            return icon(Folder);
        return QIcon::fromTheme(typeByName(info).iconName(), icon(File));
    }

    QString type(const QFileInfo &info) const override
    {
        if (!info.isFile())
            return QFileIconProvider::type(info);
        const QMimeType mimeType = typeByName(info);
        return mimeType.comment().isEmpty() ? mimeType.name() : mimeType.comment();
    }

private:
    QMimeType typeByName(const QFileInfo &info) const
    {
        return m_types.mimeTypeForFile(info.fileName(), QMimeDatabase::MatchExtension);
    }

    QMimeDatabase m_types;
};

QString askFileName(QFileDialog::AcceptMode mode, const QString &filter, const QString &initialName)
{
    static NameOnlyFileTypes fileTypes;
    QFileDialog dialog(dialogParent(), QString(), initialName, Dialogs::qtFilter(filter));
    dialog.setIconProvider(&fileTypes);
    // Each description names its patterns itself ("Measurement (*.csv;*.txt;*.dat)"): shown as
    // written, without the copy of the patterns that Qt reads the filter from.
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    dialog.setAcceptMode(mode);
    if (mode == QFileDialog::AcceptOpen) {
        dialog.setFileMode(QFileDialog::ExistingFile);
    } else {
        // The program warns about existing files itself, so the dialog must not ask first.
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
    }
    if (dialog.exec() != QDialog::Accepted)
        return QString();
    return dialog.selectedFiles().value(0);
}

} // namespace

Dialogs::~Dialogs() = default;

void Dialogs::messageBox(const QString &text, const QString &caption)
{
    QMessageBox::information(dialogParent(), caption, text, QMessageBox::Ok);
}

QString Dialogs::openFileName(const QString &filter, const QString &initialName)
{
    return askFileName(QFileDialog::AcceptOpen, filter, initialName);
}

QString Dialogs::saveFileName(const QString &filter, const QString &initialName)
{
    return askFileName(QFileDialog::AcceptSave, filter, initialName);
}

bool Dialogs::runDialog(QDialog &dialog)
{
    return dialog.exec() == QDialog::Accepted;
}

Dialogs &Dialogs::instance()
{
    static Dialogs production;
    Dialogs *installed = installedDialogs();
    return installed ? *installed : production;
}

void Dialogs::install(Dialogs *replacement)
{
    installedDialogs() = replacement;
}

QString Dialogs::qtFilter(const QString &pairedFilter)
{
    const QStringList parts = pairedFilter.split(QLatin1Char('|'));
    QStringList entries;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString patterns = parts.at(i + 1);
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        entries.append(parts.at(i) + QStringLiteral(" (") + patterns + QLatin1Char(')'));
    }
    return entries.join(QStringLiteral(";;"));
}

QString errorCaption()
{
    return QStringLiteral("Quorvane");
}

void showMessage(const QString &text, const QString &caption)
{
    Dialogs::instance().messageBox(text, caption);
}

void showUserError(const QString &text)
{
    showMessage(text, QStringLiteral("Error"));
}

void showCurrentException()
{
    try {
        throw;
    } catch (const std::exception &error) {
        showMessage(QString::fromUtf8(error.what()), errorCaption());
    } catch (...) {
        showMessage(QStringLiteral("Unknown error"), errorCaption());
    }
}

} // namespace quorvane
