// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/toolkit/charting/chart.h"
#include "gui/toolkit/charting/chart_plot.h"
#include "gui/toolkit/charting/series_source.h"

#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>

#include <qcustomplot.h>

#include <cmath>
#include <memory>

using quorvane::Chart;
using quorvane::ChartSeries;
using quorvane::test::plotOf;

namespace {

// Drives a shown chart with synthetic mouse and wheel events and checks the axis ranges and
// signals that result. Each test builds its own ZoomFixture, which turns plot fractions, point
// indexes and pixels into one another using the axes as they currently stand. Expected values must
// therefore be read before a gesture changes the ranges. The test then performs the gesture and
// compares ranges within a tolerance, often again after a redraw to prove that they last. Qt Test
// runs the function ending in _data first, and each of its rows becomes one run of the test with
// that name.
constexpr int pointCount = 10;

// y of point i: a parabola on a linear axis, powers of ten on a log one.
double valueAt(int i, bool logarithmic)
{
    // Both forms give 1 at point 0 and stay positive, so the parabola can also be shown on a
    // logarithmic axis. Point 9 is 82 on the parabola and 1e9 as a power of ten.
    return logarithmic ? std::pow(10.0, i) : 1.0 + i * i;
}

// A shown chart with a line and its points over the same ten values, and a marker series
// holding one of them, as the pointer leaves it.
struct ZoomFixture
{
    // The order of the addSeries calls matters: a test expects the points, added second, to be
    // reported as series 1. The chart is filled, shown and settled here, so tests can read ranges
    // and pixels at once.
    explicit ZoomFixture(bool logarithmic)
    {
        chart.resize(400, 300);
        line = &chart.addSeries(ChartSeries::Kind::Line, Qt::blue);
        points = &chart.addSeries(ChartSeries::Kind::Point, Qt::blue);
        marker = &chart.addSeries(ChartSeries::Kind::Point, Qt::green);
        fill(logarithmic);
        // The marker repeats point 4, which is 17 on the linear chart and 10000 on the logarithmic
        // one, so it adds no value outside those of the line.
        marker->setPoints({{4, valueAt(4, logarithmic)}});
        chart.setLeftAxisLogarithmic(logarithmic);
        chart.show();
        settle();
    }

    // Repaints until the layout holds still: the room kept for the end circles is measured
    // on the plot area of the repaint before.
    void settle()
    {
        chart.redraw();
        chart.redraw();
    }

    // The line and its points show the first `count` values.
    void fill(bool logarithmic, int count = pointCount)
    {
        std::vector<QPointF> values;
        for (int i = 0; i < count; ++i)
            values.emplace_back(i, valueAt(i, logarithmic));
        // Both series get the same source, so each point lies exactly on the line. Every call
        // builds a new source and replaces the old one, so a larger count hands over the whole
        // longer list instead of appending to it.
        const auto source = std::make_shared<quorvane::PointList>(values);
        line->setSource(source);
        points->setSource(source);
    }

    QCustomPlot *plot() const { return plotOf(chart); }
    QCPAxis *xAxis() const { return plotOf(chart)->xAxis; }
    QCPAxis *yAxis() const { return plotOf(chart)->yAxis; }

    // A pixel at the given fractions of the plot area's width and height.
    QPoint at(QPointF fraction) const
    {
        // Vertical fractions count downwards from the top edge, as pixels do, so {0.8, 0.2} is
        // near the upper right corner. The product is cut to a whole pixel: a quarter of a width
        // of 310 is 77.
        const QRect area = plot()->axisRect()->rect();
        return QPoint(area.x() + int(fraction.x() * area.width()),
                      area.y() + int(fraction.y() * area.height()));
    }

    // The result holds only for the current ranges and layout. After a zoom the same point has
    // another pixel, which may lie outside the plot area.
    QPoint pixelOf(int i) const
    {
        // Rounding to a whole pixel means that the value under this pixel is only near the point's
        // own. Tests that need an exact expectation pass the pixel back through valueUnder.
        return line->graph()->coordsToPixels(line->xAt(i), line->yAt(i)).toPoint();
    }

    // Uses the axes' present ranges, so calls with one pixel before and after a gesture show
    // whether the value there has moved.
    QPointF valueUnder(QPoint pixel) const
    {
        return {xAxis()->pixelToCoord(pixel.x()), yAxis()->pixelToCoord(pixel.y())};
    }

    // Press, move in steps, release, as a hand does.
    void drag(Qt::MouseButton button, QPoint from, QPoint to,
              Qt::KeyboardModifiers modifiers = Qt::NoModifier) const
    {
        // The modifiers go with the press and the release only, because QTest::mouseMove takes
        // none.
        QTest::mousePress(plot(), button, modifiers, from);
        // Four moves cover the way in quarters: from (0, 0) to (100, 40) they reach (25, 10), (50,
        // 20), (75, 30) and (100, 40). The last one is exactly the release position, so the
        // release adds no further movement.
        for (int step = 1; step <= 4; ++step)
            QTest::mouseMove(plot(), from + (to - from) * step / 4);
        QTest::mouseRelease(plot(), button, modifiers, to);
    }

    // Positive notches turn the wheel away from the user. All notches travel in one event, so -2
    // is a single event with a delta of -240.
    void turnWheel(QPoint at, int notches) const
    {
        // Qt counts wheel angles in eighths of a degree, and a usual notch of 15 degrees gives
        // 120.
        QWheelEvent event(at, plot()->mapToGlobal(at), QPoint(), QPoint(0, 120 * notches),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        // sendEvent returns only after the event is handled, so a test can read the new ranges
        // right after the call.
        QApplication::sendEvent(plot(), &event);
    }

    Chart chart;
    // These pointers refer to the series that addSeries returned. The fixture never deletes them,
    // and they are set in the constructor before fill uses them.
    ChartSeries *line = nullptr;
    ChartSeries *points = nullptr;
    ChartSeries *marker = nullptr;
};

// The tolerance is relative for large values and absolute below 1: an expected 1e9 may be off by
// 1, an expected 82 by 8.2e-8, and an expected 0.001 by 1e-9. Without the floor of 1, an expected
// zero would allow no rounding error at all.
bool closeTo(double actual, double expected)
{
    return std::abs(actual - expected) <= 1e-9 * std::max(std::abs(expected), 1.0);
}

// Equal ranges, and the same on a log axis where the values span decades.
bool sameRange(const QCPRange &actual, const QCPRange &expected)
{
    // Each bound has its own tolerance, so on a range from 1 to 1e9 the lower bound is still
    // checked to 1e-9.
    return closeTo(actual.lower, expected.lower) && closeTo(actual.upper, expected.upper);
}

// How far a range reaches: its width, in decades on a log axis.
double span(const QCPAxis *axis)
{
    // From 10 to 1000 is 2 decades on a logarithmic axis and 990 on a linear one. Scrolling a
    // logarithmic axis multiplies both bounds by the same factor, which changes their difference
    // but not their ratio, so only the decades can be compared before and after.
    const QCPRange range = axis->range();
    return axis->scaleType() == QCPAxis::stLogarithmic ? std::log10(range.upper / range.lower)
                                                       : range.size();
}

// A range's width relative to its values.
double relativeWidth(const QCPAxis *axis)
{
    // On a logarithmic axis [100, 110] gives 0.1. On a linear one the width is divided by the
    // larger magnitude of the two bounds, so [90, 100] also gives 0.1.
    const QCPRange range = axis->range();
    return axis->scaleType() == QCPAxis::stLogarithmic
        ? range.upper / range.lower - 1
        : range.size() / std::max(std::abs(range.lower), std::abs(range.upper));
}

// Whether the ranges take in all of the parabola.
bool showsAllPoints(const ZoomFixture &fixture)
{
    // The ranges must cover 0 to 9 across and 1 to 82 upwards. The limits are those of the
    // parabola, so this fits only a fixture built as linear, even if its axis is made logarithmic
    // later.
    const QCPRange x = fixture.xAxis()->range();
    const QCPRange y = fixture.yAxis()->range();
    return x.lower <= 0 && x.upper >= pointCount - 1 && y.lower <= valueAt(0, false)
        && y.upper >= valueAt(pointCount - 1, false);
}

// Twelve significant digits keep differences visible that closeTo, with its relative tolerance of
// 1e-9, already rejects.
QString describe(const QCPRange &range)
{
    return QStringLiteral("[%1, %2]").arg(range.lower, 0, 'g', 12).arg(range.upper, 0, 'g', 12);
}

} // namespace

// Exploring a chart with the mouse: zoom, scroll, return to the automatic ranges, and the
// click on a series that must still work as before.
class TestChartZoom : public QObject
{
    Q_OBJECT

private slots:
    // With range selection on, a shift-drag selects the x span and leaves the ranges alone;
    // with it off, the same drag zooms as any drag does.
    void shiftDragSelectsRange_data()
    {
        QTest::addColumn<bool>("selection");
        QTest::newRow("range selection on") << true;
        QTest::newRow("range selection off") << false;
    }
    void shiftDragSelectsRange()
    {
        QFETCH(bool, selection);
        ZoomFixture fixture(true);
        fixture.chart.setRangeSelection(selection);
        const QCPRange xBefore = fixture.xAxis()->range();
        const QPoint from = fixture.at({0.2, 0.3});
        const QPoint to = fixture.at({0.7, 0.8});
        // Both values are read before the first drag, because with selection off the drags change
        // the ranges and the same pixels would then stand for other values.
        const QPointF fromValue = fixture.valueUnder(from);
        const QPointF toValue = fixture.valueUnder(to);

        QSignalSpy selected(&fixture.chart, &Chart::rangeSelected);
        QSignalSpy clicked(&fixture.chart, &Chart::seriesClicked);
        // This drag keeps its x at 0.2, so the span it selects is empty. The next one runs from
        // 0.2 to 0.7 and is the one whose values are checked.
        fixture.drag(Qt::LeftButton, from, fixture.at({0.2, 0.8}), Qt::ShiftModifier);
        fixture.drag(Qt::LeftButton, from, to, Qt::ShiftModifier);

        QCOMPARE(clicked.count(), 0);
        if (!selection) {
            QCOMPARE(selected.count(), 0);
            QVERIFY(fixture.chart.isZoomed());
            return;
        }
        // A drag straight down selects no span worth the name, but is still a selection.
        QCOMPARE(selected.count(), 2);
        // Index 1 is the second drag. It goes from left to right, so its start is the lower end of
        // the span.
        QVERIFY(closeTo(selected.at(1).at(0).toDouble(), fromValue.x()));
        QVERIFY(closeTo(selected.at(1).at(1).toDouble(), toValue.x()));
        QVERIFY(!fixture.chart.isZoomed());
        QVERIFY(sameRange(fixture.xAxis()->range(), xBefore));
    }

    // A right-button click asks for the chart's menu only beside the series: on a point it
    // is the pointer's click, as with the left button; a series that cannot be picked is
    // clicked through.
    void rightClickBesideSeriesAsksForMenu()
    {
        ZoomFixture fixture(false);
        QSignalSpy menu(&fixture.chart, &Chart::menuRequested);
        QSignalSpy clicked(&fixture.chart, &Chart::seriesClicked);

        QTest::mouseClick(fixture.plot(), Qt::RightButton, Qt::NoModifier, fixture.pixelOf(3));
        QCOMPARE(clicked.count(), 1);
        QCOMPARE(menu.count(), 0);

        // The parabola is high at the right edge, so the lower right corner is well away from the
        // line and the points.
        QTest::mouseClick(fixture.plot(), Qt::RightButton, Qt::NoModifier, fixture.at({0.9, 0.9}));
        QCOMPARE(menu.count(), 1);

        // All three series are switched off for picking, since the line runs through the same
        // pixel as point 3. The click count then has to stay at the 1 left by the first click.
        for (ChartSeries *series : {fixture.line, fixture.points, fixture.marker})
            series->setPickable(false);
        QTest::mouseClick(fixture.plot(), Qt::LeftButton, Qt::NoModifier, fixture.pixelOf(3));
        QCOMPARE(clicked.count(), 1);
    }

    void rectangleDragZoomsIn_data()
    {
        QTest::addColumn<bool>("logarithmic");
        QTest::addColumn<int>("fromPoint"); // the press lands on this point: no click
        QTest::addColumn<QPointF>("to"); // fractions of the plot area
        // Every row here drags to the right, because a drag to the left returns to the automatic
        // ranges instead.
        QTest::newRow("linear, up and right") << false << 2 << QPointF(0.8, 0.2);
        QTest::newRow("linear, down and right") << false << 6 << QPointF(0.9, 0.95);
        QTest::newRow("log, up and right") << true << 2 << QPointF(0.8, 0.2);
        QTest::newRow("log, down and right") << true << 6 << QPointF(0.9, 0.95);
    }
    void rectangleDragZoomsIn()
    {
        QFETCH(bool, logarithmic);
        QFETCH(int, fromPoint);
        QFETCH(QPointF, to);
        ZoomFixture fixture(logarithmic);
        const QPoint from = fixture.pixelOf(fromPoint);
        const QPoint end = fixture.at(to);
        // The corners are taken from the pixels, not from the point's own values, since the drag
        // only knows whole pixels. They must be read before it changes the axes.
        const QPointF cornerA = fixture.valueUnder(from);
        const QPointF cornerB = fixture.valueUnder(end);
        QCPRange expectedX(cornerA.x(), cornerB.x());
        QCPRange expectedY(cornerA.y(), cornerB.y());
        // A downward drag starts at the larger y. The expected ranges must run from low to high
        // because sameRange compares lower with lower and upper with upper.
        expectedX.normalize();
        expectedY.normalize();

        QSignalSpy clicked(&fixture.chart, &Chart::seriesClicked);
        fixture.drag(Qt::LeftButton, from, end);
        fixture.chart.redraw(); // the user's ranges outlive repaints

        QCOMPARE(clicked.count(), 0);
        QVERIFY2(sameRange(fixture.xAxis()->range(), expectedX),
                 qPrintable(describe(fixture.xAxis()->range()) + " vs " + describe(expectedX)));
        QVERIFY2(sameRange(fixture.yAxis()->range(), expectedY),
                 qPrintable(describe(fixture.yAxis()->range()) + " vs " + describe(expectedY)));
    }

    void gestureReturnsToAutomaticRanges_data()
    {
        QTest::addColumn<bool>("logarithmic");
        // The text picks the branch in the test by exact match, and any text other than the two
        // drags runs the double-click.
        QTest::addColumn<QString>("gesture");
        QTest::newRow("linear, drag from right to left") << false << "right to left";
        QTest::newRow("linear, drag to the upper left") << false << "upper left";
        QTest::newRow("linear, double-click") << false << "double-click";
        QTest::newRow("log, drag from right to left") << true << "right to left";
        QTest::newRow("log, double-click") << true << "double-click";
    }
    void gestureReturnsToAutomaticRanges()
    {
        QFETCH(bool, logarithmic);
        QFETCH(QString, gesture);
        ZoomFixture fixture(logarithmic);
        // The fixture has already settled, so these are the automatic ranges of a stable layout
        // and can be compared with those after the return.
        const QCPRange automaticX = fixture.xAxis()->range();
        const QCPRange automaticY = fixture.yAxis()->range();
        fixture.drag(Qt::LeftButton, fixture.at({0.3, 0.3}), fixture.at({0.6, 0.6}));
        fixture.chart.redraw();
        // Proves that the first drag did zoom. If it had done nothing, the comparisons at the end
        // would hold without any return.
        QVERIFY(!sameRange(fixture.xAxis()->range(), automaticX));

        if (gesture == "right to left")
            fixture.drag(Qt::LeftButton, fixture.at({0.7, 0.3}), fixture.at({0.4, 0.6}));
        else if (gesture == "upper left")
            fixture.drag(Qt::LeftButton, fixture.at({0.7, 0.7}), fixture.at({0.2, 0.1}));
        else
            QTest::mouseDClick(fixture.plot(), Qt::LeftButton, Qt::NoModifier,
                               fixture.at({0.5, 0.5}));
        // One repaint is not enough here: the automatic ranges depend on the plot area of the
        // repaint before, which was still laid out for the zoomed view.
        fixture.settle();

        QVERIFY2(sameRange(fixture.xAxis()->range(), automaticX),
                 qPrintable(describe(fixture.xAxis()->range())));
        QVERIFY2(sameRange(fixture.yAxis()->range(), automaticY),
                 qPrintable(describe(fixture.yAxis()->range())));
    }

    void rightDragScrolls_data()
    {
        QTest::addColumn<bool>("logarithmic");
        QTest::addColumn<int>("fromPoint"); // the press lands on this point: no click
        QTest::addColumn<QPointF>("to");
        QTest::newRow("linear, right and up") << false << 3 << QPointF(0.9, 0.1);
        QTest::newRow("linear, left and down") << false << 7 << QPointF(0.1, 0.9);
        QTest::newRow("log, right and up") << true << 3 << QPointF(0.9, 0.1);
        QTest::newRow("log, left and down") << true << 7 << QPointF(0.1, 0.9);
    }
    // The value under the pressed pixel and the spans are noted first, then the drag must carry
    // that value to the release pixel without stretching either axis.
    void rightDragScrolls()
    {
        QFETCH(bool, logarithmic);
        QFETCH(int, fromPoint);
        QFETCH(QPointF, to);
        ZoomFixture fixture(logarithmic);
        const QPoint from = fixture.pixelOf(fromPoint);
        const QPoint end = fixture.at(to);
        const QPointF grabbed = fixture.valueUnder(from);
        const double spanX = span(fixture.xAxis());
        const double spanY = span(fixture.yAxis());

        QSignalSpy clicked(&fixture.chart, &Chart::seriesClicked);
        fixture.drag(Qt::RightButton, from, end);

        QCOMPARE(clicked.count(), 0);
        // The value grabbed went along with the mouse (in the layout the drag saw: a repaint
        // may move the plot area's edges with the new tick labels); the ranges kept their width.
        const QPointF underMouse = fixture.valueUnder(end);
        QVERIFY2(closeTo(underMouse.x(), grabbed.x()), qPrintable(QString::number(underMouse.x())));
        QVERIFY2(closeTo(underMouse.y(), grabbed.y()), qPrintable(QString::number(underMouse.y())));
        // If the value 10 is dragged to where 1000 was on a logarithmic axis, both bounds shrink
        // by a factor of 100 and the number of decades stays the same.
        QVERIFY(closeTo(span(fixture.xAxis()), spanX));
        QVERIFY(closeTo(span(fixture.yAxis()), spanY));
        const QCPRange scrolledX = fixture.xAxis()->range();
        const QCPRange scrolledY = fixture.yAxis()->range();
        // A repaint must not bring the automatic ranges back after a scroll.
        fixture.chart.redraw();
        QVERIFY(sameRange(fixture.xAxis()->range(), scrolledX));
        QVERIFY(sameRange(fixture.yAxis()->range(), scrolledY));
    }

    void wheelZoomsAboutTheCursor_data()
    {
        QTest::addColumn<bool>("logarithmic");
        QTest::addColumn<QPointF>("at");
        QTest::addColumn<int>("notches"); // away from the user: in
        QTest::newRow("linear, one notch in") << false << QPointF(0.25, 0.7) << 1;
        QTest::newRow("linear, two notches out") << false << QPointF(0.8, 0.3) << -2;
        QTest::newRow("log, one notch in") << true << QPointF(0.25, 0.7) << 1;
        QTest::newRow("log, two notches out") << true << QPointF(0.8, 0.3) << -2;
    }
    void wheelZoomsAboutTheCursor()
    {
        QFETCH(bool, logarithmic);
        QFETCH(QPointF, at);
        QFETCH(int, notches);
        ZoomFixture fixture(logarithmic);
        const QPoint cursor = fixture.at(at);
        const QPointF under = fixture.valueUnder(cursor);
        const double spanX = span(fixture.xAxis());
        const double spanY = span(fixture.yAxis());

        fixture.turnWheel(cursor, notches);

        // Read before any redraw, since a repaint may shift the plot area and put another value
        // under the same pixel.
        const QPointF after = fixture.valueUnder(cursor);
        QVERIFY2(closeTo(after.x(), under.x()), qPrintable(QString::number(after.x())));
        QVERIFY2(closeTo(after.y(), under.y()), qPrintable(QString::number(after.y())));
        // Zooming in must make the span smaller; zooming out must not. The two checks after these
        // rule out an unchanged span, so together they prove that zooming out widened it.
        QCOMPARE(span(fixture.xAxis()) < spanX, notches > 0);
        QCOMPARE(span(fixture.yAxis()) < spanY, notches > 0);
        QVERIFY(!closeTo(span(fixture.xAxis()), spanX));
        QVERIFY(!closeTo(span(fixture.yAxis()), spanY));
        const QCPRange zoomedX = fixture.xAxis()->range();
        const QCPRange zoomedY = fixture.yAxis()->range();
        fixture.chart.redraw();
        QVERIFY(sameRange(fixture.xAxis()->range(), zoomedX));
        QVERIFY(sameRange(fixture.yAxis()->range(), zoomedY));
    }

    // Turned on and on, the wheel stops where the tick labels could still tell their ticks
    // apart, and can zoom out again from there.
    void wheelStopsAtTheNarrowestRange_data()
    {
        QTest::addColumn<bool>("logarithmic");
        QTest::newRow("linear") << false;
        QTest::newRow("log") << true;
    }
    void wheelStopsAtTheNarrowestRange()
    {
        QFETCH(bool, logarithmic);
        ZoomFixture fixture(logarithmic);
        const QPoint cursor = fixture.at({0.4, 0.6});
        // The cursor stays on one pixel for all 300 turns, each a separate event of one notch, so
        // the zoom goes on towards the same spot.
        for (int turn = 0; turn < 300; ++turn)
            fixture.turnWheel(cursor, 1);
        fixture.chart.redraw();
        // At values near 80 the limit allows a linear range about 7.2e-8 wide. That is still
        // millions of times coarser than the precision of a double, so the bounds remain distinct.
        for (const QCPAxis *axis : {fixture.xAxis(), fixture.yAxis()})
            QVERIFY2(relativeWidth(axis) >= 0.9e-9, qPrintable(describe(axis->range())));

        // Three notches out in one event must widen the range, which shows that the limit does not
        // hold the wheel fast in both directions.
        const double narrowest = span(fixture.xAxis());
        fixture.turnWheel(cursor, -3);
        QVERIFY(span(fixture.xAxis()) > narrowest);
    }

    void clickWithoutDragSelects_data()
    {
        QTest::addColumn<Qt::MouseButton>("button");
        QTest::addColumn<QPoint>("wobble"); // less than a drag
        QTest::newRow("left, still") << Qt::LeftButton << QPoint(0, 0);
        // The two pixels are one across and one down, added together.
        QTest::newRow("left, two pixels of wobble") << Qt::LeftButton << QPoint(1, 1);
        QTest::newRow("right, two pixels of wobble") << Qt::RightButton << QPoint(-1, 1);
        QTest::newRow("middle, still") << Qt::MiddleButton << QPoint(0, 0);
    }
    void clickWithoutDragSelects()
    {
        QFETCH(Qt::MouseButton, button);
        QFETCH(QPoint, wobble);
        ZoomFixture fixture(false);
        // Leaves only the line and the points to answer the click. Point 4 is still among their
        // values, so the automatic ranges are expected to stay as they were.
        fixture.marker->clear();
        const QCPRange automaticX = fixture.xAxis()->range();
        const QCPRange automaticY = fixture.yAxis()->range();
        const QPoint point = fixture.pixelOf(3);

        QSignalSpy clicked(&fixture.chart, &Chart::seriesClicked);
        QTest::mousePress(fixture.plot(), button, Qt::NoModifier, point);
        QTest::mouseMove(fixture.plot(), point + wobble);
        QTest::mouseRelease(fixture.plot(), button, Qt::NoModifier, point + wobble);
        fixture.chart.redraw();

        QCOMPARE(clicked.count(), 1);
        // Series 1 is the points, the second one added. The line passes through the same pixel,
        // yet the click must be reported for the points, with index 3 as the second argument.
        QCOMPARE(clicked.at(0).at(0).toInt(), 1);
        QCOMPARE(clicked.at(0).at(1).toInt(), 3);
        QVERIFY(sameRange(fixture.xAxis()->range(), automaticX));
        QVERIFY(sameRange(fixture.yAxis()->range(), automaticY));
    }

    // Zoomed in to the upper half, the lower points lie below the plot area, unseen.
    void clickBesideThePlotAreaSelectsNothingUnseen()
    {
        ZoomFixture fixture(false);
        // Keeps nearly the whole width but only the upper half of the height, so points with small
        // values move below the plot area.
        fixture.drag(Qt::LeftButton, fixture.at({0.02, 0.02}), fixture.at({0.98, 0.5}));
        fixture.chart.redraw();
        const QRect area = fixture.plot()->axisRect()->rect();
        // Half a circle plus the click tolerance is as far as a point can be hit from. The two
        // extra pixels make up for the cut to a whole number and for rounding in pixelOf.
        const int reach = int(ChartSeries::pointSize / 2 + Chart::clickTolerance) + 2;
        int unseen = -1;
        for (int i = 0; i < pointCount && unseen < 0; ++i) {
            const QPoint pixel = fixture.pixelOf(i);
            // The point must be too far down for its circle or tolerance to touch the plot area,
            // yet above the bottom of the widget, so that the click still lands on the plot. Its x
            // must lie within the area, so that only the height sets it apart.
            if (pixel.y() > area.bottom() + reach && pixel.y() < fixture.plot()->height()
                && area.left() <= pixel.x() && pixel.x() <= area.right()) {
                unseen = i;
            }
        }
        // Without such a point the click would test nothing, so the test fails here with its own
        // message.
        QVERIFY2(unseen >= 0, "no point lies below the plot area, inside the chart");

        QSignalSpy clicked(&fixture.chart, &Chart::seriesClicked);
        QTest::mouseClick(fixture.plot(), Qt::LeftButton, Qt::NoModifier, fixture.pixelOf(unseen));
        QCOMPARE(clicked.count(), 0);
    }

    void viewChangeOrNewSweepReturnsToAutomaticRanges_data()
    {
        QTest::addColumn<QString>("change");
        // True means that the user's zoomed ranges must survive the change, false that the chart
        // must show all points again.
        QTest::addColumn<bool>("keepsZoom");
        QTest::newRow("new sweep: every series cleared, filled again") << "new sweep" << false;
        QTest::newRow("points switched off") << "points off" << false;
        QTest::newRow("left axis made logarithmic") << "logarithmic" << false;
        QTest::newRow("bottom axis retitled") << "bottom title" << false;
        QTest::newRow("pointer clears its marker") << "marker cleared" << true;
        QTest::newRow("sweep adds points") << "points added" << true;
        QTest::newRow("series switched on that was on") << "points on" << true;
    }
    void viewChangeOrNewSweepReturnsToAutomaticRanges()
    {
        QFETCH(QString, change);
        QFETCH(bool, keepsZoom);
        ZoomFixture fixture(false);
        fixture.drag(Qt::LeftButton, fixture.at({0.3, 0.3}), fixture.at({0.6, 0.6}));
        fixture.chart.redraw();
        const QCPRange zoomedX = fixture.xAxis()->range();
        const QCPRange zoomedY = fixture.yAxis()->range();
        // The zoom must hide part of the parabola first, or the final check for the automatic
        // ranges would prove nothing.
        QVERIFY(!showsAllPoints(fixture));

        if (change == "new sweep") {
            // All three series are emptied before the refill, which is what sets a new sweep apart
            // from the marker being cleared alone. The marker stays empty afterwards.
            for (ChartSeries *series : {fixture.line, fixture.points, fixture.marker})
                series->clear();
            fixture.fill(false);
        } else if (change == "points off") {
            fixture.points->setActive(false);
        } else if (change == "logarithmic") {
            fixture.chart.setLeftAxisLogarithmic(true);
        } else if (change == "bottom title") {
            fixture.chart.setBottomAxisTitle(QStringLiteral("Temperature[K]"));
        } else if (change == "marker cleared") {
            fixture.marker->clear();
        } else if (change == "points added") {
            // Adds point 10 with the value 101 by setting a longer source, without clearing first.
            // The zoom must hold although the new point lies outside the old data.
            fixture.fill(false, pointCount + 1);
        } else if (change == "points on") {
            fixture.points->setActive(true);
        }
        fixture.chart.redraw();

        if (keepsZoom) {
            QVERIFY(sameRange(fixture.xAxis()->range(), zoomedX));
            QVERIFY(sameRange(fixture.yAxis()->range(), zoomedY));
        } else {
            // Only coverage is checked, not equality with the ranges before the zoom, because a
            // change such as the logarithmic axis may lead to other automatic ranges.
            QVERIFY2(showsAllPoints(fixture),
                     qPrintable(describe(fixture.xAxis()->range()) + " "
                                + describe(fixture.yAxis()->range())));
        }
    }
};

// Supplies main with the application object that the chart widget needs, and runs the private
// slots as tests. The moc output is included below because the class with Q_OBJECT is defined in a
// source file, not in a header.
QTEST_MAIN(TestChartZoom)
#include "tst_chart_zoom.moc"
