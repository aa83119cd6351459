// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QString>

#include <QSharedPointer>

#include <functional>

class QCPGraph;
class QCustomPlot;
class QPen;

namespace quorvane {

class SeriesPoints;

// One series of a chart, addressed by its fixed position. x values stay ascending: a point
// is inserted at its x position (appends and prepends are amortised O(1)).
class ChartSeries
{
public:
    enum class Kind { Line, Point };
    // What the chart hears of: both can end a range the user zoomed to.
    enum class Change { Activity, Cleared };

    ChartSeries(QCustomPlot *plot, Kind kind, const QColor &colour,
                std::function<void(Change)> changed = {});

    Kind kind() const { return m_kind; }
    QColor Colour() const { return m_colour; }

    // An inactive series is not drawn, leaves the automatic axis ranges alone and cannot
    // be clicked.
    void SetActive(bool active);
    bool Active() const;

    // Empties the series and gives its memory back.
    void Clear();
    // Room for `count` points in an empty series, so that a long sweep's points take one
    // allocation of the size they need; nothing for a series that holds points.
    void Reserve(int count);
    void AddXY(double x, double y);
    // The label and colour of a single point are not shown by this chart; accepted so
    // callers can pass what they have.
    void AddXY(double x, double y, const QString &label, const QColor &colour);
    // Adds without asking for a repaint: a sweep adds many points per frame and repaints
    // its charts at a steady rate itself.
    void AddXYWithoutRepaint(double x, double y);
    int Count() const;
    double XValue(int index) const;
    double YValue(int index) const;

    // Makes this series show the very points of `other`: adding to or clearing either
    // changes both, so a pair must be filled through one of the two only.
    void ShareDataWith(ChartSeries &other);

    QCPGraph *graph() const { return m_graph; }
    // A line on `plot` through this series' points, each moved along the value axis by
    // `offset`, or, when `followValues` is false, level at `offset` across the same x range.
    // It keeps no points of its own: it draws and fits the axes from this series' store, so a
    // guide to a million-point series costs no memory. Only for a linear value axis. The plot
    // owns the graph.
    QCPGraph *AddGuideGraph(QCustomPlot *plot, bool followValues, double offset,
                            const QPen &pen) const;

    // Circle diameter of point series, in pixels.
    static constexpr double pointSize = 7.0;

private:
    QCustomPlot *m_plot;
    QCPGraph *m_graph;
    QSharedPointer<SeriesPoints> m_points;
    Kind m_kind;
    QColor m_colour;
    std::function<void(Change)> m_changed;
};

} // namespace quorvane
