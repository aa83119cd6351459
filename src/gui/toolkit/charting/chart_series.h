// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QPointF>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class QCPGraph;
class QCustomPlot;
class QPen;

namespace quorvane {

class SeriesSource;
struct SeriesData;

// One series of a chart, addressed by its fixed position. It shows the points of a source kept
// elsewhere, read in ascending x whatever the source's order: index 0 is the leftmost point.
// A redraw reads the points in view, or, where more of them than pixels fall in view, the least
// and greatest value of each pixel column, so it costs no more than the plot's width however
// many points the source holds.
class ChartSeries
{
public:
    enum class Kind { Line, Point };
    // The marker a point series draws: circles for the computed points, other shapes to tell
    // other points apart (measured ones).
    enum class PointShape { Circle, Square, Triangle };
    // What the chart hears of: both can end a range the user zoomed to.
    enum class Change { Activity, Cleared };

    // `id` names the series for good ("inverseElectronLine"); it may be empty.
    ChartSeries(QCustomPlot *plot, Kind kind, const QColor &colour,
                std::function<void(Change)> changed = {}, QString id = {});

    Kind kind() const { return m_kind; }
    const QString &id() const { return m_id; }

    // An inactive series is not drawn, leaves the automatic axis ranges alone and cannot
    // be clicked.
    void setActive(bool active);
    bool isActive() const;

    // Shows the points of `source` (none for null); a source may back several series, as a
    // line and its point twin. Asks for a repaint.
    void setSource(std::shared_ptr<const SeriesSource> source);
    // Shows these few points, held by the series (the pointer's mark).
    void setPoints(std::vector<QPointF> points);
    // Shows no points.
    void clear();

    // The points in ascending x.
    int count() const;
    double xAt(int index) const;
    double yAt(int index) const;
    // The first index whose x is at least, or more than, `x`; count() when there is none.
    int firstIndexFrom(double x) const;
    int firstIndexAbove(double x) const;

    QCPGraph *graph() const { return m_graph; }
    // Hollow markers stand for points drawn but left out of something (a fit's range).
    void setPointShape(PointShape shape, bool hollow = false);
    // The pen of a line series (a dashed one for a curve to compare against).
    void setLinePen(const QPen &pen);
    // A series the pointer cannot pick: a curve drawn only to compare against.
    void setPickable(bool pickable) { m_pickable = pickable; }
    bool isPickable() const { return m_pickable; }
    // The series' entry in the chart's legend, shown while it is active and has points; an
    // empty name (the start) gives it none.
    void setLegendName(const QString &name) { m_legendName = name; }
    const QString &legendName() const { return m_legendName; }
    // The points this series shows, read in ascending x, for the guide lines drawn from them:
    // they read whichever source the series has when drawn.
    std::shared_ptr<const SeriesData> points() const;

    // Circle diameter of point series, in pixels.
    static constexpr double pointSize = 7.0;

private:
    QCustomPlot *m_plot;
    std::shared_ptr<SeriesData> m_data;
    QCPGraph *m_graph;
    Kind m_kind;
    std::function<void(Change)> m_changed;
    QColor m_colour;
    QString m_id;
    bool m_pickable = true;
    QString m_legendName;
};

} // namespace quorvane
