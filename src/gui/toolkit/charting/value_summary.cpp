// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/toolkit/charting/value_summary.h"

#include "gui/toolkit/charting/series_source.h"

#include <algorithm>
#include <cmath>

namespace quorvane {

// Folds a source's y values into extremes of blocks of 64 and 4096 points and into running ranges
// per sign. catchUp feeds both, starting at the first index not yet taken in; extremes then joins
// whole blocks with single values read from the source, and valueRange returns a running range.
// Both answer only for points catchUp has taken in.
void ValueSummary::Extremes::take(double value)
{
    if (std::isnan(value)) {
        skippedNaN = true;
        return;
    }
    if (!found) {
        lowest = highest = value;
        found = true;
        return;
    }
    lowest = std::min(lowest, value);
    highest = std::max(highest, value);
}

void ValueSummary::Extremes::take(const Extremes &other)
{
    // Carried over even when the other holds no number, so a block of nothing but NaN still
    // reports its gap.
    skippedNaN |= other.skippedNaN;
    if (!other.found)
        return;
    take(other.lowest);
    take(other.highest);
}

void ValueSummary::DomainRange::take(double value, bool inDomain)
{
    if (!inDomain || std::isnan(value))
        return;
    // The flags let the first value replace the initial bounds, whatever these are.
    if (value < range.lower || !haveLower) {
        range.lower = value;
        haveLower = true;
    }
    if (value > range.upper || !haveUpper) {
        range.upper = value;
        haveUpper = true;
    }
}

bool ValueSummary::DomainRange::inDomain(double value, QCP::SignDomain domain)
{
    return domain == QCP::sdBoth || (domain == QCP::sdPositive && value > 0)
        || (domain == QCP::sdNegative && value < 0);
}

void ValueSummary::reset()
{
    *this = ValueSummary();
}

void ValueSummary::catchUp(const SeriesSource &source)
{
    const int count = source.count();
    // Only a smaller count is noticed here; a source refilled with as many points or more needs
    // reset() first.
    if (count < m_count)
        reset();
    for (; m_count < count; ++m_count) {
        const double y = source.y(m_count);
        m_anySign.take(y, true);
        m_negative.take(y, DomainRange::inDomain(y, QCP::sdNegative));
        m_positive.take(y, DomainRange::inDomain(y, QCP::sdPositive));
        m_openBlock.take(y);
        // Index 63 closes the first block and index 4095 the first superblock, whose test is
        // reached only when a block closes, as 4096 is a multiple of 64.
        if ((m_count + 1) % BlockSize != 0)
            continue;
        m_blocks.push_back(m_openBlock);
        m_openSuperBlock.take(m_openBlock);
        m_openBlock = {};
        if ((m_count + 1) % SuperBlockSize != 0)
            continue;
        m_superBlocks.push_back(m_openSuperBlock);
        m_openSuperBlock = {};
    }
}

ValueSummary::Extremes ValueSummary::extremes(const SeriesSource &source, int first, int end) const
{
    Extremes found;
    end = std::min(end, m_count);
    int index = std::max(first, 0);
    while (index < end) {
        const std::size_t block = std::size_t(index / BlockSize);
        const std::size_t superBlock = std::size_t(index / SuperBlockSize);
        // For [60, 200) with those blocks closed, 60 to 63 are read singly, blocks 1 and 2 cover
        // 64 to 191, and 192 to 199 are read singly.
        if (index % SuperBlockSize == 0 && index + SuperBlockSize <= end
            && superBlock < m_superBlocks.size()) {
            found.take(m_superBlocks[superBlock]);
            index += SuperBlockSize;
        } else if (index % BlockSize == 0 && index + BlockSize <= end && block < m_blocks.size()) {
            found.take(m_blocks[block]);
            index += BlockSize;
        } else {
            found.take(source.y(index));
            ++index;
        }
    }
    return found;
}

QCPRange ValueSummary::valueRange(QCP::SignDomain domain, bool *found) const
{
    const DomainRange &known = domain == QCP::sdNegative ? m_negative
        : domain == QCP::sdPositive                      ? m_positive
                                                         : m_anySign;
    *found = known.haveLower && known.haveUpper;
    return known.range;
}

} // namespace quorvane
