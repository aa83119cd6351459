// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/toolkit/charting/chart.h"
#include "gui/toolkit/charting/chart_picture.h"
#include "gui/toolkit/charting/chart_plot.h"
#include "gui/toolkit/charting/exponent_label.h"
#include "gui/toolkit/charting/guide_probe.h"
#include "vector_source.h"

#include <QImage>
#include <QSignalSpy>
#include <QTest>

#include <qcustomplot.h>

#include <cmath>
#include <memory>
#include <vector>

using quorvane::Chart;
using quorvane::ChartSeries;
using quorvane::GuideLines;
using quorvane::test::guideLines;
using quorvane::test::plotOf;
using quorvane::test::VectorSource;

namespace {

// A chart laid out on screen at a known size, without grid lines, so that a pixel's colour
// tells what was drawn there.
void showPlain(Chart &chart)
{
    chart.resize(400, 300);
    chart.show();
    QVERIFY(QTest::qWaitForWindowExposed(&chart));
    plotOf(chart)->xAxis->grid()->setVisible(false);
    plotOf(chart)->yAxis->grid()->setVisible(false);
}

bool shaded(QRgb pixel)
{
    // The light band is orange: much more red than blue, where white, grey and black are even.
    return qRed(pixel) - qBlue(pixel) > 30;
}

bool bluish(QRgb pixel)
{
    return qBlue(pixel) - qRed(pixel) > 60;
}

// The rows of column `x` of `image` where `test` holds.
QList<int> rowsWhere(const QImage &image, int x, bool (*test)(QRgb))
{
    QList<int> rows;
    for (int y = 0; y < image.height(); ++y) {
        if (test(image.pixel(x, y)))
            rows.append(y);
    }
    return rows;
}

// What QCustomPlot wrote to the message log (its complaints name its classes).
QStringList &plotMessages()
{
    static QStringList messages;
    return messages;
}

void collectPlotMessages(QtMsgType, const QMessageLogContext &, const QString &message)
{
    if (message.contains(QLatin1String("QCP")))
        plotMessages().append(message);
}

// The user drags a zoom rectangle from x = `from` to x = `to` across the plot's height.
void dragZoom(Chart &chart, double from, double to)
{
    const QRect area = plotOf(chart)->axisRect()->rect();
    const QPoint start(int(plotOf(chart)->xAxis->coordToPixel(from)), area.top() + 2);
    const QPoint end(int(plotOf(chart)->xAxis->coordToPixel(to)), area.bottom() - 2);
    QTest::mousePress(plotOf(chart), Qt::LeftButton, Qt::NoModifier, start);
    for (int step = 1; step <= 4; ++step)
        QTest::mouseMove(plotOf(chart), start + (end - start) * step / 4);
    QTest::mouseRelease(plotOf(chart), Qt::LeftButton, Qt::NoModifier, end);
    chart.redraw();
}

// A red line through (0, 0), (1, 1) ... (10, 10), for guides to follow.
ChartSeries &addDiagonal(Chart &chart)
{
    ChartSeries &diagonal = chart.addSeries(ChartSeries::Kind::Line, Qt::red);
    std::vector<QPointF> points;
    for (int x = 0; x <= 10; ++x)
        points.emplace_back(x, x);
    diagonal.setPoints(points);
    return diagonal;
}

bool drawn(QRgb pixel)
{
    return qGray(pixel) < 200;
}

} // namespace

// Series kept in ascending x, the click hit test, and the concentration axis labels.
class TestChart : public QObject
{
    Q_OBJECT

private slots:
    // A series reads its source in ascending x, whichever way the source runs.
    void readsInAscendingX_data()
    {
        QTest::addColumn<QList<double>>("xs");
        QTest::addColumn<bool>("descending");
        QTest::newRow("rising 1 2 3") << QList<double> {1, 2, 3} << false;
        QTest::newRow("falling 3 2 1") << QList<double> {3, 2, 1} << true;
        QTest::newRow("1000/T of a rising sweep")
            << QList<double> {1000.0 / 10, 1000.0 / 20, 1000.0 / 30, 1000.0 / 40} << true;
        QTest::newRow("one point") << QList<double> {5} << true;
        QTest::newRow("none") << QList<double> {} << false;
    }
    void readsInAscendingX()
    {
        QFETCH(QList<double>, xs);
        QFETCH(bool, descending);
        Chart chart;
        ChartSeries &series = chart.addSeries(ChartSeries::Kind::Line, Qt::blue);
        ChartSeries &twin = chart.addSeries(ChartSeries::Kind::Point, Qt::blue);
        std::vector<QPointF> points;
        for (double x : xs)
            points.emplace_back(x, 10 * x); // y tells which x it was given with
        const auto source = std::make_shared<VectorSource>(points, descending);
        series.setSource(source);
        twin.setSource(source);
        for (const ChartSeries *shown : {&series, &twin}) {
            QCOMPARE(shown->count(), xs.size());
            for (int i = 0; i < shown->count(); ++i) {
                if (i > 0)
                    QVERIFY(shown->xAt(i - 1) < shown->xAt(i));
                QCOMPARE(shown->yAt(i), 10 * shown->xAt(i));
            }
            for (double x : xs) {
                const int at = shown->firstIndexFrom(x);
                QCOMPARE(shown->xAt(at), x);
                QCOMPARE(shown->firstIndexAbove(x), at + 1);
            }
        }
        series.clear();
        QCOMPARE(series.count(), 0);
        QCOMPARE(twin.count(), xs.size());
    }

    // The axes are fitted from the range the source's summary keeps as points are added; it
    // must be the range QCustomPlot's own pass over every point finds, in each sign domain a
    // log axis asks for, however the points came.
    void keptValueRangeMatchesAFullPass_data()
    {
        QTest::addColumn<QList<double>>("ys");
        QTest::addColumn<int>("firstTaken"); // points the summary took in before the rest came
        const double nan = qQNaN();
        QTest::newRow("positive") << QList<double> {3, 1e-300, 7, 2} << 0;
        QTest::newRow("negative and positive") << QList<double> {-3, 4, -7, 0.5} << 0;
        QTest::newRow("zeros") << QList<double> {0, 0, 0} << 0;
        QTest::newRow("NaN first and between") << QList<double> {nan, 2, nan, -1} << 0;
        QTest::newRow("only NaN") << QList<double> {nan, nan} << 0;
        QTest::newRow("infinities") << QList<double> {qInf(), -qInf(), 1} << 0;
        QList<double> many;
        for (int i = 0; i < 10000; ++i)
            many.append(std::sin(i) * 1e16);
        QTest::newRow("10000 at once") << many << 0;
        QTest::newRow("10000, 4097 of them taken in first") << many << 4097;
    }
    void keptValueRangeMatchesAFullPass()
    {
        QFETCH(QList<double>, ys);
        QFETCH(int, firstTaken);
        Chart chart;
        ChartSeries &rising = chart.addSeries(ChartSeries::Kind::Line, Qt::blue);
        ChartSeries &falling = chart.addSeries(ChartSeries::Kind::Line, Qt::red);
        // A first fill, larger than the second and emptied: what it held must not count.
        auto risingSource = std::make_shared<VectorSource>();
        auto fallingSource = std::make_shared<VectorSource>(std::vector<QPointF> {}, true);
        for (int i = 0; i < ys.size() + 10; ++i) {
            risingSource->points.emplace_back(i, -1e300);
            fallingSource->points.emplace_back(-i, 1e300);
        }
        rising.setSource(risingSource);
        falling.setSource(fallingSource);
        bool found = false;
        rising.graph()->getValueRange(found, QCP::sdBoth);
        falling.graph()->getValueRange(found, QCP::sdBoth);
        const auto fill = [&](int end) {
            risingSource->points.clear();
            fallingSource->points.clear();
            for (int i = 0; i < end; ++i) {
                risingSource->points.emplace_back(i, ys[i]);
                fallingSource->points.emplace_back(-i, ys[i]); // descending x
            }
        };
        if (firstTaken > 0) {
            fill(firstTaken);
            rising.graph()->getValueRange(found, QCP::sdBoth);
            falling.graph()->getValueRange(found, QCP::sdBoth);
        }
        fill(int(ys.size()));

        QCPGraphDataContainer everyPoint;
        for (int i = 0; i < ys.size(); ++i)
            everyPoint.add(QCPGraphData(i, ys[i]));
        for (const ChartSeries *series : {&rising, &falling}) {
            QCOMPARE(series->count(), ys.size());
            for (QCP::SignDomain domain : {QCP::sdBoth, QCP::sdNegative, QCP::sdPositive}) {
                bool keptFound = false;
                bool passFound = false;
                const QCPRange kept = series->graph()->getValueRange(keptFound, domain);
                const QCPRange pass = everyPoint.valueRange(passFound, domain);
                QCOMPARE(keptFound, passFound);
                if (passFound)
                    QVERIFY2(kept.lower == pass.lower && kept.upper == pass.upper,
                             qPrintable(QStringLiteral("domain %1: %2..%3 instead of %4..%5")
                                            .arg(int(domain))
                                            .arg(kept.lower)
                                            .arg(kept.upper)
                                            .arg(pass.lower)
                                            .arg(pass.upper)));
            }
        }
    }

    // Asked for the values over the keys in view only, a series passes over those points, in
    // the sign domain asked for; guides move them or stand level.
    void valueRangeOverKeysInView_data()
    {
        QTest::addColumn<bool>("descending");
        QTest::addColumn<bool>("followValues"); // for a guide; none when the offset is 0
        QTest::addColumn<double>("offset");
        QTest::addColumn<double>("lower");
        QTest::addColumn<double>("upper");
        QTest::addColumn<double>("highestNegative"); // NaN: no negative value in view
        const double none = qQNaN();
        QTest::newRow("rising source") << false << true << 0.0 << 4.0 << 36.0 << none;
        QTest::newRow("falling source") << true << true << 0.0 << 4.0 << 36.0 << none;
        QTest::newRow("guide moved down by 20") << false << true << -20.0 << -16.0 << 16.0 << -4.0;
        QTest::newRow("level guide at 7") << false << false << 7.0 << 7.0 << 7.0 << none;
    }
    void valueRangeOverKeysInView()
    {
        QFETCH(bool, descending);
        QFETCH(bool, followValues);
        QFETCH(double, offset);
        QFETCH(double, lower);
        QFETCH(double, upper);
        QFETCH(double, highestNegative);
        Chart chart;
        ChartSeries &line = chart.addSeries(ChartSeries::Kind::Line, Qt::blue);
        std::vector<QPointF> points;
        for (int i = 0; i <= 10; ++i) {
            const int x = descending ? 10 - i : i;
            points.emplace_back(x, x * x);
        }
        line.setSource(std::make_shared<VectorSource>(points, descending));
        const QCPAbstractPlottable *graph = line.graph();
        if (offset != 0) {
            chart.setGuides({{&line, followValues, offset, QPen(), QString()}});
            graph = guideLines(chart);
            QVERIFY(graph);
        }
        const QCPRange keysInView(2, 6);
        bool found = false;
        const QCPRange range = graph->getValueRange(found, QCP::sdBoth, keysInView);
        QVERIFY(found);
        QCOMPARE(range.lower, lower);
        QCOMPARE(range.upper, upper);
        const QCPRange negative = graph->getValueRange(found, QCP::sdNegative, keysInView);
        QCOMPARE(found, !std::isnan(highestNegative));
        if (found) {
            QCOMPARE(negative.lower, lower);
            QCOMPARE(negative.upper, highestNegative);
        }
    }

    // Where hundreds of points share a pixel column, a series draws the column from their
    // extremes; the picture must be the one every point drawn gives: each line column covers
    // its points' rows and no more than the rows of its neighbours' points, and every circle's
    // centre is drawn.
    void densePointsDrawAsEveryPoint_data()
    {
        QTest::addColumn<bool>("circles");
        QTest::addColumn<bool>("descending");
        QTest::addColumn<double>("zoomFrom"); // x range zoomed to; none when both are 0
        QTest::addColumn<double>("zoomTo");
        QTest::newRow("line") << false << false << 0.0 << 0.0;
        QTest::newRow("line, source falling in x") << false << true << 0.0 << 0.0;
        QTest::newRow("circles") << true << false << 0.0 << 0.0;
        QTest::newRow("line zoomed to an eighth") << false << false << 1e5 << 1.25e5;
        QTest::newRow("circles zoomed to an eighth") << true << false << 1e5 << 1.25e5;
    }
    void densePointsDrawAsEveryPoint()
    {
        QFETCH(bool, circles);
        QFETCH(bool, descending);
        QFETCH(double, zoomFrom);
        QFETCH(double, zoomTo);
        Chart chart;
        showPlain(chart);
        ChartSeries &dense = chart.addSeries(
            circles ? ChartSeries::Kind::Point : ChartSeries::Kind::Line, Qt::blue);
        // A slow wave with a fast ripple: each column's points span several pixels.
        const int count = 200000;
        std::vector<QPointF> points;
        points.reserve(count);
        for (int i = 0; i < count; ++i) {
            const int at = descending ? count - 1 - i : i;
            points.emplace_back(at, std::sin(at * 3e-5) + 0.05 * std::sin(at * 0.05));
        }
        dense.setSource(std::make_shared<VectorSource>(points, descending));
        chart.redraw();
        if (zoomTo > zoomFrom) {
            dragZoom(chart, zoomFrom, zoomTo);
            QVERIFY(chart.isZoomed());
        }
        const QImage image = quorvane::test::chartPicture(chart);
        const QCPGraph *graph = dense.graph();
        // Each point's pixel, and per pixel column of the plot the rows of its points.
        const QRect area = plotOf(chart)->axisRect()->rect();
        QList<int> lowest(image.width(), image.height());
        QList<int> highest(image.width(), -1);
        for (const QPointF &point : points) {
            const QPointF pixel = graph->coordsToPixels(point.x(), point.y());
            const int column = int(std::floor(pixel.x()));
            if (column < area.left() + 4 || column > area.right() - 4)
                continue;
            const int row = int(std::lround(pixel.y()));
            lowest[column] = std::min(lowest[column], row);
            highest[column] = std::max(highest[column], row);
            if (circles)
                QVERIFY2(drawn(image.pixel(int(pixel.x()), int(pixel.y()))),
                         qPrintable(QStringLiteral("no circle at x = %1").arg(point.x())));
        }
        if (circles)
            return;
        int columnsSeen = 0;
        for (int column = area.left() + 5; column < area.right() - 5; ++column) {
            // The curve reaches the bottom, where the axis's tick marks stand over it.
            const bool tickMark = qGray(image.pixel(column, area.bottom() - 1)) < 50;
            if (highest[column] < 0 || tickMark)
                continue;
            ++columnsSeen;
            const QList<int> rows = rowsWhere(image, column, bluish);
            QVERIFY2(!rows.isEmpty(), qPrintable(QStringLiteral("column %1 empty").arg(column)));
            const int reachLow = std::min({lowest[column - 1], lowest[column], lowest[column + 1]});
            const int reachHigh
                = std::max({highest[column - 1], highest[column], highest[column + 1]});
            QVERIFY2(rows.first() <= lowest[column] + 1 && rows.last() >= highest[column] - 1
                         && rows.first() >= reachLow - 1 && rows.last() <= reachHigh + 1,
                     qPrintable(QStringLiteral("column %1 drawn over rows %2..%3, its points at "
                                               "%4..%5, with its neighbours' %6..%7")
                                    .arg(column)
                                    .arg(rows.first())
                                    .arg(rows.last())
                                    .arg(lowest[column])
                                    .arg(highest[column])
                                    .arg(reachLow)
                                    .arg(reachHigh)));
        }
        QVERIFY(columnsSeen > area.width() / 2);
    }

    // A density that falls hundreds of decades below a zoomed log axis: the circles out of view
    // are never drawn, so they cost nothing, and the chart draws a few circles per column.
    void circlesBeyondThePlotCostNothing()
    {
        Chart chart;
        showPlain(chart);
        ChartSeries &dense = chart.addSeries(ChartSeries::Kind::Point, Qt::blue);
        chart.setLeftAxisLogarithmic(true);
        const int count = 200000;
        std::vector<QPointF> points;
        points.reserve(count);
        for (int i = 0; i < count; ++i)
            points.emplace_back(
                i, i < count / 2 ? 1e16 : std::pow(10.0, 16 - (i - count / 2) / 300.0));
        dense.setSource(std::make_shared<VectorSource>(points));
        chart.redraw();
        // The user zooms to the top of the plot, down to 1e8, over every x.
        const QRect area = plotOf(chart)->axisRect()->rect();
        const QPoint start(area.left() + 1, area.top() + 1);
        const QPoint end(area.right() - 1, int(plotOf(chart)->yAxis->coordToPixel(1e8)));
        QTest::mousePress(plotOf(chart), Qt::LeftButton, Qt::NoModifier, start);
        for (int step = 1; step <= 4; ++step)
            QTest::mouseMove(plotOf(chart), start + (end - start) * step / 4);
        QTest::mouseRelease(plotOf(chart), Qt::LeftButton, Qt::NoModifier, end);
        chart.redraw();
        QVERIFY(chart.isZoomed());
        QVERIFY(plotOf(chart)->yAxis->range().lower > 1e7);
        const int loaded = dense.graph()->data()->size();
        QVERIFY2(
            loaded > area.width() / 2 && loaded < 8 * area.width(),
            qPrintable(QStringLiteral("%1 circles for %2 columns").arg(loaded).arg(area.width())));
    }

    void clickReportsSeriesAndIndex_data()
    {
        QTest::addColumn<bool>("lineActive");
        QTest::addColumn<bool>("pointsActive");
        QTest::addColumn<double>("at"); // position along the data, in indexes
        QTest::addColumn<QPoint>("offset"); // pixels off that position
        QTest::addColumn<int>("series"); // -1: no report
        QTest::addColumn<int>("index");
        QTest::newRow("circle of point 2") << false << true << 2.0 << QPoint(0, 0) << 1 << 2;
        QTest::newRow("circle edge of point 3") << false << true << 3.0 << QPoint(3, 2) << 1 << 3;
        QTest::newRow("between circles misses") << false << true << 1.5 << QPoint(0, 0) << -1 << -1;
        QTest::newRow("line vertex 2") << true << false << 2.0 << QPoint(0, 0) << 0 << 2;
        QTest::newRow("segment 1-2 gives 1") << true << false << 1.5 << QPoint(0, 0) << 0 << 1;
        QTest::newRow("segment 3-4 near its upper end gives 3")
            << true << false << 3.8 << QPoint(0, 0) << 0 << 3;
        QTest::newRow("segment 0-1 just off the line")
            << true << false << 0.5 << QPoint(0, 2) << 0 << 0;
        QTest::newRow("far off the line misses")
            << true << false << 1.5 << QPoint(0, 30) << -1 << -1;
        QTest::newRow("points tried before line") << true << true << 2.0 << QPoint(0, 0) << 1 << 2;
        QTest::newRow("line under points between circles")
            << true << true << 1.5 << QPoint(0, 0) << 0 << 1;
        QTest::newRow("nothing active") << false << false << 2.0 << QPoint(0, 0) << -1 << -1;
    }
    void clickReportsSeriesAndIndex()
    {
        QFETCH(bool, lineActive);
        QFETCH(bool, pointsActive);
        QFETCH(double, at);
        QFETCH(QPoint, offset);
        QFETCH(int, series);
        QFETCH(int, index);

        Chart chart;
        chart.resize(400, 300);
        chart.show();
        QVERIFY(QTest::qWaitForWindowExposed(&chart));
        ChartSeries &line = chart.addSeries(ChartSeries::Kind::Line, Qt::blue);
        ChartSeries &points = chart.addSeries(ChartSeries::Kind::Point, Qt::blue);
        // A zig-zag, so segments are not all on one straight line.
        const double ys[] = {1, 5, 2, 6, 3};
        std::vector<QPointF> zigzag;
        for (int i = 0; i < 5; ++i)
            zigzag.emplace_back(i, ys[i]);
        const auto source = std::make_shared<VectorSource>(zigzag);
        line.setSource(source);
        points.setSource(source);
        line.setActive(lineActive);
        points.setActive(pointsActive);
        chart.redraw();

        const int lower = int(at);
        const double t = at - lower;
        const QPointF a = line.graph()->coordsToPixels(lower, ys[lower]);
        const QPointF b = t > 0 ? line.graph()->coordsToPixels(lower + 1, ys[lower + 1]) : a;
        const QPoint click = (a + t * (b - a)).toPoint() + offset;

        QSignalSpy clicked(&chart, &Chart::seriesClicked);
        QTest::mousePress(plotOf(chart), Qt::LeftButton, Qt::NoModifier, click);
        QTest::mouseRelease(plotOf(chart), Qt::LeftButton, Qt::NoModifier, click);
        if (series < 0) {
            QCOMPARE(clicked.count(), 0);
            return;
        }
        QCOMPARE(clicked.count(), 1);
        QCOMPARE(clicked.at(0).at(0).toInt(), series);
        QCOMPARE(clicked.at(0).at(1).toInt(), index);
    }

    void exponentLabel_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("label");
        QTest::newRow("1e16") << 1e16 << "1E16";
        QTest::newRow("2.5e-3") << 2.5e-3 << "2.5E-3";
        QTest::newRow("1.234e5 rounds to two decimals") << 1.234e5 << "1.23E5";
        QTest::newRow("9.999e9 carries into exponent") << 9.999e9 << "1E10";
        QTest::newRow("1 has exponent 0") << 1.0 << "1E0";
        QTest::newRow("negative -3.5e2") << -350.0 << "-3.5E2";
        QTest::newRow("1.10e-100 drops trailing zero") << 1.1e-100 << "1.1E-100";
        QTest::newRow("zero") << 0.0 << "0E0";
    }
    void exponentLabel()
    {
        QFETCH(double, value);
        QFETCH(QString, label);
        QCOMPARE(quorvane::exponentLabel(value), label);
    }

    void rescaleFollowsActiveSeriesOnly()
    {
        Chart chart;
        chart.resize(400, 300);
        ChartSeries &near = chart.addSeries(ChartSeries::Kind::Line, Qt::blue);
        ChartSeries &far = chart.addSeries(ChartSeries::Kind::Line, Qt::red);
        near.setPoints({{1, 1}, {2, 2}});
        far.setPoints({{100, 1000}, {200, 2000}});
        far.setActive(false);
        chart.redraw();
        QCOMPARE(plotOf(chart)->xAxis->range().upper, 2.0);
        QCOMPARE(plotOf(chart)->yAxis->range().upper, 2.0);
    }

    // Points keep a margin of free pixels on a log axis whatever the magnitudes, down to the
    // smallest doubles a low-temperature sweep gives, without QCustomPlot's warnings.
    void pointMarginOnLogAxis_data()
    {
        QTest::addColumn<double>("lowest");
        QTest::addColumn<double>("highest");
        QTest::addColumn<bool>("marginFits"); // the widened range is made of doubles
        QTest::newRow("densities") << 1e10 << 1e20 << true;
        QTest::newRow("product of the ends underflows") << 1e-250 << 1e-80 << true;
        QTest::newRow("subnormal doubles") << 1e-320 << 1e-200 << true;
        // Widened, the ends would be more than the largest double apart.
        QTest::newRow("no room to widen") << 1e-300 << 1e4 << false;
    }
    void pointMarginOnLogAxis()
    {
        QFETCH(double, lowest);
        QFETCH(double, highest);
        QFETCH(bool, marginFits);
        const QtMessageHandler previous = qInstallMessageHandler(collectPlotMessages);
        plotMessages().clear();
        Chart chart;
        chart.setLeftAxisLogarithmic(true);
        ChartSeries &points = chart.addSeries(ChartSeries::Kind::Point, Qt::blue);
        points.setPoints({{1, lowest}, {2, std::sqrt(lowest) * std::sqrt(highest)}, {3, highest}});
        showPlain(chart);
        chart.redraw();
        qInstallMessageHandler(previous);
        QVERIFY2(plotMessages().isEmpty(), qPrintable(plotMessages().join(QLatin1Char('\n'))));

        const QCPAxis *axis = plotOf(chart)->yAxis;
        const QCPRange range = axis->range();
        QVERIFY(range.lower > 0);
        QVERIFY(range.lower <= lowest);
        QVERIFY(range.upper >= highest);
        if (!marginFits)
            return;
        // The layout settles after the ranges are set, so the margin is only about right.
        const double margin = (ChartSeries::pointSize / 2 + 2) / 2;
        const QRect area = plotOf(chart)->axisRect()->rect();
        QVERIFY2(axis->coordToPixel(lowest) <= area.bottom() + 1 - margin,
                 qPrintable(QString::number(axis->coordToPixel(lowest))));
        QVERIFY2(axis->coordToPixel(highest) >= area.top() + margin,
                 qPrintable(QString::number(axis->coordToPixel(highest))));
    }

    // The bands lie behind the curve across the plot area's height, are clipped to it, and
    // leave the axes fitted to the data alone.
    void shadingLiesBehindCurves_data()
    {
        QTest::addColumn<double>("lower");
        QTest::addColumn<double>("upper");
        QTest::addColumn<double>("inside"); // an x the band covers
        QTest::addColumn<double>("outside"); // an x it does not
        QTest::newRow("4 to 6") << 4.0 << 6.0 << 5.0 << 2.0;
        QTest::newRow("one point at 5, widened to be seen") << 5.0 << 5.0 << 5.0 << 6.0;
        QTest::newRow("8 to 30 runs past the data") << 8.0 << 30.0 << 9.5 << 7.0;
        QTest::newRow("given upper end first") << 6.0 << 4.0 << 5.0 << 8.0;
    }
    void shadingLiesBehindCurves()
    {
        QFETCH(double, lower);
        QFETCH(double, upper);
        QFETCH(double, inside);
        QFETCH(double, outside);
        Chart chart;
        showPlain(chart);
        ChartSeries &line = chart.addSeries(ChartSeries::Kind::Line, Qt::blue);
        line.setPoints({{0, 0}, {10, 10}});
        chart.setShadedRanges({{lower, upper}});
        chart.redraw();
        QCOMPARE(plotOf(chart)->xAxis->range().lower, 0.0);
        QCOMPARE(plotOf(chart)->xAxis->range().upper, 10.0);

        const QImage image = quorvane::test::chartPicture(chart);
        const QRect area = plotOf(chart)->axisRect()->rect();
        const int insideX = int(plotOf(chart)->xAxis->coordToPixel(inside));
        const int outsideX = int(plotOf(chart)->xAxis->coordToPixel(outside));
        const QList<int> shadedRows = rowsWhere(image, insideX, shaded);
        // The whole height of the plot area but where the curve crosses it and a tick mark
        // stands in it.
        QVERIFY2(shadedRows.size() >= area.height() - 8,
                 qPrintable(QStringLiteral("%1 rows of %2 to %3 shaded, from %4 to %5")
                                .arg(shadedRows.size())
                                .arg(area.top())
                                .arg(area.bottom())
                                .arg(shadedRows.value(0))
                                .arg(shadedRows.value(shadedRows.size() - 1))));
        QVERIFY(shadedRows.first() >= area.top() && shadedRows.last() <= area.bottom() + 1);
        QVERIFY(rowsWhere(image, outsideX, shaded).isEmpty());
        // The curve is drawn over the band.
        const int curveY = int(std::lround(plotOf(chart)->yAxis->coordToPixel(inside)));
        bool curveSeen = false;
        for (int y = curveY - 1; y <= curveY + 1; ++y)
            curveSeen |= bluish(image.pixel(insideX, y));
        QVERIFY(curveSeen);
    }

    // The legend lists the named series that show points, and shows only while it lists any.
    void legendListsNamedSeriesInView()
    {
        Chart chart;
        showPlain(chart);
        ChartSeries &unnamed = chart.addSeries(ChartSeries::Kind::Line, Qt::blue);
        ChartSeries &measured = chart.addSeries(ChartSeries::Kind::Point, Qt::red);
        ChartSeries &reference = chart.addSeries(ChartSeries::Kind::Line, Qt::gray);
        ChartSeries &empty = chart.addSeries(ChartSeries::Kind::Line, Qt::gray);
        for (ChartSeries *series : {&unnamed, &measured, &reference})
            series->setPoints({{0, 1}, {10, 2}});
        measured.setLegendName(QStringLiteral("Measured n"));
        reference.setLegendName(QStringLiteral("Si P 1E16, Boltzmann"));
        empty.setLegendName(QStringLiteral("nothing yet"));
        const auto listed = [&chart] {
            chart.redraw();
            QStringList names;
            QCPLegend *legend = plotOf(chart)->legend;
            // The entries fill a grid, whose last row may have empty cells.
            for (int item = 0; item < legend->itemCount(); ++item) {
                if (auto *entry = static_cast<QCPPlottableLegendItem *>(legend->item(item)))
                    names.append(entry->plottable()->name());
            }
            names.sort();
            return legend->visible() ? names : QStringList {QStringLiteral("hidden")};
        };
        QCOMPARE(listed(), (QStringList {"Measured n", "Si P 1E16, Boltzmann"}));
        reference.setActive(false);
        QCOMPARE(listed(), (QStringList {"Measured n"}));
        measured.clear();
        QCOMPARE(listed(), (QStringList {"hidden"}));
    }

    // The legend hides no data: it stands below the plot area, on screen and in pictures,
    // however many entries it lists, and within the chart.
    void legendStandsOutsideThePlotArea_data()
    {
        QTest::addColumn<int>("entries");
        QTest::newRow("1 entry") << 1;
        QTest::newRow("2 entries") << 2;
        QTest::newRow("8 entries") << 8;
        QTest::newRow("10 entries") << 10;
    }
    void legendStandsOutsideThePlotArea()
    {
        QFETCH(int, entries);
        Chart chart;
        showPlain(chart);
        // The carrier chart's designed size, as the window shows it.
        chart.resize(521, 385);
        // Points all over the plot area.
        ChartSeries &cloud = chart.addSeries(ChartSeries::Kind::Point, Qt::blue);
        std::vector<QPointF> points;
        for (int x = 0; x <= 10; ++x) {
            for (int y = 0; y <= 10; ++y)
                points.emplace_back(x, y);
        }
        cloud.setPoints(points);
        cloud.setLegendName(QStringLiteral("Measured n"));
        for (int entry = 1; entry < entries; ++entry) {
            ChartSeries &reference = chart.addSeries(ChartSeries::Kind::Line, Qt::gray);
            reference.setPoints({{0, double(entry)}, {10, double(entry)}});
            reference.setLegendName(
                QStringLiteral("Si Sb 1E16 B 10000000000, Boltzmann (%1)").arg(entry));
        }
        const auto expectClear = [&](const QRect &chartRect) {
            const QCPLegend *legend = plotOf(chart)->legend;
            QVERIFY(legend->visible());
            int listed = 0;
            for (int index = 0; index < legend->itemCount(); ++index)
                listed += legend->item(index) != nullptr;
            QCOMPARE(listed, entries);
            const QRect area = plotOf(chart)->axisRect()->rect();
            const QRect legendRect = legend->outerRect();
            QVERIFY2(!legendRect.intersects(area),
                     qPrintable(QStringLiteral("legend %1,%2 %3x%4 over the plot area %5,%6 %7x%8")
                                    .arg(legendRect.x())
                                    .arg(legendRect.y())
                                    .arg(legendRect.width())
                                    .arg(legendRect.height())
                                    .arg(area.x())
                                    .arg(area.y())
                                    .arg(area.width())
                                    .arg(area.height())));
            QVERIFY(chartRect.contains(legendRect));
            for (const QPointF &point : points) {
                const QPointF pixel = cloud.graph()->coordsToPixels(point.x(), point.y());
                QVERIFY(!legendRect.contains(pixel.toPoint()));
            }
            // Each entry shows whole.
            for (int index = 0; index < legend->itemCount(); ++index) {
                if (const QCPAbstractLegendItem *item = legend->item(index))
                    QVERIFY(legendRect.contains(item->outerRect()));
            }
        };
        chart.redraw();
        expectClear(plotOf(chart)->rect());
        if (QTest::currentTestFailed())
            return;
        // The picture is laid out at its own size; the layout stays so until the next repaint.
        for (const QSize size : {QSize(521, 385), QSize(1200, 900)}) {
            QImage picture(size, QImage::Format_RGB32);
            chart.render(picture, size, Chart::Rendering::Raster);
            expectClear(QRect(QPoint(0, 0), size));
            if (QTest::currentTestFailed())
                return;
        }
    }

    // A chart whose legend has gone is laid out and drawn as one that never had a legend.
    void chartWithoutLegendKeepsItsLayout()
    {
        Chart plain;
        Chart named;
        for (Chart *chart : {&plain, &named}) {
            showPlain(*chart);
            chart->addSeries(ChartSeries::Kind::Line, Qt::blue).setPoints({{0, 1}, {10, 3}});
        }
        ChartSeries &reference = named.addSeries(ChartSeries::Kind::Line, Qt::gray);
        reference.setLegendName(QStringLiteral("Si P 1E16, Boltzmann"));
        reference.setPoints({{0, 2}, {10, 2}});
        named.redraw();
        QVERIFY(plotOf(named)->legend->visible());
        reference.clear();
        plain.redraw();
        named.redraw();
        QVERIFY(!plotOf(named)->legend->visible());
        QCOMPARE(plotOf(named)->axisRect()->rect(), plotOf(plain)->axisRect()->rect());
        QCOMPARE(plotOf(named)->plotLayout()->rowCount(), plotOf(plain)->plotLayout()->rowCount());
        const QSize size(521, 385);
        QImage plainPicture(size, QImage::Format_RGB32);
        QImage namedPicture(size, QImage::Format_RGB32);
        plain.render(plainPicture, size, Chart::Rendering::Raster);
        named.render(namedPicture, size, Chart::Rendering::Raster);
        QVERIFY(plainPicture == namedPicture);
    }

    // A series put behind is drawn under the others, whatever the order they were added in.
    void behindSeriesLiesUnderTheOthers()
    {
        Chart chart;
        showPlain(chart);
        ChartSeries &front = chart.addSeries(ChartSeries::Kind::Line, Qt::blue);
        ChartSeries &behind
            = chart.addSeries(ChartSeries::Kind::Line, Qt::red, Chart::Layer::Behind);
        behind.setLinePen(QPen(Qt::red, 9));
        front.setLinePen(QPen(Qt::blue, 3));
        front.setPoints({{0, 5}, {10, 5}});
        behind.setPoints({{0, 0}, {10, 10}});
        chart.redraw();
        const QImage image = quorvane::test::chartPicture(chart);
        const QPointF crossing = front.graph()->coordsToPixels(5, 5);
        QVERIFY(bluish(image.pixel(crossing.toPoint())));
        const QPointF apart = behind.graph()->coordsToPixels(8, 8);
        QVERIFY(!bluish(image.pixel(apart.toPoint())));
    }

    void noShadingDrawsNothing()
    {
        Chart chart;
        showPlain(chart);
        ChartSeries &line = chart.addSeries(ChartSeries::Kind::Line, Qt::blue);
        line.setPoints({{0, 0}, {10, 10}});
        chart.setShadedRanges({{2, 4}});
        chart.setShadedRanges({});
        chart.redraw();
        const QImage image = quorvane::test::chartPicture(chart);
        for (double x : {1.0, 3.0, 5.0})
            QVERIFY(rowsWhere(image, int(plotOf(chart)->xAxis->coordToPixel(x)), shaded).isEmpty());
    }

    // A guide draws its source's points moved along the value axis, or level across their x
    // range, and the automatic ranges hold it; it keeps no points of its own.
    void guideFollowsItsSource_data()
    {
        QTest::addColumn<bool>("followValues");
        QTest::addColumn<double>("offset");
        QTest::addColumn<bool>("sourceOnOtherChart");
        QTest::newRow("follows, 0.5 below") << true << -0.5 << false;
        QTest::newRow("follows, 3 below, widens the axis down") << true << -3.0 << false;
        QTest::newRow("level at 0.25") << false << 0.25 << false;
        QTest::newRow("level at 12, widens the axis up") << false << 12.0 << false;
        QTest::newRow("follows a series of another chart") << true << -0.5 << true;
    }
    void guideFollowsItsSource()
    {
        QFETCH(bool, followValues);
        QFETCH(double, offset);
        QFETCH(bool, sourceOnOtherChart);
        Chart chart;
        showPlain(chart);
        Chart otherChart;
        // The source's own line is red: only the guide draws blue.
        ChartSeries &shown = chart.addSeries(ChartSeries::Kind::Line, Qt::red);
        ChartSeries &source = sourceOnOtherChart
            ? otherChart.addSeries(ChartSeries::Kind::Line, Qt::red)
            : chart.addSeries(ChartSeries::Kind::Line, Qt::red);
        const auto valueAt = [](double x) {
            return 1 + 0.1 * x;
        };
        std::vector<QPointF> points;
        for (int x = 0; x <= 10; ++x)
            points.emplace_back(x, valueAt(x));
        source.setPoints(points);
        shown.setPoints(points);
        QPen pen(QColor(0, 0, 170));
        chart.setGuides({{&source, followValues, offset, pen, QStringLiteral("P")}});
        QCOMPARE(chart.guideCount(), 1);
        chart.redraw();

        const auto guideAt = [&](double x) {
            return followValues ? valueAt(x) + offset : offset;
        };
        const QCPRange values = plotOf(chart)->yAxis->range();
        QVERIFY(values.lower <= std::min(guideAt(0), valueAt(0)));
        QVERIFY(values.upper >= std::max(guideAt(10), valueAt(10)));
        // The guide follows its source when the source changes.
        const GuideLines *guide = guideLines(chart);
        QVERIFY(guide);
        bool found = false;
        source.clear();
        guide->getKeyRange(found, QCP::sdBoth);
        QVERIFY(!found);
        source.setPoints(points);
        QCOMPARE(guide->getKeyRange(found, QCP::sdBoth), QCPRange(0, 10));
        QVERIFY(found);

        const QImage image = quorvane::test::chartPicture(chart);
        for (double x : {2.5, 7.0}) {
            const int column = int(plotOf(chart)->xAxis->coordToPixel(x));
            const double expectedRow = plotOf(chart)->yAxis->coordToPixel(guideAt(x));
            const QList<int> rows = rowsWhere(image, column, bluish);
            QVERIFY2(!rows.isEmpty(), qPrintable(QStringLiteral("no guide at x = %1").arg(x)));
            for (int row : rows)
                QVERIFY2(
                    std::abs(row - expectedRow) <= 1.5,
                    qPrintable(
                        QStringLiteral("guide at row %1, expected %2").arg(row).arg(expectedRow)));
        }
    }

    // The label stands at the rightmost point of its line in view.
    void guideLabelFollowsTheView()
    {
        Chart chart;
        showPlain(chart);
        ChartSeries &source = addDiagonal(chart);
        chart.setGuides({{&source, true, -2, QPen(Qt::blue), QStringLiteral("Sb")}});
        chart.redraw();
        const GuideLines *guide = guideLines(chart);
        QVERIFY(guide);
        QCOMPARE(guide->count(), 1);
        QCOMPARE(guide->line(0).label, QStringLiteral("Sb"));
        QVERIFY(guide->label(0).shown);
        QCOMPARE(guide->label(0).coords, QPointF(10, 8));

        // The user zooms to 2.5 .. 6.5, then to between two points.
        dragZoom(chart, 2.5, 6.5);
        QVERIFY(chart.isZoomed());
        QVERIFY(guide->label(0).shown);
        QCOMPARE(guide->label(0).coords, QPointF(6, 4));
        dragZoom(chart, 4.2, 4.8);
        QVERIFY(!guide->label(0).shown);

        chart.setGuides({});
        QVERIFY(!guideLines(chart));
        QCOMPARE(chart.guideCount(), 0);
    }

    // Labels of lines a few pixels apart stand one above the other, the lowest at its line.
    void labelsOfNearGuidesDoNotOverlap()
    {
        Chart chart;
        showPlain(chart);
        ChartSeries &source = chart.addSeries(ChartSeries::Kind::Line, Qt::red);
        source.setPoints({{0, 1}, {10, 1.2}});
        const QPen pen(Qt::blue);
        // 0.01 apart: a few pixels on an axis about a unit long.
        chart.setGuides({{&source, true, 0, pen, QStringLiteral("Ec")},
                         {&source, true, -0.01, pen, QStringLiteral("Sb")},
                         {&source, true, -0.02, pen, QStringLiteral("P")},
                         {&source, false, 0, pen, QStringLiteral("Ev")}});
        chart.redraw();
        chart.redraw();
        const GuideLines *guide = guideLines(chart);
        QVERIFY(guide);
        QCOMPARE(guide->count(), 4);
        QList<GuideLines::Label> labels;
        for (int index = 0; index < guide->count(); ++index)
            labels.append(guide->label(index));
        const auto row = [&chart](const GuideLines::Label &label) {
            return plotOf(chart)->yAxis->coordToPixel(label.coords.y());
        };
        const double height = QFontMetricsF(guide->labelFont()).height();
        // The lowest of the three near lines keeps its place, the others stand a label higher.
        QCOMPARE(labels[2].coords.y(), 1.2 - 0.02);
        QVERIFY2(row(labels[2]) - row(labels[1]) >= height - 0.5
                     && row(labels[1]) - row(labels[0]) >= height - 0.5,
                 qPrintable(QStringLiteral("label rows %1, %2, %3, %4 high")
                                .arg(row(labels[0]))
                                .arg(row(labels[1]))
                                .arg(row(labels[2]))
                                .arg(height)));
        // The level line far below keeps its place.
        QCOMPARE(labels[3].coords.y(), 0.0);
    }

    // A thousand levels cost the plot no more objects than ten: a doping sweep of thousands of
    // levels made, removed and asked each of them for its ranges on every repaint. Every line
    // still counts for the automatic ranges.
    void guidesCostTheSameWhateverTheirNumber()
    {
        Chart chart;
        showPlain(chart);
        ChartSeries &source = addDiagonal(chart);
        const int plotObjectsAlone = plotOf(chart)->plottableCount() + plotOf(chart)->itemCount();
        const auto levels = [&source](int count) {
            std::vector<Chart::Guide> guides;
            for (int index = 0; index < count; ++index) {
                guides.push_back({&source, index % 2 == 0, -0.01 * index, QPen(Qt::blue),
                                  QStringLiteral("L%1").arg(index)});
            }
            return guides;
        };
        chart.setGuides(levels(10));
        chart.redraw();
        const int plotObjectsWithTen = plotOf(chart)->plottableCount() + plotOf(chart)->itemCount();
        chart.setGuides(levels(1000));
        chart.redraw();
        QCOMPARE(chart.guideCount(), 1000);
        QCOMPARE(plotOf(chart)->plottableCount() + plotOf(chart)->itemCount(), plotObjectsWithTen);
        // The lowest level, the last one, following the diagonal 9.99 below it.
        QVERIFY(plotOf(chart)->yAxis->range().lower <= -9.99);
        chart.setGuides({});
        QCOMPARE(plotOf(chart)->plottableCount() + plotOf(chart)->itemCount(), plotObjectsAlone);
    }

    // Guides of one source and pen on one pixel row paint it once, so thousands of levels a
    // fraction of a pixel apart cost the rows they cover and no more; a translucent pen shows a
    // row painted twice. Another pen on the same row is drawn.
    void guidesOnOneRowPaintItOnce_data()
    {
        QTest::addColumn<int>("copies");
        QTest::addColumn<bool>("secondPen");
        QTest::addColumn<bool>("sameAsOne");
        QTest::newRow("the same level twice") << 2 << false << true;
        QTest::newRow("the same level forty times") << 40 << false << true;
        QTest::newRow("a second pen on the row") << 2 << true << false;
    }
    void guidesOnOneRowPaintItOnce()
    {
        QFETCH(int, copies);
        QFETCH(bool, secondPen);
        QFETCH(bool, sameAsOne);
        const QPen translucent(QColor(0, 0, 255, 100));
        const auto picture = [&](int count) {
            Chart chart;
            showPlain(chart);
            ChartSeries &source = addDiagonal(chart);
            std::vector<Chart::Guide> guides;
            for (int index = 0; index < count; ++index) {
                const QPen pen
                    = secondPen && index > 0 ? QPen(QColor(0, 160, 0, 100)) : translucent;
                guides.push_back({&source, true, -2, pen, QString()});
            }
            chart.setGuides(std::move(guides));
            chart.redraw();
            return quorvane::test::chartPicture(chart);
        };
        const QImage one = picture(1);
        QCOMPARE(picture(copies) == one, sameAsOne);
    }

    // A line whose values in view are all the same is drawn between its two ends, however many
    // points it has; a gap (NaN) or a change of value keeps every point.
    void levelLineIsItsTwoEnds_data()
    {
        QTest::addColumn<double>("step"); // between consecutive values
        QTest::addColumn<int>("gapAt"); // index of a NaN, or -1
        QTest::addColumn<int>("pointsDrawn");
        QTest::newRow("level") << 0.0 << -1 << 2;
        QTest::newRow("level with a gap") << 0.0 << 150 << 300;
        QTest::newRow("rising") << 0.001 << -1 << 300;
    }
    void levelLineIsItsTwoEnds()
    {
        QFETCH(double, step);
        QFETCH(int, gapAt);
        QFETCH(int, pointsDrawn);
        Chart chart;
        showPlain(chart);
        ChartSeries &line = chart.addSeries(ChartSeries::Kind::Line, Qt::blue);
        std::vector<QPointF> points;
        for (int x = 0; x < 300; ++x)
            points.emplace_back(x, x == gapAt ? qQNaN() : 0.5 + step * x);
        line.setPoints(points);
        chart.redraw();
        QCOMPARE(line.graph()->data()->size(), pointsDrawn);
        // Drawn all the way across at its value: from the left end to the right end.
        const QImage image = quorvane::test::chartPicture(chart);
        for (const double x : {1.0, 100.0, 298.0}) {
            const int column = int(plotOf(chart)->xAxis->coordToPixel(x));
            const double expectedRow = plotOf(chart)->yAxis->coordToPixel(0.5 + step * x);
            const QList<int> rows = rowsWhere(image, column, bluish);
            QVERIFY2(!rows.isEmpty(), qPrintable(QStringLiteral("no line at x = %1").arg(x)));
            for (int row : rows)
                QVERIFY(std::abs(row - expectedRow) <= 1.5);
        }
    }

    // A guide is no series: a click on it picks nothing.
    void guideCannotBeClicked()
    {
        Chart chart;
        showPlain(chart);
        ChartSeries &source = addDiagonal(chart);
        chart.setGuides({{&source, false, 3, QPen(Qt::blue), QString()}});
        chart.redraw();
        int series = -1;
        int index = -1;
        const QPointF onGuide(plotOf(chart)->xAxis->coordToPixel(8),
                              plotOf(chart)->yAxis->coordToPixel(3));
        QVERIFY(!chart.hitTest(onGuide, &series, &index));
    }
};

QTEST_MAIN(TestChart)
#include "tst_chart.moc"
