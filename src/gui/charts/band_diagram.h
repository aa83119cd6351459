// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The band diagram on a chart of the Fermi level: the band edges and the impurity levels of the
// run shown, as thin guide lines around the Fermi level. Energies are measured from the
// valence band edge, as the Fermi level is: Ev = 0 and Ec = Eg, each level at its ionization
// energy from its band edge. Ec is the band gap itself, narrowed where the run's model narrows
// it, and each donor level a constant offset from it, so these lines draw from the band-gap
// series' points and keep none of their own.

#include "core/carrier_solver.h"
#include "core/impurity_level.h"
#include "gui/toolkit/charting/chart.h"

#include <QString>

#include <vector>

namespace quorvane {

// One impurity level of a run: its element as typed and its ionization energy (meV, from its
// band edge).
struct BandDiagramLevel
{
    QString element;
    double ionizationEnergyMeV = 0;
};

// The levels a run uses: their elements as typed, their energies (meV) where the run's solver
// places them (CarrierSolver::ionizationEnergiesMeV()).
std::vector<BandDiagramLevel> bandDiagramLevels(const std::vector<ImpurityLevel> &levels,
                                                const std::vector<double> &energiesMeV);

// Ec and Ev, then each donor and each acceptor level, labelled, following `bandgap`: the
// conduction side in the electrons' colour, the valence side in the holes', darker, the edges
// solid, the levels broken.
std::vector<Chart::Guide> bandDiagramGuides(const ChartSeries *bandgap,
                                            const std::vector<BandDiagramLevel> &donors,
                                            const std::vector<BandDiagramLevel> &acceptors);

} // namespace quorvane
