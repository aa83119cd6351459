#pragma once

// The settings page's controls, found by their accessible names as a screen reader finds
// them. Each lookup stops the test program when its control is missing or ambiguous.

#include "core/impurity_kind.h"
#include "gui/settings/impurity_panel.h"
#include "gui/settings/material_panel.h"
#include "gui/toolkit/string_grid.h"
#include "gui/window_controls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLineEdit>
#include <QPushButton>
#include <QString>

namespace quorvane::test {

// One impurity box: the donor or the acceptor half of the page.
struct ImpurityControls
{
    ImpurityControls(const QWidget *window, ImpurityKind kind)
    {
        const bool donor = kind == ImpurityKind::Donor;
        const QString title = donor ? QStringLiteral("Donor") : QStringLiteral("Acceptor");
        selector = control<QComboBox>(window, title + QStringLiteral(" element"));
        energyEdit = control<QLineEdit>(window,
                                        donor ? QStringLiteral("Ionization energy:⊿Ed=Ec-Ed")
                                              : QStringLiteral("Ionization energy:⊿Ea=Ea-Ev"));
        densityEdit
            = control<QLineEdit>(window,
                                 title + QStringLiteral(" impurity density:")
                                     + (donor ? QStringLiteral("Nd") : QStringLiteral("Na")));
        addButton = control<QPushButton>(window, QStringLiteral("Add ") + title);
        deleteButton = control<QPushButton>(window, QStringLiteral("Delete last ") + title);
        table = control<StringGrid>(window, title + QStringLiteral(" table"));
    }

    QComboBox *selector;
    QLineEdit *energyEdit;
    QLineEdit *densityEdit;
    QPushButton *addButton;
    QPushButton *deleteButton;
    StringGrid *table;
};

struct SettingsControls
{
    explicit SettingsControls(const QWidget *window)
        : materialSelector(control<QComboBox>(window, QStringLiteral("Select Material")))
        , startTemperatureEdit(
              control<QLineEdit>(window, QStringLiteral("For, start temperature[K]")))
        , endTemperatureEdit(control<QLineEdit>(window, QStringLiteral("To, end temperature[K]")))
        , stepTemperatureEdit(control<QLineEdit>(window, QStringLiteral("Increase step[K]")))
        , advancedModeCheck(control<QCheckBox>(window, QStringLiteral("Advanced mode")))
        , materialConstantsPanel(control<QFrame>(window, QStringLiteral("Material constants")))
        , bandgapAtZeroEdit(control<QLineEdit>(window, QStringLiteral("Eg at T=0[K]:Eg(0)")))
        , alphaEdit(control<QLineEdit>(window, QStringLiteral("α*1e-4:")))
        , betaEdit(control<QLineEdit>(window, QStringLiteral("β:")))
        , conductionMinimaEdit(control<QLineEdit>(
              window, QStringLiteral("The number of equivalent minima in conduction band:Mc")))
        , electronMassEdit(control<QLineEdit>(
              window, QStringLiteral("The density-of-state effective mass for electrons")))
        , holeMassEdit(control<QLineEdit>(
              window, QStringLiteral("The density-of-state effective mass of the valence band")))
        , donor(window, ImpurityKind::Donor)
        , acceptor(window, ImpurityKind::Acceptor)
        , donorSelector(donor.selector)
        , donorEnergyEdit(donor.energyEdit)
        , donorDensityEdit(donor.densityEdit)
        , addDonorButton(donor.addButton)
        , deleteDonorButton(donor.deleteButton)
        , donorTable(donor.table)
        , acceptorSelector(acceptor.selector)
        , acceptorEnergyEdit(acceptor.energyEdit)
        , acceptorDensityEdit(acceptor.densityEdit)
        , addAcceptorButton(acceptor.addButton)
        , deleteAcceptorButton(acceptor.deleteButton)
        , acceptorTable(acceptor.table)
    { }

    const ImpurityControls &impurity(ImpurityKind kind) const
    {
        return kind == ImpurityKind::Donor ? donor : acceptor;
    }

    QComboBox *materialSelector;
    QLineEdit *startTemperatureEdit;
    QLineEdit *endTemperatureEdit;
    QLineEdit *stepTemperatureEdit;
    QCheckBox *advancedModeCheck;
    QFrame *materialConstantsPanel;
    QLineEdit *bandgapAtZeroEdit;
    QLineEdit *alphaEdit;
    QLineEdit *betaEdit;
    QLineEdit *conductionMinimaEdit;
    QLineEdit *electronMassEdit;
    QLineEdit *holeMassEdit;
    ImpurityControls donor;
    ImpurityControls acceptor;
    QComboBox *donorSelector;
    QLineEdit *donorEnergyEdit;
    QLineEdit *donorDensityEdit;
    QPushButton *addDonorButton;
    QPushButton *deleteDonorButton;
    StringGrid *donorTable;
    QComboBox *acceptorSelector;
    QLineEdit *acceptorEnergyEdit;
    QLineEdit *acceptorDensityEdit;
    QPushButton *addAcceptorButton;
    QPushButton *deleteAcceptorButton;
    StringGrid *acceptorTable;
};

inline SettingsControls settingsOf(const QWidget &window)
{
    return SettingsControls(&window);
}

} // namespace quorvane::test
