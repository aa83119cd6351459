// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/data_file_codec.h"
#include "core/input_checks.h"
#include "core/material_presets.h"
#include "gui/settings/model_option_controls.h"

#include <QList>
#include <QString>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QFrame;
class QLineEdit;

namespace quorvane {

// The top of the settings page: the material selector, the temperature range, the
// Advanced mode box and the material constants it shows or hides.
class MaterialPanel : public QWidget
{
    Q_OBJECT

public:
    explicit MaterialPanel(QWidget *parent = nullptr);

    // The material as the selector shows it, picked or typed.
    QString materialText() const;
    // The material, the temperature range, the material constants as typed and the model
    // options; no impurity levels.
    DataFileSettings inputs() const;
    // Shows the material, the texts of `inputs` as they are, e.g. from a data file, and its
    // model options: the material's presets are not loaded. The levels are not read.
    void setInputs(const DataFileSettings &inputs);
    // Chooses the listed material `name` as picking it from the list does.
    void chooseMaterial(const QString &name);
    // Ticks or clears Advanced mode; a change runs its handler as a click does.
    void setAdvancedMode(bool on);
    // Back to the starting texts: "Materials", 10 to 1000 by 10 [K], no constants, Advanced
    // mode off, the designed models. The material list and its selected entry stay.
    void clear();
    // The inputs a running sweep must not change.
    QList<QWidget *> inputsLockedWhileRunning() const;

signals:
    // Another entry of the material list is selected: its preset, or nullptr for none or
    // "Original". The impurity panels look their catalogue energies up in it.
    void listedMaterialChanged(const MaterialPreset *preset);
    // The user chose a material: the impurity panels forget their element, list a preset's
    // catalogue, and start new tables for a preset or "Original".
    void materialChosen(const MaterialPreset *preset, bool startsNewTables);

private:
    void buildMaterialConstants();
    void bindEvents();

    // Handlers.
    void selectMaterial(bool typed);
    void toggleAdvancedMode();

    void showAdvancedControls(bool shown);

    QList<QLineEdit *> constantEdits() const;

    QComboBox *m_materialSelector;
    QLineEdit *m_startTemperatureEdit;
    QLineEdit *m_endTemperatureEdit;
    QLineEdit *m_stepTemperatureEdit;
    QCheckBox *m_advancedModeCheck;
    ModelOptionControls *m_modelControls;
    QFrame *m_materialConstantsPanel;
    QLineEdit *m_bandgapAtZeroEdit;
    QLineEdit *m_alphaEdit;
    QLineEdit *m_betaEdit;
    QLineEdit *m_conductionMinimaEdit;
    QLineEdit *m_electronMassEdit;
    QLineEdit *m_holeMassEdit;
};

} // namespace quorvane
