// SPDX-License-Identifier: GPL-3.0-or-later
// The band diagram on the Fermi-level chart: the band edges and the impurity levels of the run
// shown, as thin guide lines around the Fermi level. Ec(T) is the band gap itself and each
// donor level a constant offset from it, so these lines draw from the band-gap series' points
// and keep none of their own.
#include "gui/charts/chart_panel.h"

#include "gui/charts/chart_table.h"

#include <utility>

using namespace quorvane;

void ChartPanel::setImpurityLines(std::vector<ImpurityLine> donors,
                                  std::vector<ImpurityLine> acceptors)
{
    m_donorLines = std::move(donors);
    m_acceptorLines = std::move(acceptors);
    drawBandDiagram();
}

// Energies are measured from the valence band edge, as the Fermi level is: Ev = 0 and
// Ec = Eg(T). The lines follow the band-gap points of the temperature axis in view.
void ChartPanel::drawBandDiagram()
{
    if (!m_view.bandsAndLevels) {
        fermiChart().setGuides({});
        return;
    }
    const ChartSeries *bandgap
        = &resultsChart(ChartPage::Bandgap).line(m_resultsAxis, ResultColumn::Bandgap);
    std::vector<Chart::Guide> guides;
    guides.reserve(2 + m_donorLines.size() + m_acceptorLines.size());
    guides.push_back({bandgap, true, 0, bandEdgePen(true), QStringLiteral("Ec")});
    guides.push_back({bandgap, false, 0, bandEdgePen(false), QStringLiteral("Ev")});
    for (const ImpurityLine &donor : m_donorLines) {
        guides.push_back({bandgap, true, -donor.ionizationEnergyMeV / 1000, impurityLevelPen(true),
                          donor.element});
    }
    for (const ImpurityLine &acceptor : m_acceptorLines) {
        guides.push_back({bandgap, false, acceptor.ionizationEnergyMeV / 1000,
                          impurityLevelPen(false), acceptor.element});
    }
    fermiChart().setGuides(std::move(guides));
}
