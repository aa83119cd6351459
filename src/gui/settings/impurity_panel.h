// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/impurity_kind.h"
#include "core/impurity_level.h"
#include "core/material_presets.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <vector>

class QComboBox;
class QLineEdit;
class QPushButton;
class QTableView;

namespace quorvane {

class ImpurityTableModel;

// One impurity box of the settings page, for donors or for acceptors: the element selector,
// the ionization energy and density, Add and Delete, and the table of the levels added.
class ImpurityPanel : public QWidget
{
    Q_OBJECT

public:
    explicit ImpurityPanel(ImpurityKind kind, QWidget *parent = nullptr);

    // The filled rows of the table, as the texts the user entered: what Run checks and Save
    // As writes.
    std::vector<ImpurityLevel> levels() const;
    int levelCount() const;
    // The table holds exactly these rows, all in view, as if they had been added one by one.
    void setLevels(const std::vector<ImpurityLevel> &levels);
    // Chooses the listed element `element`, which shows its catalogue energy, and adds it
    // with `density`, as the user would.
    void addCatalogueLevel(const QString &element, const QString &density);
    // All Clear: the selector shows its cleared text, the edit boxes and the table are
    // emptied; the element list and its selected entry stay.
    void clear();
    // The inputs a running sweep must not change.
    QList<QWidget *> inputsLockedWhileRunning() const;

    // The material selected in the material list (nullptr: none, or "Original"); catalogue
    // energies are looked up in it.
    void setListedMaterial(const MaterialPreset *preset);
    // A material was chosen: the element and its texts are forgotten, a preset's catalogue
    // is listed, and `startsNewTable` empties the table.
    void useMaterial(const MaterialPreset *preset, bool startsNewTable);

private:
    void bindEvents();

    // Handlers.
    void selectElement(bool typed);
    void addLevel();
    void deleteLastLevel();

    void showCatalogueEnergy();
    bool refuseDuplicateLevel() const;
    void removeAllLevels();

    const ImpurityKind m_kind;
    // What the element selector shows when no element is chosen.
    const QString m_placeholder;
    const MaterialPreset *m_listedMaterial = nullptr;
    QComboBox *m_selector;
    QLineEdit *m_energyEdit;
    QLineEdit *m_densityEdit;
    QPushButton *m_addButton;
    QPushButton *m_deleteButton;
    ImpurityTableModel *m_levels;
    QTableView *m_table;
};

} // namespace quorvane
