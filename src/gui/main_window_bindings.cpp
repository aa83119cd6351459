#include "gui/main_window.h"

#include "gui/settings/impurity_panel.h"
#include "gui/settings/material_panel.h"
#include "gui/toolkit/guarded_call.h"

#include <QAction>

using namespace quorvane;

namespace {

using Handler = void (MainWindow::*)();

} // namespace

// The menu commands; each panel binds its own controls.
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
    auto onMenu = [this, call](QAction *action, const char *name, Handler handler) {
        connect(action, &QAction::triggered, this, call(name, handler));
    };

    // The settings panels bind their own controls; their handlers are reported as the
    // window's.
    connect(m_materialPanel, &MaterialPanel::handlerCalled, this, &MainWindow::handlerCalled);
    connect(m_donorPanel, &ImpurityPanel::handlerCalled, this, &MainWindow::handlerCalled);
    connect(m_acceptorPanel, &ImpurityPanel::handlerCalled, this, &MainWindow::handlerCalled);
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
