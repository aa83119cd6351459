/*
 * Builds charts in memory and checks what they do with their points: the order they are kept in,
 * the value range kept beside them, sharing between two series, axis fitting and click reports,
 * plus the text of exponent labels. Slots ending in _data fill a table, and Qt Test runs the slot
 * of the same name once per row, reading the row with QFETCH. Each run that needs a chart makes
 * its own, so no points or ranges carry over from one row to the next.
 */
#include "gui/toolkit/chart.h"
#include "gui/toolkit/exponent_label.h"

#include <QSignalSpy>
#include <QTest>

#include <qcustomplot.h>

#include <cmath>

using quorvane::Chart;
using quorvane::ChartSeries;

// Series kept in ascending x, the click hit test, and the concentration axis labels.
class TestChart : public QObject
{
    Q_OBJECT

private slots:
    void addKeepsXAscending_data()
    {
        QTest::addColumn<QList<double>>("xs");
        QTest::newRow("appends 1 2 3") << QList<double> {1, 2, 3};
        QTest::newRow("prepends 3 2 1") << QList<double> {3, 2, 1};
        QTest::newRow("inserts 1 3 2") << QList<double> {1, 3, 2};
        // These come to 100, 50, 33.3 and 25, so x falls while the sweep rises and every new point
        // belongs in front of those already there.
        QTest::newRow("1000/T of a rising sweep")
            << QList<double> {1000.0 / 10, 1000.0 / 20, 1000.0 / 30, 1000.0 / 40};
        QTest::newRow("mixed 5 1 9 3 7") << QList<double> {5, 1, 9, 3, 7};
    }
    void addKeepsXAscending()
    {
        QFETCH(QList<double>, xs);
        Chart chart;
        ChartSeries &series = chart.AddSeries(ChartSeries::Kind::Line, Qt::blue);
        for (double x : xs)
            series.AddXY(x, 10 * x); // y tells which x it was added with
        QCOMPARE(series.Count(), xs.size());
        for (int i = 0; i < series.Count(); ++i) {
            if (i > 0)
                QVERIFY(series.XValue(i - 1) <= series.XValue(i));
            // Checks that y moved together with its x. Adding 1, 3, 2 must read back as x 1, 2, 3
            // with y 10, 20, 30; sorting x alone would leave 30 beside 2.
            QCOMPARE(series.YValue(i), 10 * series.XValue(i));
        }
    }

    // The axes are fitted from the range each series keeps as points are added; it must be
    // the range a pass over every point finds, in each sign domain a log axis asks for.
    void keptValueRangeMatchesAFullPass_data()
    {
        QTest::addColumn<QList<double>>("ys");
        QTest::addColumn<int>("reserved");
        const double nan = qQNaN();
        QTest::newRow("positive") << QList<double> {3, 1e-300, 7, 2} << 0;
        QTest::newRow("negative and positive") << QList<double> {-3, 4, -7, 0.5} << 0;
        QTest::newRow("zeros") << QList<double> {0, 0, 0} << 0;
        // Comparisons with NaN are false, so a range started from the leading NaN would never take
        // in 2 or -1.
        QTest::newRow("NaN first and between") << QList<double> {nan, 2, nan, -1} << 0;
        // No value counts here, so both sides must report that no range was found.
        QTest::newRow("only NaN") << QList<double> {nan, nan} << 0;
        QTest::newRow("infinities") << QList<double> {qInf(), -qInf(), 1} << 0;
        QList<double> many;
        for (int i = 0; i < 10000; ++i)
            many.append(std::sin(i) * 1e16);
        QTest::newRow("10000 reserved") << many << 10000;
        // Far more points than were reserved, so the series must outgrow its room without losing
        // the range.
        QTest::newRow("10000 in too small a room") << many << 100;
    }
    void keptValueRangeMatchesAFullPass()
    {
        QFETCH(QList<double>, ys);
        QFETCH(int, reserved);
        Chart chart;
        ChartSeries &rising = chart.AddSeries(ChartSeries::Kind::Line, Qt::blue);
        ChartSeries &falling = chart.AddSeries(ChartSeries::Kind::Line, Qt::red);
        // A first fill, emptied: what it held must not count.
        rising.AddXY(0, -1e300);
        // The first fills have opposite signs: a leftover -1e300 would pull down the low end of
        // one series, a leftover 1e300 would push up the high end of the other.
        falling.AddXY(0, 1e300);
        rising.Clear();
        falling.Clear();
        rising.Reserve(reserved);
        falling.Reserve(reserved);
        for (int i = 0; i < ys.size(); ++i) {
            rising.AddXYWithoutRepaint(i, ys[i]);
            falling.AddXYWithoutRepaint(-i, ys[i]); // every point in front of the others
        }
        for (const ChartSeries *series : {&rising, &falling}) {
            QCOMPARE(series->Count(), ys.size());
            // The negative and positive domains leave out zero, so the row of zeros has a range
            // only in sdBoth.
            for (QCP::SignDomain domain : {QCP::sdBoth, QCP::sdNegative, QCP::sdPositive}) {
                bool keptFound = false;
                bool passFound = false;
                const QCPRange kept = series->graph()->getValueRange(keptFound, domain);
                const QCPRange pass = series->graph()->data()->valueRange(passFound, domain);
                QCOMPARE(keptFound, passFound);
                // Bounds mean something only when a range was found. They are compared with ==
                // because QCOMPARE lets doubles differ slightly, which would hide a small error.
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

    // Sharing is set up while both series are empty, so points added later through one must show
    // in the other, in sorted order, and clearing either must empty both.
    void twinsShareTheirPoints()
    {
        Chart chart;
        ChartSeries &line = chart.AddSeries(ChartSeries::Kind::Line, Qt::red);
        ChartSeries &points = chart.AddSeries(ChartSeries::Kind::Point, Qt::red);
        points.ShareDataWith(line);
        line.AddXY(2, 20);
        line.AddXY(1, 10);
        QCOMPARE(points.Count(), 2);
        QCOMPARE(points.XValue(0), 1.0);
        points.Clear();
        QCOMPARE(line.Count(), 0);
    }

    void clickReportsSeriesAndIndex_data()
    {
        QTest::addColumn<bool>("lineActive");
        QTest::addColumn<bool>("pointsActive");
        QTest::addColumn<double>("at"); // position along the data, in indexes
        QTest::addColumn<QPoint>("offset"); // pixels off that position
        // Series are numbered in the order they are added below: 0 is the line, 1 the points.
        QTest::addColumn<int>("series"); // -1: no report
        QTest::addColumn<int>("index");
        QTest::newRow("circle of point 2") << false << true << 2.0 << QPoint(0, 0) << 1 << 2;
        // About 3.6 pixels from the centre, still a hit.
        QTest::newRow("circle edge of point 3") << false << true << 3.0 << QPoint(3, 2) << 1 << 3;
        QTest::newRow("between circles misses") << false << true << 1.5 << QPoint(0, 0) << -1 << -1;
        QTest::newRow("line vertex 2") << true << false << 2.0 << QPoint(0, 0) << 0 << 2;
        // A hit between two vertices reports the lower index, not the nearest one, so 3.8 below
        // gives 3 as well.
        QTest::newRow("segment 1-2 gives 1") << true << false << 1.5 << QPoint(0, 0) << 0 << 1;
        QTest::newRow("segment 3-4 near its upper end gives 3")
            << true << false << 3.8 << QPoint(0, 0) << 0 << 3;
        QTest::newRow("segment 0-1 just off the line")
            << true << false << 0.5 << QPoint(0, 2) << 0 << 0;
        QTest::newRow("far off the line misses")
            << true << false << 1.5 << QPoint(0, 30) << -1 << -1;
        // Both series have something at this spot, and the circle must win.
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
        ChartSeries &line = chart.AddSeries(ChartSeries::Kind::Line, Qt::blue);
        ChartSeries &points = chart.AddSeries(ChartSeries::Kind::Point, Qt::blue);
        points.ShareDataWith(line);
        // A zig-zag, so segments are not all on one straight line.
        const double ys[] = {1, 5, 2, 6, 3};
        for (int i = 0; i < 5; ++i)
            line.AddXY(i, ys[i]);
        line.SetActive(lineActive);
        points.SetActive(pointsActive);
        // The axes are fitted here, and the pixel positions below depend on their ranges, so this
        // must come before coordsToPixels.
        chart.Repaint();

        const int lower = int(at);
        const double t = at - lower;
        const QPointF a = line.graph()->coordsToPixels(lower, ys[lower]);
        // A whole position uses its own point, which also keeps the last index from reading past
        // the end of ys.
        const QPointF b = t > 0 ? line.graph()->coordsToPixels(lower + 1, ys[lower + 1]) : a;
        // Interpolated in pixels, along the segment as drawn: 3.8 gives lower 3 and t 0.8, four
        // fifths of the way from point 3 to point 4.
        const QPoint click = (a + t * (b - a)).toPoint() + offset;

        QSignalSpy clicked(&chart, &Chart::ClickSeries);
        QTest::mousePress(chart.plot(), Qt::LeftButton, Qt::NoModifier, click);
        QTest::mouseRelease(chart.plot(), Qt::LeftButton, Qt::NoModifier, click);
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
        // 9.999 rounds to 10.00 at two decimals, so the mantissa becomes 1 and the exponent goes
        // from 9 to 10.
        QTest::newRow("9.999e9 carries into exponent") << 9.999e9 << "1E10";
        QTest::newRow("1 has exponent 0") << 1.0 << "1E0";
        QTest::newRow("negative -3.5e2") << -350.0 << "-3.5E2";
        QTest::newRow("1.10e-100 drops trailing zero") << 1.1e-100 << "1.1E-100";
        // Zero has no logarithm to take an exponent from, yet must still give a label.
        QTest::newRow("zero") << 0.0 << "0E0";
    }
    void exponentLabel()
    {
        QFETCH(double, value);
        QFETCH(QString, label);
        QCOMPARE(quorvane::exponentLabel(value), label);
    }

    // The inactive series reaches x 200 and y 2000. Both axes must end exactly at 2, the largest x
    // and y of the active one, so its points are ignored and no margin is added above.
    void rescaleFollowsActiveSeriesOnly()
    {
        Chart chart;
        chart.resize(400, 300);
        ChartSeries &near = chart.AddSeries(ChartSeries::Kind::Line, Qt::blue);
        ChartSeries &far = chart.AddSeries(ChartSeries::Kind::Line, Qt::red);
        near.AddXY(1, 1);
        near.AddXY(2, 2);
        far.AddXY(100, 1000);
        far.AddXY(200, 2000);
        far.SetActive(false);
        chart.Repaint();
        QCOMPARE(chart.plot()->xAxis->range().upper, 2.0);
        QCOMPARE(chart.plot()->yAxis->range().upper, 2.0);
    }
};

// Supplies a main that creates the application object, which must exist before any widget such as
// Chart is built.
QTEST_MAIN(TestChart)
#include "tst_chart.moc"
