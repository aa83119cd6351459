#pragma once

#include "gui/toolkit/chart_series.h"

#include <QColor>
#include <QImage>
#include <QWidget>

#include <memory>
#include <vector>

class QCustomPlot;
class QCPTextElement;
class QMouseEvent;

namespace quorvane {

// A chart whose series are addressed by their fixed position in its list. Both axes
// follow the active series on every repaint; repaints asked for in quick succession are
// merged into one per frame.
class Chart : public QWidget
{
    Q_OBJECT

public:
    explicit Chart(QWidget *parent = nullptr);
    ~Chart() override;

    ChartSeries &AddSeries(ChartSeries::Kind kind, const QColor &colour);
    ChartSeries &Series(int index) { return *m_series.at(size_t(index)); }
    const ChartSeries &Series(int index) const { return *m_series.at(size_t(index)); }
    int SeriesCount() const { return int(m_series.size()); }

    void SetLeftAxisLogarithmic(bool logarithmic);
    bool LeftAxisLogarithmic() const;
    // Left-axis labels in the "#.##E-###" form instead of the plain decimal form.
    void SetLeftAxisExponentLabels(bool exponentLabels);
    void SetBottomAxisTitle(const QString &title);
    QString BottomAxisTitle() const;
    void SetLeftAxisTitle(const QString &title);
    QString LeftAxisTitle() const;
    void SetFootText(const QString &text);
    QString FootText() const;
    void SetBackgroundColour(const QColor &colour);

    // Fits both axes to the active series; point series get room for their end circles.
    void Rescale();
    // Repaints at once.
    void Repaint();
    // Repaints once the event loop comes round; requests in between are merged.
    void RepaintSoon();
    // The chart as drawn on screen, at its on-screen size.
    QImage ToImage();
    bool SaveBmp(const QString &fileName);

    // Which active series, and which of its values, lie under `position` (plot pixels);
    // the last series in the list is tried first. Returns false when none does.
    bool HitTest(const QPointF &position, int *seriesIndex, int *valueIndex) const;

    QCustomPlot *plot() const { return m_plot; }

    // Pixels around a point or a line within which a press still counts as a hit.
    static constexpr double clickTolerance = 3.0;

signals:
    void ClickSeries(int seriesIndex, int valueIndex);

private:
    void pressed(QMouseEvent *event);
    void applyLeftTicker();
    int hitPoint(const ChartSeries &series, const QPointF &position) const;
    int hitLine(const ChartSeries &series, const QPointF &position) const;

    QCustomPlot *m_plot;
    QCPTextElement *m_footText;
    std::vector<std::unique_ptr<ChartSeries>> m_series;
    bool m_exponentLabels = false;
};

} // namespace quorvane
