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
    onMenu(allClearAction, "allClear", &MainWindow::allClear);
    onMenu(defaultSettingAction, "loadDefaultSetting", &MainWindow::loadDefaultSetting);
    onMenu(runAction, "runCalculation", &MainWindow::runCalculation);
    onMenu(pauseAction, "pauseCalculation", &MainWindow::pauseCalculation);
    onMenu(stopAction, "stopCalculation", &MainWindow::stopCalculation);
    onMenu(restartAction, "restartCalculation", &MainWindow::restartCalculation);
    onMenu(openAction, "openDataFile", &MainWindow::openDataFile);
    onMenu(saveDataAction, "saveData", &MainWindow::saveData);
    onMenu(saveCarrierPictureAction, "saveCarrierPicture", &MainWindow::saveCarrierPicture);
    onMenu(saveFermiPictureAction, "saveFermiPicture", &MainWindow::saveFermiPicture);
    onMenu(saveBandgapPictureAction, "saveBandgapPicture", &MainWindow::saveBandgapPicture);
    onMenu(versionAction, "showVersion", &MainWindow::showVersion);
    onMenu(exitAction, "exitProgram", &MainWindow::exitProgram);
}
