// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The charting's own parts behind ChartSeries and the guide lines: a series' source read in
// ascending x, and the graph that draws it. Not for the panels: they use Chart and ChartSeries.

#include "gui/toolkit/charting/chart_series.h"
#include "gui/toolkit/charting/series_source.h"

#include <qcustomplot.h>

#include <memory>

namespace quorvane {

// A series' source read in ascending x, shared with the guides drawn from it, so that they
// follow it when the series is given another source.
struct SeriesData
{
    std::shared_ptr<const SeriesSource> source;

    int count() const { return source ? source->count() : 0; }
    // The source's index of the point at `index` in ascending x.
    int sourceIndex(int index) const
    {
        return source->descending() ? source->count() - 1 - index : index;
    }
    double x(int index) const { return source->x(sourceIndex(index)); }
    double y(int index) const { return source->y(sourceIndex(index)); }

    // The first index in [lower, upper) at which `before` no longer holds (it holds for a
    // leading run only); upper when it holds throughout.
    template<typename Before> int firstIndexNot(Before before, int lower, int upper) const
    {
        while (lower < upper) {
            const int middle = lower + (upper - lower) / 2;
            if (before(x(middle)))
                lower = middle + 1;
            else
                upper = middle;
        }
        return lower;
    }
    int firstIndexFrom(double key, int lower, int upper) const
    {
        return firstIndexNot([key](double x) { return x < key; }, lower, upper);
    }
    int firstIndexFrom(double key) const { return firstIndexFrom(key, 0, count()); }
    int firstIndexAbove(double key) const
    {
        return firstIndexNot([key](double x) { return x <= key; }, 0, count());
    }

    ValueSummary &summary() const;
    ValueSummary::Extremes extremes(int first, int end) const;
};

// Where a guide's values lie: its source's moved by an offset, or level at it.
struct ValueShift
{
    bool followValues = true;
    double offset = 0;

    double operator()(double y) const { return followValues ? y + offset : offset; }
};

// A graph that draws a series' source. Before each redraw it loads the points in view into its
// own small store, where QCPGraph draws them; where there are more of them than twice the
// pixels across, each pixel column's points are summed up by their first, least, greatest and
// last values for a line, and for circles by the least and greatest values of spans of points
// narrow enough that the circles between them touch. A line whose values in view are all the
// same is the straight line between its ends.
class SourceGraph : public QCPGraph
{
public:
    SourceGraph(QCPAxis *keyAxis, QCPAxis *valueAxis, std::shared_ptr<const SeriesData> data,
                ChartSeries::Kind kind, ValueShift shift = {});

    QCPRange getKeyRange(bool &foundRange, QCP::SignDomain inSignDomain) const override;
    QCPRange getValueRange(bool &foundRange, QCP::SignDomain inSignDomain,
                           const QCPRange &inKeyRange) const override;

    // The ranges this graph would report for `data` moved by `shift`.
    static QCPRange keyRange(const SeriesData &data, bool &foundRange,
                             QCP::SignDomain inSignDomain);
    static QCPRange valueRange(const SeriesData &data, ValueShift shift, bool &foundRange,
                               QCP::SignDomain inSignDomain, const QCPRange &inKeyRange);

    // Draws `data` moved by `shift` with this graph's style, as a graph of its own would: one
    // hidden graph draws every guide line of a chart, so that a thousand of them cost no
    // thousand plottables.
    void drawInstead(QCPPainter *painter, std::shared_ptr<const SeriesData> data, ValueShift shift);

protected:
    void draw(QCPPainter *painter) override;

private:
    static constexpr int DeepestSplit = 8;

    void loadPointsInView();
    void summarise(QVector<QCPGraphData> &points, int first, int end) const;
    void addExtremes(QVector<QCPGraphData> &points, int first, int end, int depth) const;
    std::pair<double, bool> rowOnScreen(double value) const;

    std::shared_ptr<const SeriesData> m_data;
    ChartSeries::Kind m_kind;
    ValueShift m_shift;
};

} // namespace quorvane
