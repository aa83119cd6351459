// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <qcustomplot.h>

#include <vector>

namespace quorvane {

class SeriesSource;

// The least and greatest y of a source over any span of its indexes, and the range of all of
// them in each sign domain a chart axis asks for, kept up as points are added: a chart that
// draws one pixel column from thousands of points, or fits its axes to ten million, reads a few
// block extremes instead of every point. Under half a byte per point.
class ValueSummary
{
public:
    struct Extremes
    {
        double lowest = 0;
        double highest = 0;
        bool found = false;
        // A NaN was passed over: a line has a gap there.
        bool skippedNaN = false;

        void take(double value);
        void take(const Extremes &other);
    };

    // Forgets every point: the source was emptied or refilled.
    void reset();
    // Takes in the points the source gained since the last call; starts over when it holds
    // fewer than were taken in.
    void catchUp(const SeriesSource &source);

    // The extremes of the y values at indexes [first, end), NaN skipped.
    Extremes extremes(const SeriesSource &source, int first, int end) const;
    // The range of every y in `domain`, found as QCPDataContainer::valueRange finds it.
    QCPRange valueRange(QCP::SignDomain domain, bool *found) const;

    // The range of values within a sign domain, by the same comparisons, in the same order, as
    // QCPDataContainer::valueRange makes.
    struct DomainRange
    {
        QCPRange range;
        bool haveLower = false;
        bool haveUpper = false;

        void take(double value, bool inDomain);
        static bool inDomain(double value, QCP::SignDomain domain);
    };

private:
    static constexpr int BlockSize = 64;
    static constexpr int SuperBlockSize = BlockSize * BlockSize;

    // Extremes of each whole block of values, and of each whole block of blocks.
    std::vector<Extremes> m_blocks;
    std::vector<Extremes> m_superBlocks;
    Extremes m_openBlock;
    Extremes m_openSuperBlock;
    DomainRange m_anySign;
    DomainRange m_negative;
    DomainRange m_positive;
    int m_count = 0;
};

} // namespace quorvane
