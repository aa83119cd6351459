#include "gui/main_window.h"

#include "gui/settings/impurity_panel.h"
#include "gui/settings/material_panel.h"
#include "gui/toolkit/guarded_call.h"

#include <QAction>
#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

using namespace quorvane;

namespace {

using Handler = void (MainWindow::*)();

} // namespace

// Check boxes and radio buttons follow toggled, so a state set from code runs the handler
// as a click would, and only on a change; a radio handler runs only when its button
// becomes checked.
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
    auto onRadio = [this, call](QRadioButton *button, const char *name, Handler handler) {
        auto run = call(name, handler);
        connect(button, &QRadioButton::toggled, this, [run](bool checked) {
            if (checked)
                run();
        });
    };
    auto onClick = [this, call](QPushButton *button, const char *name, Handler handler) {
        connect(button, &QPushButton::clicked, this, call(name, handler));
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
    connect(chartPages, &QTabWidget::currentChanged, this,
            call("chartPageChanged", &MainWindow::chartPageChanged));
    onCheck(electronCheck, "electronToggled", &MainWindow::electronToggled);
    onCheck(holeCheck, "holeToggled", &MainWindow::holeToggled);
    onCheck(pointCheck, "pointToggled", &MainWindow::pointToggled);
    onCheck(lineCheck, "applyViewRule", &MainWindow::applyViewRule);
    onRadio(linearScaleRadio, "useLinearScale", &MainWindow::useLinearScale);
    onRadio(semilogScaleRadio, "useSemilogScale", &MainWindow::useSemilogScale);
    onRadio(linearTemperatureRadio, "useLinearTemperatureAxis",
            &MainWindow::useLinearTemperatureAxis);
    onRadio(inverseTemperatureRadio, "useInverseTemperatureAxis",
            &MainWindow::useInverseTemperatureAxis);
    const std::pair<Chart *, void (MainWindow::*)(ChartSeries &, int)> charts[]
        = {{carrierChart, &MainWindow::carrierChartClicked},
           {fermiChart, &MainWindow::fermiChartClicked},
           {bandgapChart, &MainWindow::bandgapChartClicked}};
    const char *const chartHandlerNames[]
        = {"carrierChartClicked", "fermiChartClicked", "bandgapChartClicked"};
    for (int i = 0; i < 3; ++i) {
        Chart *chart = charts[i].first;
        const auto handler = charts[i].second;
        const char *name = chartHandlerNames[i];
        connect(chart, &Chart::ClickSeries, this,
                [this, chart, handler, name](int seriesIndex, int valueIndex) {
                    guardedCall([&] {
                        emit handlerCalled(QString::fromLatin1(name));
                        (this->*handler)(chart->Series(seriesIndex), valueIndex);
                    });
                });
    }
    onClick(pointerLastButton, "pointerToLast", &MainWindow::pointerToLast);
    onClick(pointerNextButton, "pointerNext", &MainWindow::pointerNext);
    onClick(pointerPreviousButton, "pointerPrevious", &MainWindow::pointerPrevious);
    onClick(pointerFirstButton, "pointerToFirst", &MainWindow::pointerToFirst);
    onMenu(openAction, "openDataFile", &MainWindow::openDataFile);
    onMenu(saveDataAction, "saveData", &MainWindow::saveData);
    onMenu(saveCarrierPictureAction, "saveCarrierPicture", &MainWindow::saveCarrierPicture);
    onMenu(saveFermiPictureAction, "saveFermiPicture", &MainWindow::saveFermiPicture);
    onMenu(saveBandgapPictureAction, "saveBandgapPicture", &MainWindow::saveBandgapPicture);
    onMenu(versionAction, "showVersion", &MainWindow::showVersion);
    onMenu(exitAction, "exitProgram", &MainWindow::exitProgram);
}
