// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/boltzmann_validity.h"

#include "core/number_format.h"
#include "core/physical_constants.h"

namespace quorvane {

// Judges each row of a Boltzmann sweep by how far its Fermi level lies from the band edges,
// gathers neighbouring rows outside into ranges, and words those ranges for the user. Rows enter
// through add() in sweep order. The temperature ranges and the place ranges grow together, so
// entry i of one list describes the same rows as entry i of the other. The text functions keep no
// state: they format the ends first, then join them into one sentence.
bool outsideBoltzmannValidity(const ResultRow &row)
{
    using namespace PhysicalConstants;
    // At 300 K kT is about 0.0259 eV, so the margin is about 0.0776 eV: with Eg = 1.12 eV a row is
    // inside for Ef between about 0.078 and 1.042. A NaN fails the comparisons below and so counts
    // as outside.
    const double margin = BoltzmannValidityMargin * k * row.T / q; // eV
    // Ev = 0 and Ec = Eg: the level is outside unless it is more than the margin inside both.
    return !(row.Eg - row.Ef > margin && row.Ef > margin);
}

BoltzmannValidityRanges::BoltzmannValidityRanges(Statistics statistics)
    : m_applies(statistics == Statistics::Boltzmann)
{ }

bool BoltzmannValidityRanges::add(const ResultRow &row)
{
    const bool outside = m_applies && outsideBoltzmannValidity(row);
    // Rows inside validity take a place too, so a range's places stay those of the whole sweep.
    const std::size_t place = m_rowCount++;
    if (outside) {
        // m_previousOutside is set only after a range was pushed, so back() exists here. If places
        // 0, 1 and 3 are outside, the ranges are 0 to 1 and 3 to 3.
        if (m_previousOutside) {
            m_ranges.back().lastT = row.T;
            m_rowRanges.back().last = place;
        } else {
            m_ranges.push_back({row.T, row.T});
            m_rowRanges.push_back({place, place});
        }
    }
    m_previousOutside = outside;
    return outside;
}

bool BoltzmannValidityRanges::add(std::span<const ResultRow> rows)
{
    bool changed = false;
    // add(row) stands left of the || so that it runs for each row; the other way round, rows after
    // the first change would be dropped.
    for (const ResultRow &row : rows)
        changed = add(row) || changed;
    return changed;
}

std::vector<RangeTexts> temperatureRangeTexts(const std::vector<TemperatureRange> &ranges,
                                              char decimalSeparator)
{
    // The table's temperature texts, at the digits of a run with impurities.
    constexpr int Digits = 10;
    std::vector<RangeTexts> texts;
    texts.reserve(ranges.size());
    for (const TemperatureRange &range : ranges) {
        texts.push_back({formatGeneral(range.firstT, Digits, decimalSeparator),
                         formatGeneral(range.lastT, Digits, decimalSeparator)});
    }
    return texts;
}

std::string rangeListText(std::string_view unit, const std::vector<RangeTexts> &ranges)
{
    std::string text;
    for (std::size_t i = 0; i < ranges.size(); ++i) {
        if (i > 0)
            text += ", ";
        text += ranges[i].first;
        // Compares the texts, not the numbers: ends that format alike are named once.
        if (ranges[i].last != ranges[i].first)
            text += "–" + ranges[i].last;
        text += ' ';
        text += unit;
    }
    return text;
}

std::string boltzmannValidityMessage(const std::vector<TemperatureRange> &ranges,
                                     char decimalSeparator)
{
    return boltzmannValidityMessage("T", "K", temperatureRangeTexts(ranges, decimalSeparator));
}

std::string boltzmannValidityMessage(std::string_view quantity, std::string_view unit,
                                     const std::vector<RangeTexts> &ranges)
{
    if (ranges.empty())
        return {};
    std::string message = "Boltzmann statistics is not valid for ";
    message += quantity;
    message += " = ";
    message += rangeListText(unit, ranges);
    constexpr int MarginDigits = 10;
    message += " (Fermi level within " + formatGeneral(BoltzmannValidityMargin, MarginDigits)
        + " kT of a band edge)";
    return message;
}

std::string intrinsicFormulaMessage()
{
    return "Equal donor and acceptor totals: Boltzmann statistics takes the intrinsic formula "
           "n = p = ni and leaves the levels out (Fermi-Dirac statistics solves neutrality with "
           "them)";
}

std::string joinedRunMessages(const std::string &first, const std::string &second)
{
    // With one of them empty the sum is just the other, without a separator.
    if (first.empty() || second.empty())
        return first + second;
    return first + ". " + second;
}

} // namespace quorvane
