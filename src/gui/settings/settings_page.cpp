#include "gui/main_window.h"

#include "gui/settings/impurity_panel.h"
#include "gui/settings/material_panel.h"

#include <QGroupBox>
#include <QVBoxLayout>

using namespace quorvane;

// Material and constants on top, the donor and acceptor boxes below; a chosen material
// resets both impurity boxes.
void MainWindow::buildSettingsPage()
{
    auto *page = new QVBoxLayout(m_settingsPage);
    page->setContentsMargins(4, 4, 4, 4);
    page->setSpacing(3);
    m_materialPanel = new MaterialPanel(m_settingsPage);
    page->addWidget(m_materialPanel);

    auto *impuritiesGroup = new QGroupBox(QStringLiteral("Impurities"), m_settingsPage);
    auto *halves = new QVBoxLayout(impuritiesGroup);
    halves->setContentsMargins(4, 2, 4, 2);
    halves->setSpacing(2);
    m_donorPanel = new ImpurityPanel(ImpurityKind::Donor, impuritiesGroup);
    m_acceptorPanel = new ImpurityPanel(ImpurityKind::Acceptor, impuritiesGroup);
    for (ImpurityPanel *panel : {m_donorPanel, m_acceptorPanel}) {
        halves->addWidget(panel);
        connect(m_materialPanel, &MaterialPanel::materialPositionChanged, panel,
                &ImpurityPanel::setMaterialPosition);
        connect(m_materialPanel, &MaterialPanel::materialChosen, panel,
                &ImpurityPanel::useMaterial);
    }
    page->addWidget(impuritiesGroup, 1);
}
