// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace quorvane {

// How the free electrons and holes fill their bands. Boltzmann is the designed model, exact
// only while the Fermi level stays a few kT inside the gap; Fermi-Dirac holds wherever it lies,
// in a band included.
enum class Statistics { Boltzmann, FermiDirac };

} // namespace quorvane
