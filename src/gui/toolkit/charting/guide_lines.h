// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "gui/toolkit/charting/source_graph.h"

#include <QFont>
#include <QPen>
#include <QPointF>
#include <QPointer>
#include <QString>

#include <qcustomplot.h>

#include <memory>
#include <vector>

namespace quorvane {

class LabelStamp;

// Every guide line of a chart (see Chart::Guide) and their labels as one plottable: each line
// drawn as a graph of its own draws it, and its label after it as a text item of its own
// would, in the order given, but a thousand levels are no thousand graphs and text items to
// make, remove, lay out and ask for their ranges. The automatic ranges hold every line.
class GuideLines : public QCPAbstractPlottable
{
public:
    struct Line
    {
        std::shared_ptr<const SeriesData> source;
        ValueShift shift;
        QPen pen;
        QString label;
    };
    // Where a line's label stands (plot coordinates, the bottom right of its text), and
    // whether it is drawn: not while no point of its line is in view.
    struct Label
    {
        QPointF coords;
        bool shown = false;
    };

    GuideLines(QCustomPlot *plot, std::vector<Line> lines, const QFont &labelFont);
    ~GuideLines() override;

    int count() const { return int(m_lines.size()); }
    const Line &line(int index) const { return m_lines[std::size_t(index)]; }
    const Label &label(int index) const { return m_labels[std::size_t(index)]; }
    const QFont &labelFont() const { return m_labelFont; }

    // Each label above the rightmost point of its line in view, so it stays in sight however
    // the user zooms; labels that would overlap stand one above the other.
    void placeLabels();

    double selectTest(const QPointF &pos, bool onlySelectable, QVariant *details) const override;
    QCPRange getKeyRange(bool &foundRange, QCP::SignDomain inSignDomain) const override;
    QCPRange getValueRange(bool &foundRange, QCP::SignDomain inSignDomain,
                           const QCPRange &inKeyRange) const override;

protected:
    void draw(QCPPainter *painter) override;
    void drawLegendIcon(QCPPainter *painter, const QRectF &rect) const override;

private:
    std::vector<Line> m_lines;
    std::vector<Label> m_labels;
    QFont m_labelFont;
    // Hidden: they draw each line and label in turn. The plot owns them.
    QPointer<SourceGraph> m_lineStamp;
    QPointer<LabelStamp> m_labelStamp;
};

} // namespace quorvane
