// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "gui/toolkit/charting/chart_series.h"

#include <QColor>
#include <QElapsedTimer>
#include <QImage>
#include <QPen>
#include <QPoint>
#include <QString>
#include <QWidget>

#include <memory>
#include <utility>
#include <vector>

class QCPAxis;
class QCPLayoutGrid;
class QCPTextElement;
class QCustomPlot;
class QMouseEvent;
class QRubberBand;
class QWheelEvent;

namespace quorvane {

class GuideLines;
class ShadedBands;

// A chart whose series are addressed by their fixed position in its list. Both axes
// follow the active series on every repaint; repaints asked for in quick succession are
// merged into one per frame.
//
// The user can explore it with the mouse: a left-button drag from left to right zooms into
// the dragged rectangle, one from right to left or a double-click returns to the automatic
// ranges, a right-button drag scrolls and the wheel zooms about the cursor. The ranges so
// chosen stay through repaints until a view change (a series switched on or off, an axis
// rescaled or retitled), every series emptied, or resetZoom(). A press and release without
// a drag, with any button, is a click on a series; a right-button click beside every series
// asks for the chart's menu. While range selection is on, a left-button drag with Shift held
// selects a span of x instead of zooming.
class Chart : public QWidget
{
    Q_OBJECT

public:
    explicit Chart(QWidget *parent = nullptr);
    ~Chart() override;

    // A span of x values, in the bottom axis's units.
    struct XRange
    {
        double lower = 0;
        double upper = 0;
    };

    // A thin line that guides the eye, drawn from the points of `source` (a series of this or
    // another chart) moved by `offset` along the value axis, or level at `offset` across the
    // source's x range when `followValues` is false. It is not one of the series: the pointer
    // cannot pick it, but the automatic ranges hold it. `label`, when given, stands above its
    // right end in view.
    struct Guide
    {
        const ChartSeries *source = nullptr;
        bool followValues = true;
        double offset = 0;
        QPen pen;
        QString label;
    };

    // Where a series is drawn: with the others in the order they were added, or behind all of
    // them (curves to compare against).
    enum class Layer { Front, Behind };
    // `id` names the series for good (see ChartSeries::id()).
    ChartSeries &addSeries(ChartSeries::Kind kind, const QColor &colour, Layer layer = Layer::Front,
                           const QString &id = {});
    ChartSeries &seriesAt(int index) { return *m_series.at(size_t(index)); }
    const ChartSeries &seriesAt(int index) const { return *m_series.at(size_t(index)); }
    int seriesCount() const { return int(m_series.size()); }

    void setLeftAxisLogarithmic(bool logarithmic);
    // A log bottom axis labels its decades as powers of ten.
    void setBottomAxisLogarithmic(bool logarithmic);
    bool leftAxisLogarithmic() const;
    // Left-axis labels in the "#.##E-###" form instead of the plain decimal form.
    void setLeftAxisExponentLabels(bool exponentLabels);
    void setBottomAxisTitle(const QString &title);
    QString bottomAxisTitle() const;
    void setLeftAxisTitle(const QString &title);
    QString leftAxisTitle() const;
    void setFootText(const QString &text);
    QString footText() const;
    void setBackgroundColour(const QColor &colour);

    // A light band across the plot over each range, behind the grid and the curves, at least
    // a few pixels wide so that a range of one point shows. The bands do not count for the
    // automatic ranges, and drawing them costs nothing that grows with the points. They show
    // from the next repaint: a chart out of view need not repaint for them.
    void setShadedRanges(std::vector<XRange> ranges);
    const std::vector<XRange> &shadedRanges() const;
    // Replaces every guide line; an empty list takes them all away. For a linear left axis.
    void setGuides(std::vector<Guide> guides);
    int guideCount() const;

    // The colour of the bands.
    static QColor shadingColour() { return QColor(255, 200, 120, 110); }

    // Fits both axes to the active series, unless the user has zoomed or scrolled; point
    // series get room for their end circles.
    void rescale();

    // How render() paints: a bitmap, or vector graphics whose lines keep the width they have on
    // screen relative to the picture; a paged device (PDF) maps the picture onto its page.
    enum class Rendering { Raster, Vector, VectorPage };
    // Draws the chart as it draws itself, on white, at `size`, onto `device`, for a picture;
    // the chart on screen is left as it was.
    void render(QPaintDevice &device, const QSize &size, Rendering rendering);
    // Gives up the user's ranges: the next repaint fits the axes to the data again.
    void resetZoom();
    bool isZoomed() const { return m_zoomed; }
    // Shift-drag selects a span of x (rangeSelected) while this is on; it zooms while off.
    void setRangeSelection(bool on) { m_rangeSelection = on; }
    // Repaints at once.
    void redraw();
    // Repaints once the event loop comes round; requests in between are merged.
    void redrawSoon();
    // How long the last repaint took, fitting the axes included (ms): a sweep spaces its
    // repaints by it, so that a slow painter never takes over the GUI thread.
    double lastRedrawMilliseconds() const { return m_lastRepaintMilliseconds; }

    // Which active series, and which of its values, lie under `position` (plot pixels);
    // the last series in the list is tried first. Returns false when none does.
    bool hitTest(const QPointF &position, int *seriesIndex, int *valueIndex) const;

    // Pixels around a point or a line within which a press still counts as a hit.
    static constexpr double clickTolerance = 3.0;
    // Scale of both axis ranges per notch of the wheel turned away from the user.
    static constexpr double wheelZoomFactor = 0.85;

signals:
    void seriesClicked(int seriesIndex, int valueIndex);
    // The span of x a shift-drag went over, in the order dragged.
    void rangeSelected(double fromX, double toX);
    // A right-button click beside every series, at `globalPosition`.
    void menuRequested(const QPoint &globalPosition);

private:
    // What the mouse button held down is doing.
    enum class Gesture { None, Pressed, Zooming, Selecting, Scrolling, Ignored };
    struct AxisRange
    {
        double lower = 0;
        double upper = 0;
    };

    void pressed(QMouseEvent *event);
    void moved(QMouseEvent *event);
    void follow(const QPoint &position);
    void released(QMouseEvent *event);
    void doubleClicked(QMouseEvent *event);
    void wheelTurned(QWheelEvent *event);
    void seriesChanged(ChartSeries::Change change);
    void click(const QPoint &position, Qt::MouseButton button);
    void selectRange(const QPoint &from, const QPoint &to);
    void updateLegend();
    void placeLegend(bool shown);
    void arrangeLegendColumns();
    void zoomTo(const QPoint &corner, const QPoint &oppositeCorner);
    void scrollTo(const QPoint &position);
    void scrollAxis(QCPAxis *axis, const AxisRange &start, double from, double to);
    bool setUserRange(QCPAxis *axis, double lower, double upper);
    static bool isLogarithmic(const QCPAxis *axis);
    void applyLeftTicker();
    void fitAxes();
    std::pair<int, int> indexesNear(const ChartSeries &series, const QPointF &position,
                                    double pixels) const;
    int hitPoint(const ChartSeries &series, const QPointF &position) const;
    int hitLine(const ChartSeries &series, const QPointF &position) const;

    QCustomPlot *m_plot;
    QCPTextElement *m_footText;
    QRubberBand *m_zoomBand;
    std::vector<std::unique_ptr<ChartSeries>> m_series;
    ShadedBands *m_shading;
    // Every guide and its label, drawn after the series there were when they were set; null
    // while there are none. The plot owns it.
    GuideLines *m_guideLines = nullptr;
    // The row below the plot area that holds the legend while it shows, else null.
    QCPLayoutGrid *m_legendRow = nullptr;
    QElapsedTimer m_repaintClock;
    double m_lastRepaintMilliseconds = 0;
    bool m_exponentLabels = false;
    bool m_zoomed = false;
    Gesture m_gesture = Gesture::None;
    Qt::MouseButton m_pressButton = Qt::NoButton;
    bool m_pressWithShift = false;
    bool m_rangeSelection = false;
    QPoint m_pressPosition;
    // The axis ranges as they were when a scroll began.
    AxisRange m_scrollStartX;
    AxisRange m_scrollStartY;
};

} // namespace quorvane
