#pragma once

#include "core/boltzmann_validity.h"
#include "gui/charts/chart_panel.h"
#include "gui/results/results_panel.h"
#include "gui/run/run_controller.h"
#include "gui/run/sweep_worker.h"
#include "gui/toolkit/file_dialog.h"
#include "gui/toolkit/status_bar.h"

#include <QMainWindow>
#include <QPointer>

#include <cstdint>
#include <memory>

class QAction;
class QMenuBar;
class QProgressBar;
class QTabWidget;

class AboutBox;
class ImpurityPanel;
class MaterialPanel;

namespace quorvane {
class HintRouter;
}

// The main window: it builds the menus, the three pages and the status line, and wires the
// panels together. The panels own their controls (settings/, charts/, results/); the window
// keeps the commands of its menus, whose handlers live beside their subject (run/, files/,
// settings/reset_commands.cpp, about/).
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
        QAction *saveAsMenu = nullptr;
        QAction *saveData = nullptr;
        QAction *savePictureMenu = nullptr;
        QAction *saveCarrierPicture = nullptr;
        QAction *saveFermiPicture = nullptr;
        QAction *saveBandgapPicture = nullptr;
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
        QAction *helpMenu = nullptr;
        QAction *help = nullptr;
        QAction *versionSeparator = nullptr;
        QAction *version = nullptr;
    };
    const MenuActions &menuActions() const { return m_actions; }

    // The data page: carrier and type boxes and the result table.
    ResultsPanel &resultsPanel() const { return *m_resultsPanel; }
    // The name last returned by a file dialog or opened from the command line.
    const QString &lastFileName() const { return m_lastFileName; }
    // What File > Open does once a name is chosen; the command line opens its file here.
    void openDataFileNamed(const QString &fileName);

    // The settings page's panels (settings/).
    MaterialPanel &materialPanel() const { return *m_materialPanel; }
    ImpurityPanel &donorPanel() const { return *m_donorPanel; }
    ImpurityPanel &acceptorPanel() const { return *m_acceptorPanel; }

    // The figures page's charts, view controls and pointer.
    ChartPanel &chartPanel() const { return *m_chartPanel; }
    quorvane::HintRouter *hintRouter() const { return m_hintRouter; }
    // The run state, read-only: the run commands change it.
    const RunController *runController() const { return m_runController.get(); }

signals:
    // Emitted by the event bindings just before a bound handler runs, with the handler's
    // name: lets tests see which handlers an action ran, whatever the bodies do.
    void handlerCalled(const QString &handlerName);

private:
    // Shell handlers (main_window.cpp, about/about_box.cpp).
    void exitProgram();
    void showVersion();

    // Reset commands (settings/reset_commands.cpp).
    void allClear();
    void loadDefaultSetting();

    // Run command handlers (run/run_command.cpp).
    void startCalculation();
    void runCalculation();
    void pauseCalculation();
    void restartCalculation();
    void stopCalculation();

    // Data file and picture handlers (files/).
    void openDataFile();
    void saveData();
    void saveCarrierPicture();
    void saveFermiPicture();
    void saveBandgapPicture();

    // The message panel of the status line.
    void setStatusMessage(const QString &text);

    void buildMenu();
    void buildSettingsPage();
    void bindEvents();

    // The GUI-thread side of a sweep (run/sweep_display.cpp).
    void beginSweep(const quorvane::CarrierSolver &solver);
    void applyPendingSteps();
    void applySteps(std::vector<SweepWorker::Step> &&steps);
    void endSweep();
    // Shades the rows so far outside Boltzmann validity, if that changed since last shown.
    void shadeValidity();
    // The shading, and its sentence in the status line (empty when every row is valid).
    void showValidity();

    // Shell: pages, status line, menu, dialogs and the About box.
    QTabWidget *m_pages = nullptr;
    QWidget *m_settingsPage = nullptr;
    QWidget *m_figuresPage = nullptr;
    ResultsPanel *m_resultsPanel = nullptr;
    quorvane::StatusBar *m_statusPanels = nullptr;
    QProgressBar *m_progressBar = nullptr;
    QMenuBar *m_mainMenu = nullptr;
    MenuActions m_actions;
    quorvane::FileDialog m_openDialog;
    quorvane::FileDialog m_saveDataDialog;
    quorvane::FileDialog m_savePictureDialog;
    QPointer<AboutBox> m_aboutBox;
    QString m_lastFileName;

    MaterialPanel *m_materialPanel = nullptr;
    ImpurityPanel *m_donorPanel = nullptr;
    ImpurityPanel *m_acceptorPanel = nullptr;
    ChartPanel *m_chartPanel = nullptr;
    quorvane::HintRouter *m_hintRouter = nullptr;
    // The run state and the sweep in progress. A member, not a child: it goes, stopping and
    // waiting for the sweep, before any control does.
    std::unique_ptr<RunController> m_runController;
    quorvane::SweepRange m_sweepRange;
    // Where the rows of the sweep shown lie outside Boltzmann validity, followed as they land.
    quorvane::BoltzmannValidityRanges m_validity {quorvane::Statistics::Boltzmann};
    bool m_validityShown = true;
    bool m_chartRepaintScheduled = false;
};
