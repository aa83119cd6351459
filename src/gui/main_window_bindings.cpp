// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/main_window.h"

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
            announcedCall(this, name, [&] { (this->*handler)(); });
        };
    };
    auto onMenu = [this, call](QAction *action, const char *name, Handler handler) {
        connect(action, &QAction::triggered, this, call(name, handler));
    };

    // The settings panels bind their own controls; their handlers are reported as the
    // window's.
    connect(m_settingsPage, &SettingsPage::handlerCalled, this, &MainWindow::handlerCalled);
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
