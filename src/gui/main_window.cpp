// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/main_window.h"

#include "gui/about/about_box.h"
#include "gui/doping/doping_charts.h"
#include "gui/files/data_file_commands.h"
#include "gui/files/doping_csv_commands.h"
#include "gui/files/measurement_import.h"
#include "gui/files/picture_commands.h"
#include "gui/settings/material_panel.h"
#include "gui/toolkit/dialogs.h"
#include "gui/toolkit/guarded_call.h"
#include "gui/toolkit/hints.h"
#include "gui/toolkit/widget_helpers.h"

#include <QAction>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace quorvane;

namespace {

const char dataFileFilter[] = "*.txt|*.txt";
const char pictureFilter[]
    = "All File(*.jpg;*.jpeg;*.bmp;*.ico;*.emf;*.wmf)|*.jpg;*.jpeg;*.bmp;*.ico;*.emf;*.wmf"
      // The formats written as such; every other name gets a BMP.
      "|PNG image file (*.png)|*.png|PDF document (*.pdf)|*.pdf|SVG image file (*.svg)|*.svg"
      "|JPEG image file(*.jpg)|*.jpg|JPEG image file (*.jpeg)|*.jpeg|Bitmap (*.bmp)|*.bmp"
      "|Icon (*.ico)|*.ico";

const char csvFilter[] = "CSV file (*.csv)|*.csv";

// The size a chart's picture takes while the chart was never laid out: its designed size.
const QSize carrierChartSize(521, 385);
const QSize energyChartSize(521, 377);

} // namespace

MainWindow::MainWindow(QWidget *parent)
    : QMainWindow(parent)
    , m_openDialog(FileDialog::Kind::Open, QString::fromLatin1(dataFileFilter),
                   QStringLiteral("Folders/Open"))
    , m_saveDataDialog(FileDialog::Kind::Save, QString::fromLatin1(dataFileFilter),
                       QStringLiteral("Folders/SaveData"))
    , m_savePictureDialog(FileDialog::Kind::Save, QString::fromLatin1(pictureFilter),
                          QStringLiteral("Folders/SavePicture"))
    , m_saveCsvDialog(FileDialog::Kind::Save, QString::fromLatin1(csvFilter),
                      QStringLiteral("Folders/SaveCsv"))
    , m_importDialog(FileDialog::Kind::Open, measurementFileFilter(),
                     QStringLiteral("Folders/ImportMeasurement"))
{
    setWindowTitle(QStringLiteral("Quorvane (version100)"));
    // Before any control exists, so that each sizes itself for the font it will show.
    setFont(windowFont());
    buildPages();
    buildMenu();
    buildFiguresPage();
    connectCopyProgress();
    resize(653, 490);
    bindEvents();
    buildRunController();
    buildDataSave();
    buildRuns();
    showStartState();
}

// The four pages above the status line.
void MainWindow::buildPages()
{
    auto *central = new QWidget(this);
    auto *column = new QVBoxLayout(central);
    column->setContentsMargins(2, 2, 2, 0);
    column->setSpacing(2);
    m_pages = new QTabWidget(central);
    m_pages->setAccessibleName(QStringLiteral("Pages"));
    // Every page's tab always in view: the window grows rather than hide one.
    m_pages->setUsesScrollButtons(false);
    m_settingsPage = new SettingsPage;
    m_figuresPage = new QWidget;
    m_resultsPanel = new ResultsPanel;
    m_pages->addTab(m_settingsPage, QStringLiteral("Settings"));
    m_pages->addTab(m_figuresPage, QStringLiteral("Fig,(Temperature dependence)"));
    m_pages->addTab(m_resultsPanel, QStringLiteral("Data"));
    // After the designed pages, which keep their places.
    m_dopingPage = new DopingPage;
    m_pages->addTab(m_dopingPage, QStringLiteral("Fig.(Doping dependence)"));
    column->addWidget(m_pages, 1);
    buildStatusLine(central);
    setCentralWidget(central);
}

// The charts on the figures page: they read the Data page's results and draw what the
// comparison store holds, and their read-outs go to the status line.
void MainWindow::buildFiguresPage()
{
    auto *figuresFill = new QVBoxLayout(m_figuresPage);
    figuresFill->setContentsMargins(0, 0, 0, 0);
    m_chartPanel = new ChartPanel(m_figuresPage);
    figuresFill->addWidget(m_chartPanel);
    connect(m_chartPanel, &ChartPanel::pointerReadOut, m_statusMessage, &StatusPanel::setText);
    m_chartPanel->setResultModel(&m_resultsPanel->resultModel());
    m_comparisons = new ComparisonStore(this);
    m_chartPanel->setComparisons(m_comparisons);
    connect(m_chartPanel, &ChartPanel::activationEnergyReadOut, m_statusMessage,
            &StatusPanel::setText);
    connect(m_chartPanel, &ChartPanel::chartMenuRequested, this, &MainWindow::showChartMenu);
}

// A long copy shows its progress on the bar while no run or save holds it.
void MainWindow::connectCopyProgress()
{
    connect(m_resultsPanel, &ResultsPanel::copyProgressed, m_progressLine,
            &ProgressLine::showPassing);
    connect(m_resultsPanel, &ResultsPanel::copyEnded, m_progressLine, &ProgressLine::endPassing);
    connect(m_dopingPage, &DopingPage::copyProgressed, m_progressLine, &ProgressLine::showPassing);
    connect(m_dopingPage, &DopingPage::copyEnded, m_progressLine, &ProgressLine::endPassing);
}

// The run state and every command and input it sets.
void MainWindow::buildRunController()
{
    // Idle with no results: Save As off, and Pause, Stop and Restart with it.
    RunControls controls {m_actions.run,
                          m_actions.pause,
                          m_actions.stop,
                          m_actions.restart,
                          m_actions.open,
                          m_actions.saveAsMenu,
                          m_actions.allClear,
                          m_actions.defaultSetting,
                          m_actions.exit,
                          m_actions.fit,
                          m_actions.keepReference,
                          m_actions.clearReferences,
                          m_settingsPage->inputsLockedWhileRunning()};
    controls.inputs.append(m_dopingPage->inputsLockedWhileRunning());
    m_runController = std::make_unique<RunController>(controls);
    connect(m_comparisons, &ComparisonStore::measurementChanged, this, [this] {
        m_runController->setMeasurementLoaded(m_comparisons->measurement() != nullptr);
    });
    connect(m_comparisons, &ComparisonStore::referencesChanged, this,
            [this] { m_runController->setReferencesKept(!m_comparisons->references().empty()); });
    connect(m_runController.get(), &RunController::busyChanged, m_progressLine,
            &ProgressLine::setHeld);
}

// Save As > Data holds the commands and the progress bar while it lasts.
void MainWindow::buildDataSave()
{
    m_dataSave = std::make_unique<DataSave>();
    connect(m_dataSave.get(), &DataSave::started, this, [this] {
        m_runController->setSaving(true);
        m_progressLine->setMaximum(100);
    });
    connect(m_dataSave.get(), &DataSave::progressed, m_progressLine, &ProgressLine::setValue);
    connect(m_dataSave.get(), &DataSave::ended, this,
            [this] { m_runController->setSaving(false); });
    connect(m_dataSave.get(), &DataSave::closeReady, this, &MainWindow::close);
}

// The kinds of run, the one session that runs them, and their reports.
void MainWindow::buildRuns()
{
    const auto settings = [this] {
        return m_settingsPage->inputs();
    };
    m_temperatureRun = std::make_unique<TemperatureRun>(*m_resultsPanel, *m_chartPanel, settings);
    m_dopingRun = std::make_unique<DopingRun>(*m_dopingPage, settings);
    m_session = std::make_unique<RunSession>(*m_runController);
    connectRunSession();
    connectDopingPage();
}

// The window as it first shows: the settings page, the charts' start view, the menus' hints.
void MainWindow::showStartState()
{
    setAcceptDrops(true);
    m_pages->setCurrentWidget(m_settingsPage);
    // The charts' start view; each control set runs its handler.
    m_chartPanel->applyStartView();
    m_actions.help->setVisible(false);
    m_hintRouter = new HintRouter(m_statusMessage, this);
    for (QAction *menu : {m_actions.fileMenu, m_actions.runMenu, m_actions.helpMenu})
        m_hintRouter->watchMenu(menu->menu());
    m_chartPanel->carrierChart().redraw();
    // Owned by the window and hidden until Help > Version asks for it.
    m_aboutBox = new AboutBox(this);
}

MainWindow::~MainWindow() = default;

void MainWindow::buildStatusLine(QWidget *central)
{
    auto *statusLine = new QHBoxLayout;
    statusLine->setSpacing(2);
    m_statusPanels = new StatusBar(central);
    m_statusPanels->setAccessibleName(QStringLiteral("Status"));
    m_statusMessage = m_statusPanels->addMessagePanel(420, QStringLiteral("Status message"));
    m_progressPercentage = m_statusPanels->addPanel(50, QStringLiteral("Progress percentage"));
    m_statusMessage->setText(QStringLiteral("Quorvane"));
    m_statusPanels->setFocusPolicy(Qt::NoFocus);
    m_statusPanels->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_progressBar = new QProgressBar(central);
    m_progressBar->setRange(0, 100);
    m_progressBar->setValue(0);
    m_progressBar->setAccessibleName(QStringLiteral("Calculation progress"));
    // A bar without a percentage text is as close as Qt styles come to "smooth".
    m_progressBar->setTextVisible(false);
    m_progressLine = new ProgressLine(m_progressBar, this);
    statusLine->addWidget(m_statusPanels, 1);
    statusLine->addWidget(m_progressBar);
    static_cast<QVBoxLayout *>(central->layout())->addLayout(statusLine);
}

// Every kind of run reports to the status line alike.
void MainWindow::connectRunSession()
{
    RunSession *session = m_session.get();
    connect(session, &RunSession::advancedModeNeeded, this,
            [this] { materialPanel().setAdvancedMode(true); });
    connect(session, &RunSession::statusMessage, m_statusMessage, &StatusPanel::setText);
    connect(session, &RunSession::percentage, m_progressPercentage, &StatusPanel::setText);
    connect(session, &RunSession::progressMaximum, m_progressLine, &ProgressLine::setMaximum);
    connect(session, &RunSession::progressPosition, m_progressLine, &ProgressLine::setValue);
    connect(session, &RunSession::failed, this,
            [](const QString &message) { showMessage(message, errorCaption()); });
}

void MainWindow::connectDopingPage()
{
    connect(&m_dopingPage->charts(), &DopingCharts::pointerReadOut, m_statusMessage,
            &StatusPanel::setText);
    connect(m_dopingPage, &DopingPage::runRequested, this,
            [this] { guardedCall([this] { runDopingSweep(); }); });
    // The level list follows the impurity tables whenever the page is shown.
    connect(m_pages, &QTabWidget::currentChanged, this, [this] {
        if (m_pages->currentWidget() == m_dopingPage)
            m_dopingPage->setLevels(m_settingsPage->inputs());
    });
}

void MainWindow::exitProgram()
{
    close();
}

void MainWindow::showVersion()
{
    if (!m_aboutBox)
        m_aboutBox = new AboutBox(this);
    m_aboutBox->showModalFor(this);
}

// Back to the starting state, except that the element lists of the last material stay
// loaded and the acceptor selector reads "Accepter". Line and Point, the pages shown,
// progress, status texts, the pointer, the last file name and the other menu items are
// left as they are. Each state that changes runs its click handler.
void MainWindow::allClear()
{
    clearSettingsAndResults();
    m_comparisons->setMeasurement(nullptr);
    clearReferences();
}

void MainWindow::clearSettingsAndResults()
{
    m_chartPanel->showBothCarriers();
    m_settingsPage->clear();
    m_session->clearResults();
    m_temperatureRun->clear();
    m_dopingRun->clear();
    m_chartPanel->resetAxes();
    m_resultsPanel->clear();
    m_chartPanel->startNewResults();
}

// The silicon example with one antimony donor and one boron acceptor, run at once.
void MainWindow::loadDefaultSetting()
{
    allClear();
    m_settingsPage->enterDefaultExample();
    runCalculation();
}

void MainWindow::runCalculation()
{
    m_session->start(*m_temperatureRun);
}

void MainWindow::runDopingSweep()
{
    m_dopingPage->setLevels(m_settingsPage->inputs());
    m_session->start(*m_dopingRun);
}

// Pause, Restart and Stop act on the run that is going, of whatever kind.
void MainWindow::pauseCalculation()
{
    m_session->pause();
}

void MainWindow::restartCalculation()
{
    m_session->restart();
}

void MainWindow::stopCalculation()
{
    m_session->stop();
}

void MainWindow::openDataFile()
{
    if (!m_openDialog.exec() || m_openDialog.fileName().isEmpty())
        return;
    openDataFileNamed(m_openDialog.fileName());
}

void MainWindow::openDataFileNamed(const QString &fileName)
{
    // Read and checked whole before anything is cleared: a bad file never starts a run from half
    // its settings.
    const std::optional<DataFileSettings> settings = readDataFileSettings(fileName);
    if (!settings)
        return;
    // An imported measurement and the references stay, to compare the file's run with.
    clearSettingsAndResults();
    m_settingsPage->apply(*settings);
    runCalculation();
}

void MainWindow::saveData()
{
    if (const RunRequest *run = m_temperatureRun->shownRun())
        m_dataSave->start(m_saveDataDialog, run->texts, m_resultsPanel->conductionTexts(),
                          m_resultsPanel->resultModel());
}

void MainWindow::saveCarrierPicture()
{
    savePicture(m_chartPanel->carrierChart(), carrierChartSize);
}

void MainWindow::saveFermiPicture()
{
    savePicture(m_chartPanel->fermiChart(), energyChartSize);
}

void MainWindow::saveBandgapPicture()
{
    savePicture(m_chartPanel->bandgapChart(), energyChartSize);
}

void MainWindow::saveDopingCarrierPicture()
{
    savePicture(m_dopingPage->charts().carrierChart(), carrierChartSize);
}

void MainWindow::saveDopingFermiPicture()
{
    savePicture(m_dopingPage->charts().fermiChart(), energyChartSize);
}

void MainWindow::saveDopingCsv()
{
    quorvane::saveDopingCsv(m_dopingPage->resultModel(), m_saveCsvDialog);
}

void MainWindow::savePicture(Chart &chart, const QSize &designedSize)
{
    saveChartPicture(chart, designedSize, m_savePictureDialog);
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    if (m_dataSave->holdClose()) {
        event->ignore();
        return;
    }
    QMainWindow::closeEvent(event);
}
