#include "gui/main_window.h"

#include "gui/toolkit/guarded_call.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

using namespace quorvane;

namespace {

using Handler = void (MainWindow::*)();

} // namespace

// Check boxes follow toggled, so a state set from code runs the handler as a click would,
// and only on a change. Combo boxes follow only the user's pick and typing, never a text set
// from code.
void MainWindow::bindEvents()
{
    auto call = [this](const char *name, Handler handler) {
        return [this, name, handler] {
            guardedCall([&] {
                emit handlerCalled(QString::fromLatin1(name));
                (this->*handler)();
            });
        };
    };
    auto onCheck = [this, call](QCheckBox *box, const char *name, Handler handler) {
        connect(box, &QCheckBox::toggled, this, call(name, handler));
    };
    auto onChange = [this, call](QComboBox *combo, const char *name, Handler handler) {
        auto run = call(name, handler);
        connect(combo, &QComboBox::textActivated, this, [run](const QString &) { run(); });
        connect(combo->lineEdit(), &QLineEdit::textEdited, this, [run](const QString &) { run(); });
    };
    auto onClick = [this, call](QPushButton *button, const char *name, Handler handler) {
        connect(button, &QPushButton::clicked, this, call(name, handler));
    };
    auto onMenu = [this, call](QAction *action, const char *name, Handler handler) {
        connect(action, &QAction::triggered, this, call(name, handler));
    };

    onChange(materialSelector, "selectMaterial", &MainWindow::selectMaterial);
    onCheck(advancedModeCheck, "toggleAdvancedMode", &MainWindow::toggleAdvancedMode);
    onChange(donorSelector, "selectDonorElement", &MainWindow::selectDonorElement);
    onChange(acceptorSelector, "selectAcceptorElement", &MainWindow::selectAcceptorElement);
    onClick(addDonorButton, "addDonor", &MainWindow::addDonor);
    onClick(deleteDonorButton, "deleteLastDonor", &MainWindow::deleteLastDonor);
    onClick(addAcceptorButton, "addAcceptor", &MainWindow::addAcceptor);
    onClick(deleteAcceptorButton, "deleteLastAcceptor", &MainWindow::deleteLastAcceptor);
    onMenu(m_actions.allClear, "allClear", &MainWindow::allClear);
    onMenu(m_actions.defaultSetting, "loadDefaultSetting", &MainWindow::loadDefaultSetting);
    onMenu(m_actions.run, "runCalculation", &MainWindow::runCalculation);
    onMenu(m_actions.pause, "pauseCalculation", &MainWindow::pauseCalculation);
    onMenu(m_actions.stop, "stopCalculation", &MainWindow::stopCalculation);
    onMenu(m_actions.restart, "restartCalculation", &MainWindow::restartCalculation);
    onMenu(m_actions.open, "openDataFile", &MainWindow::openDataFile);
    onMenu(m_actions.saveData, "saveData", &MainWindow::saveData);
    onMenu(m_actions.saveCarrierPicture, "saveCarrierPicture", &MainWindow::saveCarrierPicture);
    onMenu(m_actions.saveFermiPicture, "saveFermiPicture", &MainWindow::saveFermiPicture);
    onMenu(m_actions.saveBandgapPicture, "saveBandgapPicture", &MainWindow::saveBandgapPicture);
    onMenu(m_actions.version, "showVersion", &MainWindow::showVersion);
    onMenu(m_actions.exit, "exitProgram", &MainWindow::exitProgram);
}
