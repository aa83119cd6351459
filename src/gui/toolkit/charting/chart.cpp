// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/toolkit/charting/chart.h"

#include "gui/toolkit/charting/exponent_label.h"
#include "gui/toolkit/charting/guide_lines.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QRubberBand>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <qcustomplot.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace quorvane {

bool Chart::isLogarithmic(const QCPAxis *axis)
{
    return axis->scaleType() == QCPAxis::stLogarithmic;
}

namespace {

QFont chartFont()
{
    QFont font;
    font.setFamilies({QStringLiteral("Century"), QStringLiteral("Century Schoolbook"),
                      QStringLiteral("C059"), QStringLiteral("serif")});
    font.setPixelSize(12);
    return font;
}

// Widens `axis` so that `margin` pixels stay free at both ends.
void widenByPixels(QCPAxis *axis, double margin)
{
    const double length = axis->orientation() == Qt::Horizontal ? axis->axisRect()->width()
                                                                : axis->axisRect()->height();
    if (length <= 2 * margin + 1)
        return;
    const double factor = length / (length - 2 * margin);
    const QCPRange range = axis->range();
    if (axis->scaleType() != QCPAxis::stLogarithmic) {
        axis->scaleRange(factor, range.center());
        return;
    }
    // A log axis is linear in the logarithm, so it is widened there: the geometric mean of
    // the ends underflows to 0 for densities near the smallest doubles, and QCustomPlot
    // refuses a centre of 0.
    if (!(range.lower > 0))
        return;
    const double logLower = std::log(range.lower);
    const double logUpper = std::log(range.upper);
    const double logCentre = (logLower + logUpper) / 2;
    const double halfSpan = (logUpper - logLower) / 2 * factor;
    const QCPRange widened(std::exp(logCentre - halfSpan), std::exp(logCentre + halfSpan));
    // Beyond the doubles the range would be refused or drawn wrongly: the curves then keep
    // their range without the margin.
    if (!(widened.lower > 0) || !std::isfinite(widened.upper)
        || !std::isfinite(widened.upper / widened.lower))
        return;
    axis->setRange(widened);
}

// The layer of the shaded bands: above the plot area's background, below the grid.
const QString shadingLayer = QStringLiteral("shading");

// The layer of curves drawn behind the others: above the grid, below every other series.
const QString behindLayer = QStringLiteral("behind");

// Pixels kept free above and below the curves while guides are drawn: a label's height.
constexpr double guideLabelRoom = 16.0;

// The plot layout's row of the legend, between the plot area (with its axes) and the foot text.
constexpr int legendRowIndex = 1;

// Around each legend entry, and the size of its line or point sample.
const QMargins legendEntryMargins(6, 0, 6, 0);
const QSize legendIconSize(24, 10);

// Narrower bands would vanish, or go unnoticed, on screen and in a picture.
constexpr double narrowestBandPixels = 3.0;

QCustomPlot *plotWithShadingLayer(QWidget *parent)
{
    auto *plot = new QCustomPlot(parent);
    plot->addLayer(shadingLayer, plot->layer(QStringLiteral("background")), QCustomPlot::limAbove);
    plot->addLayer(behindLayer, plot->layer(QStringLiteral("main")), QCustomPlot::limBelow);
    // Only series given a legend name have an entry.
    plot->setAutoAddPlottableToLegend(false);
    return plot;
}

} // namespace

// The bands of Chart::setShadedRanges, drawn over the whole height of the plot area.
class ShadedBands : public QCPLayerable
{
public:
    explicit ShadedBands(QCustomPlot *plot)
        : QCPLayerable(plot, shadingLayer)
    { }

    std::vector<Chart::XRange> ranges;

protected:
    void applyDefaultAntialiasingHint(QCPPainter *painter) const override
    {
        painter->setAntialiasing(false);
    }

    QRect clipRect() const override { return mParentPlot->axisRect()->rect(); }

    void draw(QCPPainter *painter) override
    {
        const QCPAxis *xAxis = mParentPlot->xAxis;
        const QRect area = mParentPlot->axisRect()->rect();
        painter->setPen(Qt::NoPen);
        painter->setBrush(Chart::shadingColour());
        for (const Chart::XRange &range : ranges) {
            double left = xAxis->coordToPixel(range.lower);
            double right = xAxis->coordToPixel(range.upper);
            if (!std::isfinite(left) || !std::isfinite(right))
                continue;
            if (left > right)
                std::swap(left, right);
            if (right - left < narrowestBandPixels) {
                const double centre = (left + right) / 2;
                left = centre - narrowestBandPixels / 2;
                right = centre + narrowestBandPixels / 2;
            }
            painter->drawRect(QRectF(QPointF(left, area.top()), QPointF(right, area.bottom() + 1)));
        }
    }
};

Chart::Chart(QWidget *parent)
    : QWidget(parent)
    , m_plot(plotWithShadingLayer(this))
    , m_footText(new QCPTextElement(m_plot))
    , m_zoomBand(new QRubberBand(QRubberBand::Rectangle, m_plot))
    , m_shading(new ShadedBands(m_plot))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_plot);

    m_plot->setNoAntialiasingOnDrag(true);
    m_plot->legend->setVisible(false);
    m_plot->legend->setFont(chartFont());
    m_plot->legend->setBrush(QColor(255, 255, 255, 220));
    m_plot->legend->setIconSize(legendIconSize);
    m_plot->legend->setRowSpacing(0);
    m_footText->setFont(chartFont());
    m_footText->setTextColor(Qt::black);
    m_plot->plotLayout()->addElement(1, 0, m_footText);
    for (QCPAxis *axis : {m_plot->xAxis, m_plot->yAxis}) {
        axis->setLabelColor(Qt::black);
        axis->setTickLabelColor(Qt::black);
    }

    // The clock starts before the axes are fitted, so the repaint time includes the fit.
    connect(m_plot, &QCustomPlot::beforeReplot, this, [this] { m_repaintClock.start(); });
    connect(m_plot, &QCustomPlot::beforeReplot, this, &Chart::rescale);
    connect(m_plot, &QCustomPlot::afterReplot, this,
            [this] { m_lastRepaintMilliseconds = double(m_repaintClock.nsecsElapsed()) / 1e6; });
    m_zoomBand->hide();
    connect(m_plot, &QCustomPlot::mousePress, this, &Chart::pressed);
    connect(m_plot, &QCustomPlot::mouseMove, this, &Chart::moved);
    connect(m_plot, &QCustomPlot::mouseRelease, this, &Chart::released);
    connect(m_plot, &QCustomPlot::mouseDoubleClick, this, &Chart::doubleClicked);
    connect(m_plot, &QCustomPlot::mouseWheel, this, &Chart::wheelTurned);
}

Chart::~Chart() = default;

ChartSeries &Chart::addSeries(ChartSeries::Kind kind, const QColor &colour, Layer layer,
                              const QString &id)
{
    m_series.push_back(std::make_unique<ChartSeries>(
        m_plot, kind, colour, [this](ChartSeries::Change change) { seriesChanged(change); }, id));
    if (layer == Layer::Behind)
        m_series.back()->graph()->setLayer(behindLayer);
    return *m_series.back();
}

void Chart::seriesChanged(ChartSeries::Change change)
{
    // One series emptied is the pointer taking its marker away; all of them, nothing left to
    // zoom into.
    if (change == ChartSeries::Change::Cleared
        && std::any_of(m_series.begin(), m_series.end(),
                       [](const auto &series) { return series->count() > 0; })) {
        return;
    }
    m_zoomed = false;
}

void Chart::setLeftAxisLogarithmic(bool logarithmic)
{
    m_zoomed = false;
    m_plot->yAxis->setScaleType(logarithmic ? QCPAxis::stLogarithmic : QCPAxis::stLinear);
    applyLeftTicker();
    m_plot->replot(QCustomPlot::rpQueuedReplot);
}

void Chart::setBottomAxisLogarithmic(bool logarithmic)
{
    m_zoomed = false;
    QCPAxis *axis = m_plot->xAxis;
    axis->setScaleType(logarithmic ? QCPAxis::stLogarithmic : QCPAxis::stLinear);
    axis->setTicker(logarithmic ? QSharedPointer<QCPAxisTicker>(new QCPAxisTickerLog)
                                : QSharedPointer<QCPAxisTicker>(new QCPAxisTicker));
    axis->setNumberFormat(logarithmic ? QStringLiteral("eb") : QStringLiteral("gb"));
    axis->setNumberPrecision(logarithmic ? 0 : 6);
    m_plot->replot(QCustomPlot::rpQueuedReplot);
}

bool Chart::leftAxisLogarithmic() const
{
    return m_plot->yAxis->scaleType() == QCPAxis::stLogarithmic;
}

void Chart::setLeftAxisExponentLabels(bool exponentLabels)
{
    m_exponentLabels = exponentLabels;
    applyLeftTicker();
}

void Chart::applyLeftTicker()
{
    QSharedPointer<QCPAxisTicker> ticker;
    if (leftAxisLogarithmic()) {
        ticker = m_exponentLabels ? QSharedPointer<QCPAxisTicker>(new ExponentLogTicker)
                                  : QSharedPointer<QCPAxisTicker>(new QCPAxisTickerLog);
    } else {
        ticker = m_exponentLabels ? QSharedPointer<QCPAxisTicker>(new ExponentLinearTicker)
                                  : QSharedPointer<QCPAxisTicker>(new QCPAxisTicker);
    }
    m_plot->yAxis->setTicker(ticker);
}

void Chart::setBottomAxisTitle(const QString &title)
{
    m_zoomed = false;
    m_plot->xAxis->setLabel(title);
    m_plot->replot(QCustomPlot::rpQueuedReplot);
}

QString Chart::bottomAxisTitle() const
{
    return m_plot->xAxis->label();
}

void Chart::setLeftAxisTitle(const QString &title)
{
    m_zoomed = false;
    m_plot->yAxis->setLabel(title);
    m_plot->replot(QCustomPlot::rpQueuedReplot);
}

QString Chart::leftAxisTitle() const
{
    return m_plot->yAxis->label();
}

void Chart::setFootText(const QString &text)
{
    m_footText->setText(text);
    m_plot->replot(QCustomPlot::rpQueuedReplot);
}

QString Chart::footText() const
{
    return m_footText->text();
}

void Chart::setBackgroundColour(const QColor &colour)
{
    m_plot->setBackground(QBrush(colour));
}

void Chart::setShadedRanges(std::vector<XRange> ranges)
{
    m_shading->ranges = std::move(ranges);
}

const std::vector<Chart::XRange> &Chart::shadedRanges() const
{
    return m_shading->ranges;
}

void Chart::setGuides(std::vector<Guide> guides)
{
    if (m_guideLines)
        m_plot->removePlottable(m_guideLines);
    m_guideLines = nullptr;
    if (!guides.empty()) {
        std::vector<GuideLines::Line> lines;
        lines.reserve(guides.size());
        for (const Guide &guide : guides) {
            lines.push_back({guide.source->points(), ValueShift {guide.followValues, guide.offset},
                             guide.pen, guide.label});
        }
        // Made after every series, so drawn over them, as lines made last are.
        m_guideLines = new GuideLines(m_plot, std::move(lines), chartFont());
    }
    // New lines may need wider ranges.
    m_zoomed = false;
    m_plot->replot(QCustomPlot::rpQueuedReplot);
}

int Chart::guideCount() const
{
    return m_guideLines ? m_guideLines->count() : 0;
}

void Chart::render(QPaintDevice &device, const QSize &size, Rendering rendering)
{
    QCPPainter painter(&device);
    if (rendering != Rendering::Raster) {
        painter.setMode(QCPPainter::pmVectorized);
        painter.setMode(QCPPainter::pmNonCosmetic);
    }
    if (rendering == Rendering::VectorPage)
        painter.setWindow(QRect(QPoint(0, 0), size));
    // Laid out at the picture's size, so that the axes are fitted to the picture's plot area.
    const QRect screenViewport = m_plot->viewport();
    m_plot->setViewport(QRect(QPoint(0, 0), size));
    rescale();

    painter.fillRect(QRect(QPoint(0, 0), size), Qt::white);
    m_plot->toPainter(&painter, size.width(), size.height());
    painter.end();

    m_plot->setViewport(screenViewport);
    m_plot->replot(QCustomPlot::rpQueuedReplot);
}

void Chart::rescale()
{
    // The legend first: while it shows, the plot area makes room for it.
    updateLegend();
    // The plot lays itself out only after this: a chart resized or first shown since its last
    // replot would be fitted to its old size, and a margin in pixels lost. Where the size has
    // not changed, this layout is the one the replot makes anyway.
    QCPLayout *layout = m_plot->plotLayout();
    for (const auto phase :
         {QCPLayoutElement::upPreparation, QCPLayoutElement::upMargins, QCPLayoutElement::upLayout})
        layout->update(phase);
    fitAxes();
    if (m_guideLines)
        m_guideLines->placeLabels();
}

// The legend lists the named series in view, and shows only when it lists any.
void Chart::updateLegend()
{
    bool any = false;
    for (const auto &series : m_series) {
        if (series->legendName().isEmpty())
            continue;
        QCPGraph *graph = series->graph();
        const bool listed = series->isActive() && series->count() > 0;
        if (listed) {
            graph->setName(series->legendName());
            graph->addToLegend();
        } else {
            graph->removeFromLegend();
        }
        any |= listed;
    }
    m_plot->legend->setVisible(any);
    placeLegend(any);
}

// A legend over the plot area hides the curves it names (eight references filled almost half
// of it), so while it shows it stands in a row of its own below the axes, centred; the row
// goes with it, and a chart without a legend is laid out as it always was.
void Chart::placeLegend(bool shown)
{
    QCPLegend *legend = m_plot->legend;
    QCPLayoutGrid *layout = m_plot->plotLayout();
    if (shown && !m_legendRow) {
        m_plot->axisRect()->insetLayout()->take(legend);
        m_legendRow = new QCPLayoutGrid;
        m_legendRow->setColumnSpacing(0);
        layout->insertRow(legendRowIndex);
        layout->addElement(legendRowIndex, 0, m_legendRow);
        // Empty room either side keeps the legend at its own width.
        m_legendRow->addElement(0, 0, new QCPLayoutElement(m_plot));
        m_legendRow->addElement(0, 1, legend);
        m_legendRow->addElement(0, 2, new QCPLayoutElement(m_plot));
        m_legendRow->setColumnStretchFactors({1, 1e-6, 1});
    } else if (!shown && m_legendRow) {
        m_legendRow->take(legend);
        layout->remove(m_legendRow);
        layout->simplify();
        m_legendRow = nullptr;
        m_plot->axisRect()->insetLayout()->addElement(legend, Qt::AlignRight | Qt::AlignTop);
    }
    if (shown)
        arrangeLegendColumns();
}

// As many columns of entries as the chart's width holds, so that a long list takes few rows.
void Chart::arrangeLegendColumns()
{
    QCPLegend *legend = m_plot->legend;
    int widest = 0;
    int entries = 0;
    // A grid of entries: the cells after the last entry are empty.
    for (int index = 0; index < legend->itemCount(); ++index) {
        if (QCPAbstractLegendItem *item = legend->item(index)) {
            // Rows as high as their text: eight references still leave the plot room.
            item->setMargins(legendEntryMargins);
            widest = std::max(widest, item->minimumOuterSizeHint().width());
            ++entries;
        }
    }
    const QMargins margins = legend->margins();
    const int room = m_plot->viewport().width() - margins.left() - margins.right();
    const int spacing = legend->columnSpacing();
    const int columns
        = std::clamp((room + spacing) / std::max(widest + spacing, 1), 1, std::max(entries, 1));
    if (legend->wrap() != columns || legend->fillOrder() != QCPLayoutGrid::foColumnsFirst) {
        legend->setWrap(columns);
        legend->setFillOrder(QCPLayoutGrid::foColumnsFirst, true);
    }
    // The row is as high as the entries need, no higher: the rest goes to the plot area.
    m_legendRow->setMaximumSize(QWIDGETSIZE_MAX, legend->minimumOuterSizeHint().height());
}

void Chart::fitAxes()
{
    if (m_zoomed)
        return;
    bool anyActive = false;
    bool anyActivePoints = false;
    for (const auto &series : m_series) {
        if (series->isActive() && series->count() > 0) {
            anyActive = true;
            anyActivePoints |= series->kind() == ChartSeries::Kind::Point;
        }
    }
    if (!anyActive)
        return;
    m_plot->rescaleAxes(true);
    double valueMargin = 0;
    if (anyActivePoints) {
        const double margin = ChartSeries::pointSize / 2 + 2;
        widenByPixels(m_plot->xAxis, margin);
        valueMargin = margin;
    }
    // A guide at the end of the range would hide in the axis line, and its label above it
    // would be cut off.
    if (m_guideLines)
        valueMargin = std::max(valueMargin, guideLabelRoom);
    if (valueMargin > 0)
        widenByPixels(m_plot->yAxis, valueMargin);
}

void Chart::resetZoom()
{
    m_zoomed = false;
    m_plot->replot(QCustomPlot::rpQueuedReplot);
}

void Chart::redraw()
{
    m_plot->replot(QCustomPlot::rpImmediateRefresh);
}

void Chart::redrawSoon()
{
    m_plot->replot(QCustomPlot::rpQueuedReplot);
}

} // namespace quorvane
