// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The settings page's controls, found by their accessible names as a screen reader finds
// them. Each lookup stops the test program when its control is missing or ambiguous.

#include "core/impurity_kind.h"
#include "gui/settings/impurity_panel.h"
#include "gui/settings/material_panel.h"
#include "gui/window_controls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLineEdit>
#include <QPushButton>
#include <QString>
#include <QTableView>

namespace quorvane::test {

// One impurity box: the donor or the acceptor half of the page.
struct ImpurityControls
{
    // Looks up the controls under `window` by names built from the kind, so a change to an
    // accessible name in the window has to be matched here. Nothing is owned: the pointers are
    // good only while the window lives.
    ImpurityControls(const QWidget *window, ImpurityKind kind)
    {
        const bool donor = kind == ImpurityKind::Donor;
        const QString title = donor ? QStringLiteral("Donor") : QStringLiteral("Acceptor");
        selector = control<QComboBox>(window, title + QStringLiteral(" element"));
        // The two energy names differ in more than the title, "⊿Ed=Ec-Ed" against "⊿Ea=Ea-Ev", so
        // each is spelled out whole.
        energyEdit = control<QLineEdit>(window,
                                        donor ? QStringLiteral("Ionization energy:⊿Ed=Ec-Ed")
                                              : QStringLiteral("Ionization energy:⊿Ea=Ea-Ev"));
        // The pieces join to "Donor impurity density:Nd" or "Acceptor impurity density:Na".
        densityEdit
            = control<QLineEdit>(window,
                                 title + QStringLiteral(" impurity density:")
                                     + (donor ? QStringLiteral("Nd") : QStringLiteral("Na")));
        addButton = control<QPushButton>(window, QStringLiteral("Add ") + title);
        deleteButton = control<QPushButton>(window, QStringLiteral("Delete last ") + title);
        table = control<QTableView>(window, title + QStringLiteral(" table"));
    }

    QComboBox *selector;
    QLineEdit *energyEdit;
    QLineEdit *densityEdit;
    QPushButton *addButton;
    QPushButton *deleteButton;
    QTableView *table;
};

// The impurity controls can be reached in two ways: through `donor` and `acceptor`, for code that
// works on either kind, and through flat pointers for code that names one. The flat pointers are
// copies, so both ways lead to the same widgets.
struct SettingsControls
{
    // Every lookup runs here, so a window that lacks one of the controls stops the test before its
    // first step rather than in the middle.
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

    // The reference points into this object and must not outlive it. Any kind other than Donor
    // gets the acceptor half.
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
    // Both halves must stay declared above the flat impurity pointers: members are initialized in
    // order of declaration, and the pointers below are copied from these two.
    ImpurityControls donor;
    ImpurityControls acceptor;
    QComboBox *donorSelector;
    QLineEdit *donorEnergyEdit;
    QLineEdit *donorDensityEdit;
    QPushButton *addDonorButton;
    QPushButton *deleteDonorButton;
    QTableView *donorTable;
    QComboBox *acceptorSelector;
    QLineEdit *acceptorEnergyEdit;
    QLineEdit *acceptorDensityEdit;
    QPushButton *addAcceptorButton;
    QPushButton *deleteAcceptorButton;
    QTableView *acceptorTable;
};

// Returns the set by value; the copy still points at the widgets of `window`, which has to outlive
// it.
inline SettingsControls settingsOf(const QWidget &window)
{
    return SettingsControls(&window);
}

// A table as the user reads it: row 0 is its header, row r > 0 the view's row r - 1.
inline int tableRowCount(const QTableView *table)
{
    // The header counts as a row: a model of 4 rows gives 5, and the last valid row number is 4.
    return table->model()->rowCount() + 1;
}

// Takes the column before the row, the reverse of the model's own index(row, column).
inline QString cellText(const QTableView *table, int column, int row)
{
    const QAbstractItemModel *model = table->model();
    // The header is not among the model's rows, so its text comes from the horizontal header data.
    if (row == 0)
        return model->headerData(column, Qt::Horizontal).toString();
    const QModelIndex cell = model->index(row - 1, column);
    // An invalid index would yield an empty text, and a row that does not exist would pass for an
    // empty one. Stopping here keeps checks for empty rows honest.
    if (!cell.isValid())
        qFatal("No cell (%d, %d) in the table", column, row);
    return cell.data().toString();
}

} // namespace quorvane::test
