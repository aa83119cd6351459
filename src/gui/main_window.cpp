#include "gui/main_window.h"

#include "gui/settings/impurity_panel.h"
#include "gui/settings/material_panel.h"
#include "gui/table_headers.h"
#include "gui/toolkit/widget_helpers.h"

#include "gui/toolkit/hints.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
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

} // namespace

MainWindow::MainWindow(QWidget *parent)
    : QMainWindow(parent)
    , openDialog(FileDialog::Kind::Open, QString::fromLatin1(dataFileFilter),
                 QStringLiteral("Folders/Open"))
    , saveDataDialog(FileDialog::Kind::Save, QString::fromLatin1(dataFileFilter),
                     QStringLiteral("Folders/SaveData"))
    , savePictureDialog(FileDialog::Kind::Save, QString::fromLatin1(pictureFilter),
                        QStringLiteral("Folders/SavePicture"))
{
    // 1. The designed window, with its events bound so that the steps below that set
    // check boxes run their handlers.
    setWindowTitle(QStringLiteral("Quorvane (version100)"));
    // Before any control exists, so that each sizes itself for the font it will show.
    setFont(windowFont());
    auto *central = new QWidget(this);
    auto *column = new QVBoxLayout(central);
    column->setContentsMargins(2, 2, 2, 0);
    column->setSpacing(2);
    pages = new QTabWidget(central);
    pages->setAccessibleName(QStringLiteral("Pages"));
    // Every page's tab always in view: the window grows rather than hide one.
    pages->setUsesScrollButtons(false);
    settingsPage = new QWidget;
    figuresPage = new QWidget;
    dataPage = new QWidget;
    pages->addTab(settingsPage, QStringLiteral("Settings"));
    pages->addTab(figuresPage, QStringLiteral("Fig,(Temperature dependence)"));
    pages->addTab(dataPage, QStringLiteral("Data"));
    column->addWidget(pages, 1);

    auto *statusLine = new QHBoxLayout;
    statusLine->setSpacing(2);
    statusPanels = new StatusBar({420, 50}, central);
    statusPanels->setAccessibleName(QStringLiteral("Status"));
    statusPanels->Panels(0)->setAccessibleName(QStringLiteral("Status message"));
    statusPanels->Panels(1)->setAccessibleName(QStringLiteral("Progress percentage"));
    statusPanels->Panels(0)->setText(QStringLiteral("Quorvane"));
    progressBar = new QProgressBar(central);
    progressBar->setRange(0, 100);
    progressBar->setValue(0);
    progressBar->setAccessibleName(QStringLiteral("Calculation progress"));
    statusLine->addWidget(statusPanels, 1);
    statusLine->addWidget(progressBar);
    column->addLayout(statusLine);
    setCentralWidget(central);

    buildMenu();
    buildSettingsPage();
    auto *figuresFill = new QVBoxLayout(figuresPage);
    figuresFill->setContentsMargins(0, 0, 0, 0);
    m_chartPanel = new ChartPanel(figuresPage);
    figuresFill->addWidget(m_chartPanel);
    connect(m_chartPanel, &ChartPanel::handlerCalled, this, &MainWindow::handlerCalled);
    connect(m_chartPanel, &ChartPanel::pointerReadOut, statusPanels->Panels(0), &QLabel::setText);
    buildDataPage();
    m_chartPanel->setResultModel(resultModel);
    resize(653, 490);
    bindEvents();

    // 2. The impurity tables start empty.
    // 3. Idle with no results: Save As off, and Pause, Stop and Restart with it.
    RunControls controls {runAction,  pauseAction, stopAction,     restartAction,
                          openAction, saveAsMenu,  allClearAction, defaultSettingAction,
                          exitAction, {}};
    for (const QList<QWidget *> &inputs :
         {m_materialPanel->inputsLockedWhileRunning(), m_donorPanel->inputsLockedWhileRunning(),
          m_acceptorPanel->inputsLockedWhileRunning()})
        controls.inputs.append(inputs);
    m_runController = std::make_unique<RunController>(std::move(controls));
    // 4. Advanced mode starts off, the constants hidden (the material panel's own start).
    // 5.
    pages->setCurrentWidget(settingsPage);
    // 6. The data table's header comes from its model.
    // 7. The impurity tables' headers and 8. the temperature range 10 to 1000 by 10 are the
    // panels' own start.
    // 9.
    majorityCarrierEdit->setReadOnly(true);
    minorityCarrierEdit->setReadOnly(true);
    conductionTypeEdit->setReadOnly(true);
    // 10.-12. The charts' start view; each control set runs its handler.
    m_chartPanel->applyStartView();
    // 13. A bar without a percentage text is as close as Qt styles come to "smooth".
    progressBar->setTextVisible(false);
    // 14. No hidden text to hide: a save writes its lines straight to the file.
    // 15.
    statusPanels->setFocusPolicy(Qt::NoFocus);
    statusPanels->setAttribute(Qt::WA_TransparentForMouseEvents);
    // 16. Pause, Stop and Restart are off since step 3.
    helpAction->setVisible(false);
    // 17.
    m_hintRouter = new HintRouter(statusPanels->Panels(0), this);
    for (QAction *menu : {fileMenu, runMenu, helpMenu})
        m_hintRouter->watchMenu(menu->menu());
    // 18.
    m_chartPanel->carrierChart().Repaint();
}

MainWindow::~MainWindow() = default;

void MainWindow::exitProgram()
{
    close();
}
