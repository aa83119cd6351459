// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/charts/band_diagram.h"

#include "gui/toolkit/text_conversion.h"

#include <QPen>

namespace quorvane {

namespace {

// Builds the labelled guide lines of a band diagram. bandDiagramLevels() pairs elements with their
// energies, and bandDiagramGuides() turns the pairs for donors and acceptors into guides, after
// the two band edges. Each guide refers to the band-gap series by pointer and gets its pen,
// through the small pen helpers, by the side of the gap it belongs to.
QPen guidePen(const QColor &colour, Qt::PenStyle style)
{
    QPen pen(colour, 1, style);
    // A cosmetic pen stays one pixel wide whatever scaling the painter applies.
    pen.setCosmetic(true);
    return pen;
}

// Darker than the carriers' lines, so that a band edge is not taken for a density.
const QColor conductionColour(0, 0, 170);
const QColor valenceColour(170, 0, 0);

QPen bandEdgePen(bool conduction)
{
    return guidePen(conduction ? conductionColour : valenceColour, Qt::SolidLine);
}

QPen impurityLevelPen(bool donor)
{
    return guidePen(donor ? conductionColour : valenceColour,
                    donor ? Qt::DashLine : Qt::DashDotLine);
}

} // namespace

std::vector<BandDiagramLevel> bandDiagramLevels(const std::vector<ImpurityLevel> &levels,
                                                const std::vector<double> &energiesMeV)
{
    std::vector<BandDiagramLevel> lines;
    lines.reserve(levels.size());
    // Stops at the shorter list, so a level without an energy is left out instead of reading past
    // the end.
    for (std::size_t index = 0; index < levels.size() && index < energiesMeV.size(); ++index)
        lines.push_back({fromStd(levels[index].element), energiesMeV[index]});
    return lines;
}

std::vector<Chart::Guide> bandDiagramGuides(const ChartSeries *bandgap,
                                            const std::vector<BandDiagramLevel> &donors,
                                            const std::vector<BandDiagramLevel> &acceptors)
{
    std::vector<Chart::Guide> guides;
    guides.reserve(2 + donors.size() + acceptors.size());
    guides.push_back({bandgap, true, 0, bandEdgePen(true), QStringLiteral("Ec")});
    guides.push_back({bandgap, false, 0, bandEdgePen(false), QStringLiteral("Ev")});
    // Energies come in meV and offsets are in eV: a donor at 45 meV gets -0.045, just below Ec.
    for (const BandDiagramLevel &donor : donors) {
        guides.push_back({bandgap, true, -donor.ionizationEnergyMeV / 1000, impurityLevelPen(true),
                          donor.element});
    }
    // Acceptors count upwards from Ev, so the sign stays positive: 45 meV gives 0.045.
    for (const BandDiagramLevel &acceptor : acceptors) {
        guides.push_back({bandgap, false, acceptor.ionizationEnergyMeV / 1000,
                          impurityLevelPen(false), acceptor.element});
    }
    return guides;
}

} // namespace quorvane
