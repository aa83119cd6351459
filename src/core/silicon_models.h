// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Published models of silicon, each exactly as its paper gives it, beside the designed model
// (always the first choice of its enum and the default). Each function states its units; the
// solver takes them at its edges. Every formula uses the program's own constants (q, k, h, m0).
// Each model's full reference, material and published temperature range are its row of the
// model-options table (model_options.cpp).

#include <string_view>

namespace quorvane {

// The effective densities of states of the bands.
enum class DensityOfStatesModel { Designed, Green1990Parametrised, Green1990, Couderc2014 };
// The band gap's temperature dependence.
enum class BandGapModel { Varshni, Passler2002 };
// The ionization energy and the neutral population of a shallow level.
enum class IonizationModel { Constant, Altermatt2006 };
// The band-gap narrowing by heavy doping.
enum class NarrowingModel { None, Slotboom1976, Klaassen1992 };

// The dopants whose levels Altermatt et al. parametrise; every other element keeps its energy.
enum class DopantSpecies { Other, Phosphorus, Arsenic, Boron };

// The species of a donor or acceptor level named `element` (exactly "P", "As" or "B").
DopantSpecies dopantSpecies(std::string_view element, bool donor);

namespace SiliconModels {

// Pässler (2002), silicon's a = 3.23e-4 eV/K, Theta = 446 K, Delta = 0.51. eV, with T in K;
// Eg(0) at T = 0.
double passlerBandGap(double eg0, double T);

// Green (1990), its parametrisation: Nc = 2.86e19 (T/300)^1.58, Nv = 3.10e19 (T/300)^1.85.
// m^-3.
double green1990ParametrisedConduction(double T);
double green1990ParametrisedValence(double T);

// The same paper's full form: the conduction band's mass from the transverse mass
// 0.1905 scaled by Eg(0) / Eg(T) (the gap without narrowing) and the longitudinal 0.9163; the
// valence band's (m_dv/m0)^(3/2) a ratio of quartics in T. m^-3.
double green1990Conduction(double T, double gapRatio);
double green1990Valence(double T);

// Couderc, Amara and Lemiti (2014): 2 (2 pi m0 k T / h^2)^(3/2) times a cubic in T. m^-3.
double couderc2014Conduction(double T);
double couderc2014Valence(double T);

// Altermatt et al. (2006), their Table 1: a level of density N (cm^-3) lies at
// E0 / (1 + (N / Nref)^c) and its neutral population is b(N) = 1 / (1 + (N / Nb)^d) of the
// usual one.
struct AltermattLevel
{
    double energyFactor; // E(N) / E0
    double neutralFactor; // b(N)
    double chargedFactor; // 1 - b(N), the part always charged, formed without cancelling
};
AltermattLevel altermatt2006(DopantSpecies species, double densityPerCm3);

// Slotboom and de Graaff (1976): V1 = 9 meV, Nref = 1e17; Klaassen, Slotboom and de Graaff
// (1992): V1 = 6.92 meV, Nref = 1.3e17. dEg = V1 [ln(N / Nref) + sqrt(ln^2(N / Nref) + 0.5)],
// eV, N the sum of every donor and acceptor density, cm^-3.
double bandGapNarrowing(NarrowingModel model, double totalDensityPerCm3);

} // namespace SiliconModels

} // namespace quorvane
