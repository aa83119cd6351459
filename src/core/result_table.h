// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The data table of a run: its columns, their titles and the texts of its rows.

#include "core/carrier_solver.h"
#include <array>
#include <string>
#include <string_view>

namespace quorvane {

// The data table's columns, left to right.
enum class ResultColumn { Temperature, Electrons, Holes, Fermi, Bandgap, Count };
inline constexpr int ResultColumnCount = static_cast<int>(ResultColumn::Count);

// The five texts of one data-table row: T in general format (10 digits, 15 for an intrinsic
// run), n and p scientific, Ef and Eg fixed.
using ResultTexts = std::array<std::string, ResultColumnCount>;
// The titles of the data table's columns, in the order of ResultTexts.
inline constexpr std::array<std::string_view, ResultColumnCount> ResultColumnTitles
    = {"Temperature[K]", "Density of free electrons[cm^-3]", "Density of free holes[cm^-3]",
       "Fermi energy level[eV]", "Energy bandgap[eV]"};
ResultTexts formatResultRow(const ResultRow &row, bool intrinsic, char decimalSeparator = '.');
// The one text of `column` that formatResultRow gives, for a view that shows a few cells of a
// large table.
std::string formatResultCell(const ResultRow &row, ResultColumn column, bool intrinsic,
                             char decimalSeparator = '.');
// The number of `row` that `column` shows.
double resultValue(const ResultRow &row, ResultColumn column);

} // namespace quorvane
