// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "gui/charts/view_codes.h"

#include <QWidget>

class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QRadioButton;

namespace quorvane {

// What the figures page's view controls ask for.
struct ChartView
{
    bool electrons = false;
    bool holes = false;
    // Scale "Semilog" of the concentration axis; "Linear" otherwise.
    bool semilog = false;
    // Inverse also while neither Temperature button is checked, as at start-up.
    TemperatureAxis axis = TemperatureAxis::Inverse;
    bool lines = false;
    bool points = false;
    bool bandsAndLevels = false;
    bool measured = false;
};

// The control whose change a view value reports: each asks the charts for a different piece
// of work.
enum class ViewControl {
    Carriers,
    Scale,
    TemperatureAxis,
    LinesAndPoints,
    BandsAndLevels,
    Measured
};

// The column right of the charts: electron and hole with their colour marks, Scale,
// Temperature, Line and Point, the pointer's box, "Bands and levels" and "Measured". Every
// change, from a click or from code, is one viewChanged with the whole view; the rules between
// the controls (a carrier and one of Line and Point stay checked) are kept here.
class ChartViewControls : public QWidget
{
    Q_OBJECT

public:
    // `pointerBox` stands between Line and Point and the check boxes below them, as designed.
    ChartViewControls(QWidget *pointerBox, QWidget *parent = nullptr);

    ChartView view() const;

    // The view the window starts with; each control set reports its change.
    void applyStartView();
    // "electron" and "hole" checked.
    void showBothCarriers();
    // Scale "Semilog" and Temperature "Inverse".
    void resetAxes();
    // Electron, hole and the scale only concern the carrier chart; elsewhere they are disabled
    // but keep their states.
    void setCarrierControlsEnabled(bool enabled);
    // "Measured" can be ticked only while there are measured points.
    void setMeasuredAvailable(bool available);
    // Ticks "Measured"; false when it was ticked already, and nothing changed.
    bool showMeasured();
    // "Bands and levels" as the user left it in the last session (unticked the first time),
    // reported as a change.
    void restoreBandsAndLevels();

signals:
    void viewChanged(const ChartView &view, ViewControl changed);

private:
    void bindEvents();
    void report(ViewControl changed);
    // The rules between the controls, as each control changes.
    void electronToggled();
    void holeToggled();
    void pointToggled();

    QFrame *m_carrierScalePanel = nullptr;
    QCheckBox *m_electronCheck = nullptr;
    QLabel *m_electronColourMark = nullptr;
    QCheckBox *m_holeCheck = nullptr;
    QLabel *m_holeColourMark = nullptr;
    QGroupBox *m_scaleGroup = nullptr;
    QRadioButton *m_linearScaleRadio = nullptr;
    QRadioButton *m_semilogScaleRadio = nullptr;
    QGroupBox *m_temperatureAxisGroup = nullptr;
    QRadioButton *m_linearTemperatureRadio = nullptr;
    QRadioButton *m_inverseTemperatureRadio = nullptr;
    QCheckBox *m_lineCheck = nullptr;
    QCheckBox *m_pointCheck = nullptr;
    QLabel *m_pointColourMark = nullptr;
    QWidget *m_pointerBox = nullptr;
    QCheckBox *m_bandsAndLevelsCheck = nullptr;
    QCheckBox *m_measuredCheck = nullptr;
};

} // namespace quorvane
