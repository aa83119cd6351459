// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/toolkit/charting/guide_lines.h"

#include <QFontMetricsF>

#include <algorithm>
#include <cmath>
#include <set>
#include <tuple>
#include <utility>

namespace quorvane {

// A hidden text item that draws each label in turn, as a text item of its own would.
class LabelStamp : public QCPItemText
{
public:
    LabelStamp(QCustomPlot *plot, const QFont &font)
        : QCPItemText(plot)
    {
        setFont(font);
        setPositionAlignment(Qt::AlignRight | Qt::AlignBottom);
        setPadding(QMargins(0, 0, 2, 1));
        setSelectable(false);
        setVisible(false);
    }

    void stamp(QCPPainter *painter, const QString &text, const QColor &colour,
               const QPointF &coords)
    {
        setText(text);
        setColor(colour);
        position->setCoords(coords);
        painter->save();
        applyDefaultAntialiasingHint(painter);
        draw(painter);
        painter->restore();
    }
};

GuideLines::GuideLines(QCustomPlot *plot, std::vector<Line> lines, const QFont &labelFont)
    : QCPAbstractPlottable(plot->xAxis, plot->yAxis)
    , m_lines(std::move(lines))
    , m_labels(m_lines.size())
    , m_labelFont(labelFont)
    , m_lineStamp(new SourceGraph(plot->xAxis, plot->yAxis, std::make_shared<SeriesData>(),
                                  ChartSeries::Kind::Line))
    , m_labelStamp(new LabelStamp(plot, labelFont))
{
    setName(QStringLiteral("Guides"));
    setSelectable(QCP::stNone);
    m_lineStamp->setName(QStringLiteral("Guide"));
    m_lineStamp->setSelectable(QCP::stNone);
    m_lineStamp->setLineStyle(QCPGraph::lsLine);
    m_lineStamp->setScatterStyle(QCPScatterStyle(QCPScatterStyle::ssNone));
    m_lineStamp->setVisible(false);
}

GuideLines::~GuideLines()
{
    // As the plot itself goes, it may have taken them first.
    if (m_lineStamp)
        mParentPlot->removePlottable(m_lineStamp);
    if (m_labelStamp)
        mParentPlot->removeItem(m_labelStamp);
}

void GuideLines::placeLabels()
{
    const QCPRange keys = keyAxis()->range();
    const QCPAxis *values = valueAxis();
    // The labels shown, each with the pixel row its text stands on.
    std::vector<std::pair<double, std::size_t>> shownLabels;
    for (std::size_t index = 0; index < m_lines.size(); ++index) {
        const Line &line = m_lines[index];
        Label &label = m_labels[index];
        label.shown = false;
        if (line.label.isEmpty())
            continue;
        const SeriesData &source = *line.source;
        const int last = source.firstIndexAbove(keys.upper) - 1;
        if (last < 0 || source.x(last) < keys.lower)
            continue;
        label.shown = true;
        label.coords = QPointF(source.x(last), line.shift(source.y(last)));
        shownLabels.emplace_back(values->coordToPixel(label.coords.y()), index);
    }
    // Lines closer than a label's height (a donor a few meV below the band edge) would have
    // their labels written over each other: from the lowest up, each label that would reach
    // into the one below it goes up until it clears it.
    std::sort(shownLabels.begin(), shownLabels.end(),
              [](const auto &a, const auto &b) { return a.first > b.first; });
    const double height = QFontMetricsF(m_labelFont).height();
    for (std::size_t index = 1; index < shownLabels.size(); ++index) {
        auto &[row, line] = shownLabels[index];
        const double clear = shownLabels[index - 1].first - height;
        if (row <= clear)
            continue;
        row = clear;
        m_labels[line].coords.setY(values->pixelToCoord(row));
    }
}

double GuideLines::selectTest(const QPointF &, bool, QVariant *) const
{
    return -1;
}

namespace {

// The union of the ranges the lines report, as an axis fitting itself to them forms it.
template<typename LineRange>
QCPRange unionOf(const std::vector<GuideLines::Line> &lines, bool &foundRange, LineRange lineRange)
{
    QCPRange range;
    foundRange = false;
    for (const GuideLines::Line &line : lines) {
        bool found = false;
        const QCPRange one = lineRange(line, found);
        if (!found)
            continue;
        if (foundRange)
            range.expand(one);
        else
            range = one;
        foundRange = true;
    }
    return range;
}

} // namespace

QCPRange GuideLines::getKeyRange(bool &foundRange, QCP::SignDomain inSignDomain) const
{
    const SeriesData *previous = nullptr;
    return unionOf(m_lines, foundRange, [&](const Line &line, bool &found) {
        // Lines of one source span its range: most share the band gap's.
        found = false;
        if (line.source.get() == previous)
            return QCPRange();
        previous = line.source.get();
        return SourceGraph::keyRange(*line.source, found, inSignDomain);
    });
}

QCPRange GuideLines::getValueRange(bool &foundRange, QCP::SignDomain inSignDomain,
                                   const QCPRange &inKeyRange) const
{
    return unionOf(m_lines, foundRange, [&](const Line &line, bool &found) {
        return SourceGraph::valueRange(*line.source, line.shift, found, inSignDomain, inKeyRange);
    });
}

namespace {

// The lines already drawn, by source, pen and the pixel row their shift puts them on. On a linear
// axis a shift is the same number of pixels everywhere, so a line of the same source and pen in
// a row already painted would paint it again: levels a fraction of a pixel apart, as thousands
// of them over a few hundred meV are, draw once per row, at a cost the chart's height bounds.
class PixelRows
{
public:
    explicit PixelRows(const QCPAxis &values)
        : m_values(values)
        , m_linear(values.scaleType() == QCPAxis::stLinear)
    { }

    bool isNew(const GuideLines::Line &line)
    {
        if (!m_linear)
            return true;
        const double row = line.shift.followValues
            ? m_values.coordToPixel(line.shift.offset) - m_values.coordToPixel(0)
            : m_values.coordToPixel(line.shift.offset);
        if (!std::isfinite(row))
            return true;
        const QPen &pen = line.pen;
        return m_drawn
            .insert({line.source.get(), line.shift.followValues, pen.color().rgba64(), pen.widthF(),
                     int(pen.style()), std::llround(row)})
            .second;
    }

private:
    using Key = std::tuple<const SeriesData *, bool, quint64, qreal, int, long long>;
    const QCPAxis &m_values;
    const bool m_linear;
    std::set<Key> m_drawn;
};

} // namespace

void GuideLines::draw(QCPPainter *painter)
{
    if (!m_lineStamp || !m_labelStamp)
        return;
    const QRect area = clipRect();
    // A label only shows where its text reaches into the plot area: stacked labels of many
    // levels tower far above it, and laying out their texts would cost more than all the lines.
    const double reach = 2 * QFontMetricsF(m_labelFont).height() + 4;
    PixelRows drawnRows(*valueAxis());
    for (std::size_t index = 0; index < m_lines.size(); ++index) {
        const Line &line = m_lines[index];
        if (drawnRows.isNew(line)) {
            m_lineStamp->setPen(line.pen);
            m_lineStamp->drawInstead(painter, line.source, line.shift);
        }
        const Label &label = m_labels[index];
        if (!label.shown)
            continue;
        const double row = valueAxis()->coordToPixel(label.coords.y());
        if (row + reach < area.top() || row - reach > area.bottom())
            continue;
        m_labelStamp->stamp(painter, line.label, line.pen.color(), label.coords);
    }
}

void GuideLines::drawLegendIcon(QCPPainter *, const QRectF &) const { }

} // namespace quorvane
