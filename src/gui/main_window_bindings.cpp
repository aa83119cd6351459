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
    // A Handler takes no arguments, so the checked flag of triggered is dropped here. The actions
    // must exist already: the constructor runs buildMenu first. The run session and the data save
    // are built later, which works because connecting calls no handler.
    auto onMenu = [this](QAction *action, Handler handler) {
        // The handler pointer is copied into the slot, which outlives this call; with the window
        // as context, the connection ends with it.
        connect(action, &QAction::triggered, this,
                [this, handler] { guardedCall([&] { (this->*handler)(); }); });
    };

    onMenu(m_actions.allClear, &MainWindow::allClear);
    onMenu(m_actions.defaultSetting, &MainWindow::loadDefaultSetting);
    onMenu(m_actions.run, &MainWindow::runCalculation);
    onMenu(m_actions.pause, &MainWindow::pauseCalculation);
    onMenu(m_actions.stop, &MainWindow::stopCalculation);
    onMenu(m_actions.restart, &MainWindow::restartCalculation);
    onMenu(m_actions.open, &MainWindow::openDataFile);
    onMenu(m_actions.saveData, &MainWindow::saveData);
    onMenu(m_actions.saveCarrierPicture, &MainWindow::saveCarrierPicture);
    onMenu(m_actions.saveFermiPicture, &MainWindow::saveFermiPicture);
    onMenu(m_actions.saveBandgapPicture, &MainWindow::saveBandgapPicture);
    onMenu(m_actions.saveDopingCarrierPicture, &MainWindow::saveDopingCarrierPicture);
    onMenu(m_actions.saveDopingFermiPicture, &MainWindow::saveDopingFermiPicture);
    onMenu(m_actions.saveDopingCsv, &MainWindow::saveDopingCsv);
    onMenu(m_actions.importMeasurement, &MainWindow::importMeasurement);
    onMenu(m_actions.fit, &MainWindow::openFitDialog);
    // The chart menu shows this same action and the next, so one binding serves both menus.
    onMenu(m_actions.keepReference, &MainWindow::keepReference);
    onMenu(m_actions.clearReferences, &MainWindow::clearReferences);
    onMenu(m_actions.version, &MainWindow::showVersion);
    // Ends in close(), so closeEvent can still hold the window for a running save.
    onMenu(m_actions.exit, &MainWindow::exitProgram);
}
