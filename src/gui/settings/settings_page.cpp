// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/settings/settings_page.h"

#include "core/data_file_run.h"
#include "core/number_format.h"
#include "gui/settings/impurity_panel.h"
#include "gui/settings/material_panel.h"
#include "gui/toolkit/text_conversion.h"

#include <QGroupBox>
#include <QVBoxLayout>

using namespace quorvane;

// Material and constants on top, the donor and acceptor boxes below; a chosen material
// resets both impurity boxes.
SettingsPage::SettingsPage(QWidget *parent)
    : QWidget(parent)
{
    auto *page = new QVBoxLayout(this);
    page->setContentsMargins(4, 4, 4, 4);
    page->setSpacing(3);
    m_materialPanel = new MaterialPanel(this);
    page->addWidget(m_materialPanel);

    auto *impuritiesGroup = new QGroupBox(QStringLiteral("Impurities"), this);
    auto *halves = new QVBoxLayout(impuritiesGroup);
    halves->setContentsMargins(4, 2, 4, 2);
    halves->setSpacing(2);
    m_donorPanel = new ImpurityPanel(ImpurityKind::Donor, impuritiesGroup);
    m_acceptorPanel = new ImpurityPanel(ImpurityKind::Acceptor, impuritiesGroup);
    // Both panels get the same two connections. All these objects live in one thread, so the slots
    // run directly, before the material panel's emit returns; enterDefaultExample() depends on
    // this.
    for (ImpurityPanel *panel : {m_donorPanel, m_acceptorPanel}) {
        halves->addWidget(panel);
        connect(m_materialPanel, &MaterialPanel::listedMaterialChanged, panel,
                &ImpurityPanel::setListedMaterial);
        connect(m_materialPanel, &MaterialPanel::materialChosen, panel,
                &ImpurityPanel::useMaterial);
    }
    // The stretch factor gives spare height to the impurity tables, while the material panel takes
    // only what it needs.
    page->addWidget(impuritiesGroup, 1);
}

DataFileSettings SettingsPage::inputs() const
{
    // The material panel leaves the levels out, so they are filled in from the two impurity
    // panels.
    DataFileSettings settings = m_materialPanel->inputs();
    settings.donors = m_donorPanel->levels();
    settings.acceptors = m_acceptorPanel->levels();
    return settings;
}

void SettingsPage::apply(const DataFileSettings &settings)
{
    // The material goes first, so whatever the impurity panels do in answer to its signals happens
    // before their levels are set and cannot replace them.
    m_materialPanel->setInputs(settings);
    m_donorPanel->setLevels(settings.donors);
    m_acceptorPanel->setLevels(settings.acceptors);
}

void SettingsPage::clear()
{
    // The element lists and their selected entries stay.
    m_donorPanel->clear();
    m_acceptorPanel->clear();
    m_materialPanel->clear();
}

void SettingsPage::enterDefaultExample()
{
    // Must come before the levels: choosing a material makes the impurity panels start new tables,
    // which would drop levels already added, and supplies the catalogue in which they look up the
    // energies of Sb and B. Only the densities are given here.
    m_materialPanel->chooseMaterial(QStringLiteral("Si"));
    // The densities are passed as text, so they are written with the decimal separator the system
    // uses.
    const char separator = systemDecimalSeparator();
    m_donorPanel->addCatalogueLevel(QStringLiteral("Sb"),
                                    fromStd(formatSettingValue(1e16, separator)));
    m_acceptorPanel->addCatalogueLevel(QStringLiteral("B"),
                                       fromStd(formatSettingValue(1e10, separator)));
}

QList<QWidget *> SettingsPage::inputsLockedWhileRunning() const
{
    // Joins the three panels' lists into one, so a panel that gains an input has to report it in
    // its own list.
    QList<QWidget *> inputs = m_materialPanel->inputsLockedWhileRunning();
    inputs.append(m_donorPanel->inputsLockedWhileRunning());
    inputs.append(m_acceptorPanel->inputsLockedWhileRunning());
    return inputs;
}
