// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Where a Boltzmann run leaves the designed model's validity: the rows whose Fermi level lies
// within 3 kT of a band edge or beyond it, gathered into ranges as the rows come (of
// temperatures, and of the rows' places in the sweep for sweeps of another quantity), and the one
// sentence that names them. The window and the batch tool both use this.

#include "core/carrier_solver.h"
#include "core/statistics.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quorvane {

// How near a band edge, in kT, the Fermi level of a valid Boltzmann row may come: at 3 kT
// Boltzmann overstates the density by about 2 %, and the gap-bound search pins the level at the
// edge it cannot pass.
inline constexpr double BoltzmannValidityMargin = 3;

// True when (Ef - Ec) / kT > -3 or (Ev - Ef) / kT > -3.
bool outsideBoltzmannValidity(const ResultRow &row);

// Rows of one sweep next to each other, T in K from the first row's to the last one's.
struct TemperatureRange
{
    double firstT = 0.0;
    double lastT = 0.0;
};

// Rows of one sweep next to each other by their places in it, counted from 0, first to last.
struct RowRange
{
    bool operator==(const RowRange &) const = default;

    std::size_t first = 0;
    std::size_t last = 0;
};

// The ranges of one run's rows outside Boltzmann validity, kept up to date row by row at a
// constant cost per row, so a caller can follow a sweep as its rows arrive. A Fermi-Dirac run
// has none: it is valid wherever the Fermi level lies.
class BoltzmannValidityRanges
{
public:
    explicit BoltzmannValidityRanges(Statistics statistics);

    // The next rows, in sweep order. True when ranges() changed: a range began or grew.
    bool add(const ResultRow &row);
    bool add(std::span<const ResultRow> rows);

    const std::vector<TemperatureRange> &ranges() const { return m_ranges; }
    // The same ranges by the rows' places, for a sweep whose rows all share one temperature.
    const std::vector<RowRange> &rowRanges() const { return m_rowRanges; }

private:
    bool m_applies;
    bool m_previousOutside = false;
    std::size_t m_rowCount = 0;
    std::vector<TemperatureRange> m_ranges;
    std::vector<RowRange> m_rowRanges;
};

// "Boltzmann statistics is not valid for T = 250–800 K (Fermi level within 3 kT of a band
// edge)", every range listed ("T = 5–40 K, 300 K, ..."), the temperatures as the data table's
// general format writes them; empty when there is no range.
std::string boltzmannValidityMessage(const std::vector<TemperatureRange> &ranges,
                                     char decimalSeparator = '.');

// The ends of one range as the sentence writes them.
struct RangeTexts
{
    std::string first;
    std::string last;
};
// The same sentence for ranges of another quantity: "Boltzmann statistics is not valid for
// Nd1 = 1E19–1E20 cm^-3 (...)" for `quantity` "Nd1" and `unit` "cm^-3"; a range whose ends are
// the same text is named once. Empty when there is no range.
std::string boltzmannValidityMessage(std::string_view quantity, std::string_view unit,
                                     const std::vector<RangeTexts> &ranges);

// The ends of `ranges` as the sentences write them, and the ranges listed: "5–40 K, 300 K".
std::vector<RangeTexts> temperatureRangeTexts(const std::vector<TemperatureRange> &ranges,
                                              char decimalSeparator = '.');
std::string rangeListText(std::string_view unit, const std::vector<RangeTexts> &ranges);

// Said after a Boltzmann run whose equal donor and acceptor totals made the solver take the
// intrinsic formula (CarrierSolver::intrinsicFormulaLeavesOutLevels()).
std::string intrinsicFormulaMessage();

// The sentences said after a run, the validity first; either may be empty.
std::string joinedRunMessages(const std::string &first, const std::string &second);

} // namespace quorvane
