// SPDX-License-Identifier: GPL-3.0-or-later
// The commands that compare the model with other curves: a measurement imported (from the
// menu or dropped), fitted, and references kept from earlier runs.
#include "gui/main_window.h"

#include "gui/files/measurement_import.h"
#include "gui/fit/fit_dialog.h"
#include "gui/settings/impurity_panel.h"
#include "gui/toolkit/dialogs.h"
#include "gui/toolkit/guarded_call.h"
#include "gui/toolkit/text_conversion.h"

#include <QAction>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMenu>
#include <QMimeData>
#include <QUrl>

using namespace quorvane;

namespace {

// The one local file a drag carries, or an empty name.
QString droppedFileName(const QMimeData *data)
{
    if (!data || !data->hasUrls() || data->urls().size() != 1)
        return {};
    const QUrl url = data->urls().constFirst();
    return url.isLocalFile() ? url.toLocalFile() : QString();
}

// "Si Sb 1E16 B 1E15, Boltzmann": what tells runs apart.
QString referenceName(const DataFileSettings &texts)
{
    QString name = fromStd(texts.material);
    for (const auto *levels : {&texts.donors, &texts.acceptors}) {
        for (const ImpurityLevel &level : *levels)
            name += QLatin1Char(' ') + fromStd(level.element) + QLatin1Char(' ')
                + fromStd(level.density);
    }
    return name.trimmed() + fromStd(referenceModelNames(texts.models));
}

} // namespace

void MainWindow::importMeasurement()
{
    if (!m_importDialog.exec() || m_importDialog.fileName().isEmpty())
        return;
    importMeasurementNamed(m_importDialog.fileName());
}

void MainWindow::importMeasurementNamed(const QString &fileName)
{
    std::shared_ptr<const Measurement> measurement = importMeasurementFile(fileName, this);
    if (!measurement)
        return;
    m_comparisons->setMeasurement(std::move(measurement), QFileInfo(fileName).fileName());
    m_statusMessage->setText(m_comparisons->measurementSummary());
}

void MainWindow::dragEnterEvent(QDragEnterEvent *event)
{
    if (!droppedFileName(event->mimeData()).isEmpty() && m_actions.importMeasurement->isEnabled())
        event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent *event)
{
    const QString fileName = droppedFileName(event->mimeData());
    if (fileName.isEmpty())
        return;
    event->acceptProposedAction();
    // The preview is modal: it runs once the drop has ended, not inside the drag's own loop.
    QMetaObject::invokeMethod(
        this, [this, fileName] { guardedCall([&] { importMeasurementNamed(fileName); }); },
        Qt::QueuedConnection);
}

void MainWindow::openFitDialog()
{
    if (!m_comparisons->measurement())
        return;
    // The dialog holds the store's range while it is open.
    auto *dialog = new FitDialog(m_settingsPage->inputs(), *m_comparisons, this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // The window's settings stay as the dialog read them until it is closed.
    dialog->setWindowModality(Qt::WindowModal);
    connect(dialog, &FitDialog::applied, this,
            [this](const DataFileSettings &fitted) { guardedCall([&] { applyFit(fitted); }); });
    dialog->show();
}

// The fitted values go into the impurity tables as texts, and run.
void MainWindow::applyFit(const DataFileSettings &fitted)
{
    donorPanel().setLevels(fitted.donors);
    acceptorPanel().setLevels(fitted.acceptors);
    runCalculation();
}

void MainWindow::keepReference()
{
    const RunRequest *run = m_temperatureRun->shownRun();
    if (!run || m_resultsPanel->resultModel().resultCount() == 0)
        return;
    const QString base = referenceName(run->texts);
    // Two references of one run's settings are told apart by their place.
    const QStringList kept = m_comparisons->referenceNames();
    QString name = base;
    for (int copy = 2; kept.contains(name); ++copy)
        name = base + QStringLiteral(" (") + QString::number(copy) + QLatin1Char(')');
    if (!m_comparisons->keepReference(name, m_resultsPanel->resultModel().results())) {
        showUserError(QStringLiteral("At most ") + QString::number(ComparisonStore::MostReferences)
                      + QStringLiteral(" references are kept: clear them first."));
        return;
    }
    m_statusMessage->setText(QStringLiteral("Reference kept: ") + name);
}

void MainWindow::clearReferences()
{
    m_comparisons->clearReferences();
}

void MainWindow::showChartMenu(const QPoint &globalPosition)
{
    auto *menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->setAccessibleName(QStringLiteral("Chart menu"));
    menu->addAction(m_actions.keepReference);
    menu->addAction(m_actions.clearReferences);
    menu->popup(globalPosition);
}
