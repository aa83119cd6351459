#pragma once

#include "gui/charts/chart_panel.h"
#include "gui/results/result_table_model.h"
#include "gui/run/run_controller.h"
#include "gui/run/sweep_worker.h"
#include "gui/toolkit/file_dialog.h"
#include "gui/toolkit/status_bar.h"
#include "gui/toolkit/string_grid.h"

#include <QMainWindow>
#include <QPointer>

#include <cstdint>
#include <memory>

class QAction;
class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenuBar;
class QProgressBar;
class QPushButton;
class QTabWidget;
class QTableView;

class AboutBox;
class ImpurityPanel;
class MaterialPanel;

namespace quorvane {
class HintRouter;
}

// The main window. It builds the menus, the three pages and the status line; each part of the
// window defines its handlers in its own folder (settings/, run/, results/, charts/, files/,
// about/), and this file's neighbours build the window and bind the events.
class MainWindow : public QMainWindow
{
    Q_OBJECT

public:
    explicit MainWindow(QWidget *parent = nullptr);
    ~MainWindow() override;

    // Shell: pages, status line, menu, dialogs and the About box.
    QTabWidget *pages;
    QWidget *settingsPage;
    QWidget *figuresPage;
    QWidget *dataPage;
    quorvane::StatusBar *statusPanels;
    QProgressBar *progressBar;
    QMenuBar *mainMenu;
    // Menu items are actions; a submenu is its menu action (->menu() gives the menu).
    QAction *fileMenu;
    QAction *openAction;
    QAction *saveAsMenu;
    QAction *saveDataAction;
    QAction *savePictureMenu;
    QAction *saveCarrierPictureAction;
    QAction *saveFermiPictureAction;
    QAction *saveBandgapPictureAction;
    QAction *allClearSeparator;
    QAction *allClearAction;
    QAction *exitSeparator;
    QAction *exitAction;
    QAction *runMenu;
    QAction *runAction;
    QAction *pauseAction;
    QAction *stopAction;
    QAction *restartAction;
    QAction *defaultSettingAction;
    QAction *helpMenu;
    QAction *helpAction;
    QAction *versionSeparator;
    QAction *versionAction;
    quorvane::FileDialog openDialog;
    quorvane::FileDialog saveDataDialog;
    quorvane::FileDialog savePictureDialog;
    QPointer<AboutBox> aboutBox;

    // Calculation: the result page and the data table; the sweep is the run controller's.
    QGroupBox *carrierTypeGroup;
    QLabel *majorityCarrierLabel;
    QLineEdit *majorityCarrierEdit;
    QLabel *minorityCarrierLabel;
    QLineEdit *minorityCarrierEdit;
    QGroupBox *conductionTypeGroup;
    QLineEdit *conductionTypeEdit;
    // The data table shows resultModel, which holds the sweep's rows as numbers and counts
    // the next result row.
    QTableView *resultTable;
    quorvane::ResultTableModel *resultModel;

    // Persistence: the name last returned by a file dialog.
    QString lastFileName;

    // Shell handlers (main_window.cpp, about/about_box.cpp).
    void exitProgram();
    void showVersion();

    // The settings page's panels (settings/).
    MaterialPanel &materialPanel() const { return *m_materialPanel; }
    ImpurityPanel &donorPanel() const { return *m_donorPanel; }
    ImpurityPanel &acceptorPanel() const { return *m_acceptorPanel; }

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
    // What File > Open does once a name is chosen; the command line opens its file here.
    void openDataFileNamed(const QString &fileName);
    void saveData();
    void saveCarrierPicture();
    void saveFermiPicture();
    void saveBandgapPicture();

    // The figures page's charts, view controls and pointer.
    ChartPanel &chartPanel() const { return *m_chartPanel; }
    quorvane::HintRouter *hintRouter() const { return m_hintRouter; }
    RunController *runController() const { return m_runController.get(); }

signals:
    // Emitted by the event bindings just before a bound handler runs, with the handler's
    // name: lets tests see which handlers an action ran, whatever the bodies do.
    void handlerCalled(const QString &handlerName);

private:
    void buildMenu();
    void buildSettingsPage();
    void buildDataPage();
    void bindEvents();

    // The GUI-thread side of a sweep (run/sweep_display.cpp).
    void beginSweep(const quorvane::CarrierSolver &solver);
    void applyPendingSteps();
    void applySteps(std::vector<SweepWorker::Step> &&steps);
    void endSweep();

    MaterialPanel *m_materialPanel = nullptr;
    ImpurityPanel *m_donorPanel = nullptr;
    ImpurityPanel *m_acceptorPanel = nullptr;
    ChartPanel *m_chartPanel = nullptr;
    quorvane::HintRouter *m_hintRouter = nullptr;
    // The run state and the sweep in progress. A member, not a child: it goes, stopping and
    // waiting for the sweep, before any control does.
    std::unique_ptr<RunController> m_runController;
    quorvane::SweepRange m_sweepRange;
    bool m_chartRepaintScheduled = false;
};
