// SPDX-License-Identifier: GPL-3.0-or-later
// A chart's answers to the mouse: the zoom rectangle, scrolling with the right button, the
// wheel, a double click back to the whole view, and the hit tests that tell which point of
// which series a click meant.
#include "gui/toolkit/charting/chart.h"

#include <QMouseEvent>
#include <QRubberBand>
#include <QWheelEvent>

#include <qcustomplot.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace quorvane {

namespace {

double squaredDistanceToSegment(const QPointF &p, const QPointF &a, const QPointF &b)
{
    const QPointF ab = b - a;
    const double lengthSquared = QPointF::dotProduct(ab, ab);
    double t = lengthSquared > 0 ? QPointF::dotProduct(p - a, ab) / lengthSquared : 0.0;
    t = std::clamp(t, 0.0, 1.0);
    const QPointF d = p - (a + t * ab);
    return QPointF::dotProduct(d, d);
}

// The narrowest range, relative to its values, an axis may be zoomed to: below it the tick
// labels could no longer tell the ticks apart.
constexpr double narrowestRelativeRange = 1e-9;

// A zoom rectangle with a side shorter than this is a slip of the hand, not a range.
constexpr int shortestZoomSide = 5;

// The pixel coordinate of `position` along `axis`.
double along(const QCPAxis *axis, const QPointF &position)
{
    return axis->orientation() == Qt::Horizontal ? position.x() : position.y();
}

bool finitePoint(const QPointF &p)
{
    return std::isfinite(p.x()) && std::isfinite(p.y());
}

} // namespace

void Chart::pressed(QMouseEvent *event)
{
    // Another button pressed while one is held joins no gesture; but when the release of
    // the held one never came (the window lost the mouse), a press starts afresh.
    if (m_gesture != Gesture::None && event->buttons().testFlag(m_pressButton))
        return;
    m_zoomBand->hide();
    m_gesture = Gesture::Pressed;
    m_pressButton = event->button();
    m_pressWithShift = event->modifiers().testFlag(Qt::ShiftModifier);
    m_pressPosition = event->position().toPoint();
}

void Chart::moved(QMouseEvent *event)
{
    follow(event->position().toPoint());
}

// Turns a press into a drag once the mouse has gone far enough, and carries a drag on.
void Chart::follow(const QPoint &position)
{
    if (m_gesture == Gesture::Pressed) {
        if ((position - m_pressPosition).manhattanLength() < QApplication::startDragDistance())
            return;
        const bool inPlotArea = m_plot->axisRect()->rect().contains(m_pressPosition);
        if (inPlotArea && m_pressButton == Qt::LeftButton && m_pressWithShift && m_rangeSelection) {
            m_gesture = Gesture::Selecting;
        } else if (inPlotArea && m_pressButton == Qt::LeftButton) {
            m_gesture = Gesture::Zooming;
        } else if (inPlotArea && m_pressButton == Qt::RightButton) {
            m_gesture = Gesture::Scrolling;
            m_scrollStartX = {m_plot->xAxis->range().lower, m_plot->xAxis->range().upper};
            m_scrollStartY = {m_plot->yAxis->range().lower, m_plot->yAxis->range().upper};
        } else {
            m_gesture = Gesture::Ignored;
        }
    }
    if (m_gesture == Gesture::Zooming) {
        m_zoomBand->setGeometry(QRect(m_pressPosition, position).normalized()
                                & m_plot->axisRect()->rect());
        m_zoomBand->show();
    } else if (m_gesture == Gesture::Selecting) {
        // A span of x: the band runs the plot's height.
        const QRect area = m_plot->axisRect()->rect();
        m_zoomBand->setGeometry(
            QRect(QPoint(m_pressPosition.x(), area.top()), QPoint(position.x(), area.bottom()))
                .normalized()
            & area);
        m_zoomBand->show();
    } else if (m_gesture == Gesture::Scrolling) {
        scrollTo(position);
    }
}

void Chart::released(QMouseEvent *event)
{
    if (m_gesture == Gesture::None || event->button() != m_pressButton)
        return;
    const QPoint position = event->position().toPoint();
    follow(position);
    const Gesture gesture = m_gesture;
    const Qt::MouseButton button = m_pressButton;
    m_gesture = Gesture::None;
    m_pressButton = Qt::NoButton;
    m_zoomBand->hide();
    if (gesture == Gesture::Pressed)
        click(m_pressPosition, button);
    else if (gesture == Gesture::Selecting)
        selectRange(m_pressPosition, position);
    else if (gesture == Gesture::Zooming && position.x() < m_pressPosition.x())
        resetZoom();
    else if (gesture == Gesture::Zooming)
        zoomTo(m_pressPosition, position);
}

void Chart::doubleClicked(QMouseEvent *event)
{
    // The double-click stands for the second press of a pair.
    pressed(event);
    if (event->button() != Qt::LeftButton)
        return;
    // Its release is no click: the point under it may move once the ranges are back.
    m_gesture = Gesture::Ignored;
    resetZoom();
}

void Chart::selectRange(const QPoint &from, const QPoint &to)
{
    const QRect area = m_plot->axisRect()->rect();
    const auto inArea = [&area](int x) {
        return std::clamp(x, area.left(), area.right() + 1);
    };
    const double fromX = m_plot->xAxis->pixelToCoord(inArea(from.x()));
    const double toX = m_plot->xAxis->pixelToCoord(inArea(to.x()));
    if (std::isfinite(fromX) && std::isfinite(toX))
        emit rangeSelected(fromX, toX);
}

void Chart::click(const QPoint &position, Qt::MouseButton button)
{
    // Beyond the plot area lie only points and lines the user cannot see while zoomed.
    const double reach = ChartSeries::pointSize / 2 + clickTolerance;
    if (!QRectF(m_plot->axisRect()->rect())
             .adjusted(-reach, -reach, reach, reach)
             .contains(position))
        return;
    int seriesIndex = -1;
    int valueIndex = -1;
    if (hitTest(position, &seriesIndex, &valueIndex))
        emit seriesClicked(seriesIndex, valueIndex);
    else if (button == Qt::RightButton)
        emit menuRequested(m_plot->mapToGlobal(position));
}

void Chart::wheelTurned(QWheelEvent *event)
{
    const QPointF position = event->position();
    if (m_gesture == Gesture::Zooming || m_gesture == Gesture::Scrolling
        || !m_plot->axisRect()->rect().contains(position.toPoint())) {
        return;
    }
    const double notches = event->angleDelta().y() / 120.0;
    if (notches == 0)
        return;
    const double factor = std::pow(wheelZoomFactor, notches);
    bool changed = false;
    for (QCPAxis *axis : {m_plot->xAxis, m_plot->yAxis}) {
        // The value under the cursor stays where it is, on a log axis in log space.
        const double centre = axis->pixelToCoord(along(axis, position));
        const QCPRange range = axis->range();
        if (isLogarithmic(axis)) {
            changed |= setUserRange(axis, centre * std::pow(range.lower / centre, factor),
                                    centre * std::pow(range.upper / centre, factor));
        } else {
            changed |= setUserRange(axis, centre + (range.lower - centre) * factor,
                                    centre + (range.upper - centre) * factor);
        }
    }
    event->accept();
    if (!changed)
        return;
    m_zoomed = true;
    m_plot->replot(QCustomPlot::rpQueuedReplot);
}

void Chart::zoomTo(const QPoint &corner, const QPoint &oppositeCorner)
{
    // The axes map the plot area's edges, right and bottom included, to their range ends.
    const QRect area = m_plot->axisRect()->rect();
    const auto clampTo = [](int value, int low, int length) {
        return double(std::clamp(value, low, low + length));
    };
    const double left = clampTo(std::min(corner.x(), oppositeCorner.x()), area.x(), area.width());
    const double right = clampTo(std::max(corner.x(), oppositeCorner.x()), area.x(), area.width());
    const double top = clampTo(std::min(corner.y(), oppositeCorner.y()), area.y(), area.height());
    const double bottom
        = clampTo(std::max(corner.y(), oppositeCorner.y()), area.y(), area.height());
    if (right - left < shortestZoomSide || bottom - top < shortestZoomSide)
        return;
    QCPAxis *xAxis = m_plot->xAxis;
    QCPAxis *yAxis = m_plot->yAxis;
    const bool xChanged
        = setUserRange(xAxis, xAxis->pixelToCoord(left), xAxis->pixelToCoord(right));
    const bool yChanged
        = setUserRange(yAxis, yAxis->pixelToCoord(bottom), yAxis->pixelToCoord(top));
    if (!xChanged && !yChanged)
        return;
    m_zoomed = true;
    m_plot->replot(QCustomPlot::rpQueuedReplot);
}

void Chart::scrollTo(const QPoint &position)
{
    scrollAxis(m_plot->xAxis, m_scrollStartX, m_pressPosition.x(), position.x());
    scrollAxis(m_plot->yAxis, m_scrollStartY, m_pressPosition.y(), position.y());
    m_zoomed = true;
    m_plot->replot(QCustomPlot::rpQueuedReplot);
}

// Moves `axis` from its range at the start of the scroll so that the value that lay under
// pixel `from` then lies under pixel `to`.
void Chart::scrollAxis(QCPAxis *axis, const AxisRange &start, double from, double to)
{
    axis->setRange(start.lower, start.upper);
    const double fromValue = axis->pixelToCoord(from);
    const double toValue = axis->pixelToCoord(to);
    if (isLogarithmic(axis)) {
        const double ratio = fromValue / toValue;
        setUserRange(axis, start.lower * ratio, start.upper * ratio);
    } else {
        const double shift = fromValue - toValue;
        setUserRange(axis, start.lower + shift, start.upper + shift);
    }
}

// Sets a range the user chose, unless it is too narrow to show or not a range at all.
bool Chart::setUserRange(QCPAxis *axis, double lower, double upper)
{
    if (lower > upper)
        std::swap(lower, upper);
    if (!std::isfinite(lower) || !std::isfinite(upper) || !QCPRange::validRange(lower, upper))
        return false;
    const bool wideEnough = isLogarithmic(axis)
        ? lower > 0 && upper / lower - 1 > narrowestRelativeRange
        : upper - lower > narrowestRelativeRange * std::max(std::abs(lower), std::abs(upper));
    if (!wideEnough)
        return false;
    axis->setRange(lower, upper);
    return true;
}

bool Chart::hitTest(const QPointF &position, int *seriesIndex, int *valueIndex) const
{
    for (int index = seriesCount() - 1; index >= 0; --index) {
        const ChartSeries &series = seriesAt(index);
        if (!series.isActive() || !series.isPickable() || series.count() == 0)
            continue;
        const int hit = series.kind() == ChartSeries::Kind::Point ? hitPoint(series, position)
                                                                  : hitLine(series, position);
        if (hit >= 0) {
            *seriesIndex = index;
            *valueIndex = hit;
            return true;
        }
    }
    return false;
}

// The indexes [first, end) of `series` whose points lie within `pixels` of `position` along
// the key axis, and one more on each side, so that a segment crossing the band is in as well.
std::pair<int, int> Chart::indexesNear(const ChartSeries &series, const QPointF &position,
                                       double pixels) const
{
    const QCPAxis *keys = series.graph()->keyAxis();
    double lower = keys->pixelToCoord(along(keys, position) - pixels);
    double upper = keys->pixelToCoord(along(keys, position) + pixels);
    if (lower > upper)
        std::swap(lower, upper);
    return {std::max(series.firstIndexFrom(lower) - 1, 0),
            std::min(series.firstIndexAbove(upper) + 1, series.count())};
}

int Chart::hitPoint(const ChartSeries &series, const QPointF &position) const
{
    const QCPGraph *graph = series.graph();
    const double radius = ChartSeries::pointSize / 2 + clickTolerance;
    const auto [first, end] = indexesNear(series, position, radius);
    double best = radius * radius;
    int bestIndex = -1;
    for (int index = first; index < end; ++index) {
        const QPointF p = graph->coordsToPixels(series.xAt(index), series.yAt(index));
        if (!finitePoint(p))
            continue;
        const QPointF d = p - position;
        const double distance = QPointF::dotProduct(d, d);
        if (distance <= best) {
            best = distance;
            bestIndex = index;
        }
    }
    return bestIndex;
}

int Chart::hitLine(const ChartSeries &series, const QPointF &position) const
{
    const QCPGraph *graph = series.graph();
    const auto [first, end] = indexesNear(series, position, clickTolerance);
    const double tolerance = clickTolerance * clickTolerance;
    // A press on a point itself names that point; elsewhere on the line it names the
    // segment's lower-index end.
    double bestVertex = tolerance;
    int vertexIndex = -1;
    double bestSegment = tolerance;
    int segmentIndex = -1;
    QPointF previous;
    bool havePrevious = false;
    for (int index = first; index < end; ++index) {
        const QPointF p = graph->coordsToPixels(series.xAt(index), series.yAt(index));
        if (!finitePoint(p)) {
            havePrevious = false;
            continue;
        }
        const QPointF d = p - position;
        const double vertexDistance = QPointF::dotProduct(d, d);
        if (vertexDistance <= bestVertex) {
            bestVertex = vertexDistance;
            vertexIndex = index;
        }
        if (havePrevious) {
            const double segmentDistance = squaredDistanceToSegment(position, previous, p);
            if (segmentDistance < bestSegment) {
                bestSegment = segmentDistance;
                segmentIndex = index - 1;
            }
        }
        previous = p;
        havePrevious = true;
    }
    return vertexIndex >= 0 ? vertexIndex : segmentIndex;
}

} // namespace quorvane
