#include "gui/toolkit/dialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QStringList>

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

} // namespace

Dialogs::~Dialogs() = default;

void Dialogs::messageBox(const QString &text, const QString &caption)
{
    QMessageBox::information(dialogParent(), caption, text, QMessageBox::Ok);
}

QString Dialogs::openFileName(const QString &filter, const QString &initialName)
{
    return QFileDialog::getOpenFileName(dialogParent(), QString(), initialName, qtFilter(filter));
}

QString Dialogs::saveFileName(const QString &filter, const QString &initialName)
{
    // The program warns about existing files itself, so the dialog must not ask first.
    return QFileDialog::getSaveFileName(dialogParent(), QString(), initialName, qtFilter(filter),
                                        nullptr, QFileDialog::DontConfirmOverwrite);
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

} // namespace quorvane

void MessageBox(const QString &text, const QString &caption)
{
    quorvane::Dialogs::instance().messageBox(text, caption);
}
