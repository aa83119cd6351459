// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "gui/charts/chart_panel.h"
#include "gui/comparison/comparison_store.h"
#include "gui/doping/doping_page.h"
#include "gui/doping/doping_run.h"
#include "gui/files/data_save.h"
#include "gui/results/results_panel.h"
#include "gui/run/run_session.h"
#include "gui/run/temperature_run.h"
#include "gui/settings/settings_page.h"
#include "gui/toolkit/file_dialog.h"
#include "gui/toolkit/progress_line.h"
#include "gui/toolkit/status_bar.h"

#include <QMainWindow>
#include <QPointer>

#include <memory>
#include <optional>

class QAction;
class QMenuBar;
class QProgressBar;
class QTabWidget;

namespace quorvane {
class AboutBox;
class HintRouter;
class ImpurityPanel;
class MaterialPanel;

// The main window, a shell: it builds the menus, the three pages and the status line, and
// connects the parts. The settings page, the run session, the results and chart panels and
// the file commands (files/) do the work.
class MainWindow : public QMainWindow
{
    Q_OBJECT

public:
    explicit MainWindow(QWidget *parent = nullptr);
    ~MainWindow() override;

    // The menu items; a submenu is its menu action (->menu() gives the menu). Triggering one
    // is the user's pick of it: a disabled item does nothing.
    struct MenuActions
    {
        QAction *fileMenu = nullptr;
        QAction *open = nullptr;
        QAction *importMeasurement = nullptr;
        QAction *saveAsMenu = nullptr;
        QAction *saveData = nullptr;
        QAction *savePictureMenu = nullptr;
        QAction *saveCarrierPicture = nullptr;
        QAction *saveFermiPicture = nullptr;
        QAction *saveBandgapPicture = nullptr;
        QAction *saveDopingCarrierPicture = nullptr;
        QAction *saveDopingFermiPicture = nullptr;
        QAction *saveDopingCsv = nullptr;
        QAction *allClearSeparator = nullptr;
        QAction *allClear = nullptr;
        QAction *exitSeparator = nullptr;
        QAction *exit = nullptr;
        QAction *runMenu = nullptr;
        QAction *run = nullptr;
        QAction *pause = nullptr;
        QAction *stop = nullptr;
        QAction *restart = nullptr;
        QAction *defaultSetting = nullptr;
        QAction *comparisonSeparator = nullptr;
        QAction *fit = nullptr;
        QAction *keepReference = nullptr;
        QAction *clearReferences = nullptr;
        QAction *helpMenu = nullptr;
        QAction *help = nullptr;
        QAction *versionSeparator = nullptr;
        QAction *version = nullptr;
    };
    const MenuActions &menuActions() const { return m_actions; }

    // The data page: carrier and type boxes and the result table.
    ResultsPanel &resultsPanel() const { return *m_resultsPanel; }
    // What File > Open does once a name is chosen; the command line opens its file here.
    void openDataFileNamed(const QString &fileName);
    // What File > Import measurement... does once a name is chosen, and a file dropped.
    void importMeasurementNamed(const QString &fileName);

    // The settings page's panels (settings/).
    MaterialPanel &materialPanel() const { return m_settingsPage->materialPanel(); }
    ImpurityPanel &donorPanel() const { return m_settingsPage->donorPanel(); }
    ImpurityPanel &acceptorPanel() const { return m_settingsPage->acceptorPanel(); }

    // The figures page's charts, view controls and pointer.
    ChartPanel &chartPanel() const { return *m_chartPanel; }
    // The measurement and the references the charts and the fit compare with, read-only: the
    // comparison commands change it.
    const ComparisonStore &comparisons() const { return *m_comparisons; }
    // The run state, read-only: the run commands change it.
    const RunController *runController() const { return m_runController.get(); }
    // The doping page, its charts and its table.
    DopingPage &dopingPage() const { return *m_dopingPage; }

protected:
    // Closing while a data file is being saved waits for the save: the window closes once the
    // file is whole (or the save has failed and said why).
    void closeEvent(QCloseEvent *event) override;
    // A file dropped on the window is imported as a measurement.
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    // Menu command handlers.
    void exitProgram();
    void showVersion();
    void allClear();
    // All Clear but for what the user brought to compare with: the measurement and the
    // references stay.
    void clearSettingsAndResults();
    void loadDefaultSetting();
    void runCalculation();
    void pauseCalculation();
    void restartCalculation();
    void stopCalculation();
    void openDataFile();
    void saveData();
    void saveCarrierPicture();
    void saveFermiPicture();
    void saveBandgapPicture();
    void savePicture(Chart &chart, const QSize &designedSize);
    void runDopingSweep();
    void saveDopingCarrierPicture();
    void saveDopingFermiPicture();
    void saveDopingCsv();
    void importMeasurement();
    void openFitDialog();
    void applyFit(const DataFileSettings &fitted);
    void keepReference();
    void clearReferences();
    void showChartMenu(const QPoint &globalPosition);

    // Set-up, in the order the constructor runs it.
    void buildPages();
    void buildStatusLine(QWidget *central);
    void buildMenu();
    void buildFiguresPage();
    void connectCopyProgress();
    void bindEvents();
    void buildRunController();
    void buildDataSave();
    void buildRuns();
    void showStartState();
    void connectRunSession();
    void connectDopingPage();

    QTabWidget *m_pages = nullptr;
    SettingsPage *m_settingsPage = nullptr;
    QWidget *m_figuresPage = nullptr;
    ResultsPanel *m_resultsPanel = nullptr;
    ChartPanel *m_chartPanel = nullptr;
    DopingPage *m_dopingPage = nullptr;
    ComparisonStore *m_comparisons = nullptr;
    StatusBar *m_statusPanels = nullptr;
    StatusPanel *m_statusMessage = nullptr;
    StatusPanel *m_progressPercentage = nullptr;
    QProgressBar *m_progressBar = nullptr;
    ProgressLine *m_progressLine = nullptr;
    QMenuBar *m_mainMenu = nullptr;
    MenuActions m_actions;
    FileDialog m_openDialog;
    FileDialog m_saveDataDialog;
    FileDialog m_savePictureDialog;
    FileDialog m_saveCsvDialog;
    FileDialog m_importDialog;
    QPointer<AboutBox> m_aboutBox;
    HintRouter *m_hintRouter = nullptr;
    // The kinds of run, each with the results it shows, and the one session that runs them.
    std::unique_ptr<TemperatureRun> m_temperatureRun;
    std::unique_ptr<DopingRun> m_dopingRun;
    std::unique_ptr<RunSession> m_session;
    // Destroyed with the window before the results it reads: a save still running then is
    // abandoned, leaving the old file as it was.
    std::unique_ptr<DataSave> m_dataSave;
    // The run state, shared by both kinds of sweep. A member, not a child, and the last one:
    // it goes first, stopping and waiting for the sweep, before any control or session does.
    std::unique_ptr<RunController> m_runController;
};

} // namespace quorvane
