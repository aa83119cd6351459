/*
 * Wraps a QCustomPlot in a widget whose series are known by their place in a list, refits both
 * axes before every repaint, and turns mouse presses into series and value indices. Changes to
 * titles or the axis scale queue a replot; the plot then emits beforeReplot, which runs the fit,
 * so callers need not fit the axes themselves. The plot holds the axis state, and the getters read
 * it back from there. A press goes through the hit test, which works in pixels on the ranges of
 * the last fit.
 */
#include "gui/toolkit/chart.h"

#include "gui/toolkit/exponent_label.h"

#include <QVBoxLayout>

#include <qcustomplot.h>

#include <cmath>
#include <limits>

namespace quorvane {

namespace {

QFont chartFont()
{
    QFont font;
    font.setFamilies({QStringLiteral("Century"), QStringLiteral("Century Schoolbook"),
                      QStringLiteral("C059"), QStringLiteral("serif")});
    font.setPixelSize(12);
    return font;
}

// Projects p onto the line through a and b, then clamps the foot to the segment, so past an end
// the distance is to that end. For a = (0,0), b = (10,0), p = (13,4), t is 1.3, clamped to 1, and
// the result is 9 + 16 = 25. When a and b coincide, t stays 0, which avoids a division by zero.
// The square is returned, so callers compare with squared tolerances.
double squaredDistanceToSegment(const QPointF &p, const QPointF &a, const QPointF &b)
{
    const QPointF ab = b - a;
    const double lengthSquared = QPointF::dotProduct(ab, ab);
    double t = lengthSquared > 0 ? QPointF::dotProduct(p - a, ab) / lengthSquared : 0.0;
    t = std::clamp(t, 0.0, 1.0);
    const QPointF d = p - (a + t * ab);
    return QPointF::dotProduct(d, d);
}

bool finitePoint(const QPointF &p)
{
    return std::isfinite(p.x()) && std::isfinite(p.y());
}

// Widens `axis` so that `margin` pixels stay free at both ends.
void widenByPixels(QCPAxis *axis, double margin)
{
    const double length = axis->orientation() == Qt::Horizontal ? axis->axisRect()->width()
                                                                : axis->axisRect()->height();
    // Keeps the divisor below above 1 pixel; a smaller plot area goes without its margin.
    if (length <= 2 * margin + 1)
        return;
    const QCPRange range = axis->range();
    // The middle on screen of a logarithmic axis is the geometric mean: 10 for a range of 1 to
    // 100, not 50.5.
    const double centre = axis->scaleType() == QCPAxis::stLogarithmic
        ? std::sqrt(range.lower * range.upper)
        : range.center();
    // With 411 pixels and a margin of 5.5 the factor is 411 / 400, so a linear range of 0 to 400
    // becomes -5.5 to 405.5.
    axis->scaleRange(length / (length - 2 * margin), centre);
}

} // namespace

Chart::Chart(QWidget *parent)
    : QWidget(parent)
    , m_plot(new QCustomPlot(this))
    , m_footText(new QCPTextElement(m_plot))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_plot);

    m_plot->setNoAntialiasingOnDrag(true);
    m_plot->legend->setVisible(false);
    m_footText->setFont(chartFont());
    m_footText->setTextColor(Qt::black);
    // Row 0 holds the axis rect, so the text stands below the axes.
    m_plot->plotLayout()->addElement(1, 0, m_footText);
    for (QCPAxis *axis : {m_plot->xAxis, m_plot->yAxis}) {
        axis->setLabelColor(Qt::black);
        axis->setTickLabelColor(Qt::black);
    }

    connect(m_plot, &QCustomPlot::beforeReplot, this, &Chart::Rescale);
    connect(m_plot, &QCustomPlot::mousePress, this, &Chart::pressed);
}

// The series go first but do not delete their graphs; those belong to the plot, a child widget
// that the QWidget destructor deletes.
Chart::~Chart() = default;

ChartSeries &Chart::AddSeries(ChartSeries::Kind kind, const QColor &colour)
{
    // Each series has its own allocation, so references handed out earlier stay valid when the
    // vector grows.
    m_series.push_back(std::make_unique<ChartSeries>(m_plot, kind, colour));
    return *m_series.back();
}

void Chart::SetLeftAxisLogarithmic(bool logarithmic)
{
    m_plot->yAxis->setScaleType(logarithmic ? QCPAxis::stLogarithmic : QCPAxis::stLinear);
    // Must follow the change of scale type, which decides the ticker chosen.
    applyLeftTicker();
    m_plot->replot(QCustomPlot::rpQueuedReplot);
}

bool Chart::LeftAxisLogarithmic() const
{
    return m_plot->yAxis->scaleType() == QCPAxis::stLogarithmic;
}

void Chart::SetLeftAxisExponentLabels(bool exponentLabels)
{
    m_exponentLabels = exponentLabels;
    // No repaint is requested here; the new labels appear with the next one.
    applyLeftTicker();
}

void Chart::applyLeftTicker()
{
    QSharedPointer<QCPAxisTicker> ticker;
    if (LeftAxisLogarithmic()) {
        ticker = m_exponentLabels ? QSharedPointer<QCPAxisTicker>(new ExponentLogTicker)
                                  : QSharedPointer<QCPAxisTicker>(new QCPAxisTickerLog);
    } else {
        ticker = m_exponentLabels ? QSharedPointer<QCPAxisTicker>(new ExponentLinearTicker)
                                  : QSharedPointer<QCPAxisTicker>(new QCPAxisTicker);
    }
    m_plot->yAxis->setTicker(ticker);
}

void Chart::SetBottomAxisTitle(const QString &title)
{
    m_plot->xAxis->setLabel(title);
    m_plot->replot(QCustomPlot::rpQueuedReplot);
}

QString Chart::BottomAxisTitle() const
{
    return m_plot->xAxis->label();
}

void Chart::SetLeftAxisTitle(const QString &title)
{
    m_plot->yAxis->setLabel(title);
    m_plot->replot(QCustomPlot::rpQueuedReplot);
}

QString Chart::LeftAxisTitle() const
{
    return m_plot->yAxis->label();
}

void Chart::SetFootText(const QString &text)
{
    m_footText->setText(text);
    m_plot->replot(QCustomPlot::rpQueuedReplot);
}

QString Chart::FootText() const
{
    return m_footText->text();
}

void Chart::SetBackgroundColour(const QColor &colour)
{
    m_plot->setBackground(QBrush(colour));
}

void Chart::Rescale()
{
    bool anyActive = false;
    bool anyActivePoints = false;
    for (const auto &series : m_series) {
        if (series->Active() && series->Count() > 0) {
            anyActive = true;
            anyActivePoints |= series->kind() == ChartSeries::Kind::Point;
        }
    }
    // With nothing to fit, the axes keep their last ranges.
    if (!anyActive)
        return;
    m_plot->rescaleAxes(true);
    if (anyActivePoints) {
        // Half a circle plus 2 pixels: 3.5 + 2 = 5.5.
        const double margin = ChartSeries::pointSize / 2 + 2;
        widenByPixels(m_plot->xAxis, margin);
        widenByPixels(m_plot->yAxis, margin);
    }
}

void Chart::Repaint()
{
    m_plot->replot(QCustomPlot::rpImmediateRefresh);
}

void Chart::RepaintSoon()
{
    m_plot->replot(QCustomPlot::rpQueuedReplot);
}

QImage Chart::ToImage()
{
    // Drawing to a pixmap does not emit beforeReplot, so the fit has to be asked for.
    Rescale();
    return m_plot->toPixmap(m_plot->width(), m_plot->height()).toImage();
}

bool Chart::SaveBmp(const QString &fileName)
{
    return ToImage().save(fileName, "BMP");
}

void Chart::pressed(QMouseEvent *event)
{
    int seriesIndex = -1;
    int valueIndex = -1;
    if (HitTest(event->position(), &seriesIndex, &valueIndex))
        emit ClickSeries(seriesIndex, valueIndex);
}

// The outputs are written only on a hit.
bool Chart::HitTest(const QPointF &position, int *seriesIndex, int *valueIndex) const
{
    for (int index = SeriesCount() - 1; index >= 0; --index) {
        const ChartSeries &series = Series(index);
        if (!series.Active() || series.Count() == 0)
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

int Chart::hitPoint(const ChartSeries &series, const QPointF &position) const
{
    const QCPGraph *graph = series.graph();
    const auto data = graph->data();
    const QCPRange keys = graph->keyAxis()->range();
    // The expanded search takes in one neighbour beyond the visible range, whose circle may still
    // reach into view.
    const auto begin = data->findBegin(keys.lower, true);
    const auto end = data->findEnd(keys.upper, true);
    // 3.5 + 3 = 6.5 pixels, or 42.25 squared: a press 6 across and 2 down from the centre (40)
    // hits, one 5 and 5 away (50) misses.
    const double radius = ChartSeries::pointSize / 2 + clickTolerance;
    double best = radius * radius;
    int bestIndex = -1;
    for (auto it = begin; it != end; ++it) {
        const QPointF p = graph->coordsToPixels(it->key, it->value);
        if (!finitePoint(p))
            continue;
        const QPointF d = p - position;
        const double distance = QPointF::dotProduct(d, d);
        // Shrinking the limit at each hit leaves the nearest point; of equally near ones the last
        // wins.
        if (distance <= best) {
            best = distance;
            // Counted from the start of the data, not of the visible part, so it is the series'
            // own value index.
            bestIndex = int(it - data->constBegin());
        }
    }
    return bestIndex;
}

int Chart::hitLine(const ChartSeries &series, const QPointF &position) const
{
    const QCPGraph *graph = series.graph();
    const auto data = graph->data();
    const QCPRange keys = graph->keyAxis()->range();
    // The neighbours outside the range are needed here for the segments that cross the plot's
    // edges.
    const auto begin = data->findBegin(keys.lower, true);
    const auto end = data->findEnd(keys.upper, true);
    const double tolerance = clickTolerance * clickTolerance;
    // A press on a point itself names that point; elsewhere on the line it names the
    // segment's lower-index end.
    double bestVertex = tolerance;
    int vertexIndex = -1;
    double bestSegment = tolerance;
    int segmentIndex = -1;
    QPointF previous;
    bool havePrevious = false;
    for (auto it = begin; it != end; ++it) {
        const QPointF p = graph->coordsToPixels(it->key, it->value);
        const int index = int(it - data->constBegin());
        if (!finitePoint(p)) {
            // A value without a finite position breaks the line, so no segment is tested across
            // the gap, and index - 1 below is always the segment's other end.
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
    // A vertex within reach wins even over a nearer segment. On a line from pixel (0,0) to
    // (100,0), a press at (2,1) names the first point, though the segment is only 1 pixel away; a
    // press at (50,2) reaches no vertex and names the segment's first end. If neither is near, the
    // result is -1.
    return vertexIndex >= 0 ? vertexIndex : segmentIndex;
}

} // namespace quorvane
