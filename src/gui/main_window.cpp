#include "gui/main_window.h"

#include "gui/about/about_box.h"
#include "gui/settings/impurity_panel.h"
#include "gui/settings/material_panel.h"
#include "gui/table_headers.h"
#include "gui/toolkit/widget_helpers.h"

#include "gui/toolkit/background_task.h"
#include "gui/toolkit/hints.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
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
    , m_openDialog(FileDialog::Kind::Open, QString::fromLatin1(dataFileFilter),
                   QStringLiteral("Folders/Open"))
    , m_saveDataDialog(FileDialog::Kind::Save, QString::fromLatin1(dataFileFilter),
                       QStringLiteral("Folders/SaveData"))
    , m_savePictureDialog(FileDialog::Kind::Save, QString::fromLatin1(pictureFilter),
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
    m_pages = new QTabWidget(central);
    m_pages->setAccessibleName(QStringLiteral("Pages"));
    // Every page's tab always in view: the window grows rather than hide one.
    m_pages->setUsesScrollButtons(false);
    m_settingsPage = new QWidget;
    m_figuresPage = new QWidget;
    m_resultsPanel = new ResultsPanel;
    m_pages->addTab(m_settingsPage, QStringLiteral("Settings"));
    m_pages->addTab(m_figuresPage, QStringLiteral("Fig,(Temperature dependence)"));
    m_pages->addTab(m_resultsPanel, QStringLiteral("Data"));
    column->addWidget(m_pages, 1);

    auto *statusLine = new QHBoxLayout;
    statusLine->setSpacing(2);
    m_statusPanels = new StatusBar({420, 50}, central);
    m_statusPanels->setAccessibleName(QStringLiteral("Status"));
    m_statusPanels->Panels(0)->setAccessibleName(QStringLiteral("Status message"));
    m_statusPanels->Panels(1)->setAccessibleName(QStringLiteral("Progress percentage"));
    m_statusPanels->Panels(0)->setText(QStringLiteral("Quorvane"));
    m_progressBar = new QProgressBar(central);
    m_progressBar->setRange(0, 100);
    m_progressBar->setValue(0);
    m_progressBar->setAccessibleName(QStringLiteral("Calculation progress"));
    statusLine->addWidget(m_statusPanels, 1);
    statusLine->addWidget(m_progressBar);
    column->addLayout(statusLine);
    setCentralWidget(central);

    buildMenu();
    buildSettingsPage();
    auto *figuresFill = new QVBoxLayout(m_figuresPage);
    figuresFill->setContentsMargins(0, 0, 0, 0);
    m_chartPanel = new ChartPanel(m_figuresPage);
    figuresFill->addWidget(m_chartPanel);
    connect(m_chartPanel, &ChartPanel::handlerCalled, this, &MainWindow::handlerCalled);
    connect(m_chartPanel, &ChartPanel::pointerReadOut, m_statusPanels->Panels(0), &QLabel::setText);
    m_chartPanel->setResultModel(&m_resultsPanel->resultModel());
    // A long copy shows its progress on the bar while no run or save has it.
    connect(m_resultsPanel, &ResultsPanel::copyProgressed, this, [this](int percent) {
        if (progressBarIsFree()) {
            m_progressBar->setRange(0, 100);
            m_progressBar->setValue(percent);
        }
    });
    connect(m_resultsPanel, &ResultsPanel::copyEnded, this, [this] {
        if (progressBarIsFree())
            m_progressBar->setValue(0);
    });
    resize(653, 490);
    bindEvents();

    // 2. The impurity tables start empty.
    // 3. Idle with no results: Save As off, and Pause, Stop and Restart with it.
    RunControls controls {m_actions.run,      m_actions.pause,
                          m_actions.stop,     m_actions.restart,
                          m_actions.open,     m_actions.saveAsMenu,
                          m_actions.allClear, m_actions.defaultSetting,
                          m_actions.exit,     {}};
    for (const QList<QWidget *> &inputs :
         {m_materialPanel->inputsLockedWhileRunning(), m_donorPanel->inputsLockedWhileRunning(),
          m_acceptorPanel->inputsLockedWhileRunning()})
        controls.inputs.append(inputs);
    m_runController = std::make_unique<RunController>(std::move(controls));
    // 4. Advanced mode starts off, the constants hidden (the material panel's own start).
    // 5.
    m_pages->setCurrentWidget(m_settingsPage);
    // 6. The data table's header comes from its model.
    // 7. The impurity tables' headers and 8. the temperature range 10 to 1000 by 10 are the
    // panels' own start.
    // 9. The results panel makes its carrier and type boxes read-only.
    // 10.-12. The charts' start view; each control set runs its handler.
    m_chartPanel->applyStartView();
    // 13. A bar without a percentage text is as close as Qt styles come to "smooth".
    m_progressBar->setTextVisible(false);
    // 14. No hidden text to hide: a save writes its lines straight to the file.
    // 15.
    m_statusPanels->setFocusPolicy(Qt::NoFocus);
    m_statusPanels->setAttribute(Qt::WA_TransparentForMouseEvents);
    // 16. Pause, Stop and Restart are off since step 3.
    m_actions.help->setVisible(false);
    // 17.
    m_hintRouter = new HintRouter(m_statusPanels->Panels(0), this);
    for (QAction *menu : {m_actions.fileMenu, m_actions.runMenu, m_actions.helpMenu})
        m_hintRouter->watchMenu(menu->menu());
    // 18.
    m_chartPanel->carrierChart().Repaint();
    // Owned by the window and hidden until Help > Version asks for it.
    m_aboutBox = new AboutBox(this);
}

MainWindow::~MainWindow() = default;

void MainWindow::setStatusMessage(const QString &text)
{
    m_statusPanels->Panels(0)->setText(text);
}

bool MainWindow::progressBarIsFree() const
{
    return m_runController->state() == RunState::Idle && !m_dataSave;
}

void MainWindow::exitProgram()
{
    close();
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    if (m_dataSave) {
        m_closeWhenSaved = true;
        event->ignore();
        return;
    }
    QMainWindow::closeEvent(event);
}
