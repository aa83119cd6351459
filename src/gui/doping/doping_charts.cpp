// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/doping/doping_charts.h"

#include "gui/doping/doping_result_model.h"
#include "gui/toolkit/charting/repaint_pacer.h"
#include "gui/toolkit/charting/series_source.h"

#include <QPen>

#include <memory>

using namespace quorvane;

namespace {

const QColor electronColour(Qt::red);
const QColor holeColour(Qt::blue);
const QColor fermiColour(Qt::black);
const QColor conductionColour(0, 128, 0);
const QColor valenceColour(128, 0, 128);

// Columns of the results model a series may read: 0 is the swept density.
constexpr int electronsColumn = 1 + int(ResultColumn::Electrons);
constexpr int holesColumn = 1 + int(ResultColumn::Holes);
constexpr int fermiColumn = 1 + int(ResultColumn::Fermi);

// One quantity of the model against the swept density, which rises along the sweep.
class DopingSeriesSource : public SeriesSource
{
public:
    using Value = double (*)(const ResultRow &row);

    DopingSeriesSource(const DopingResultModel &model, Value value)
        : m_model(model)
        , m_value(value)
    { }

    int count() const override { return m_model.resultCount(); }
    double x(int index) const override { return m_model.density(index); }
    double y(int index) const override { return m_value(m_model.row(index)); }
    ValueSummary &summary() const override { return m_summary; }

private:
    const DopingResultModel &m_model;
    Value m_value;
    mutable ValueSummary m_summary;
};

std::shared_ptr<const SeriesSource> source(const DopingResultModel &model,
                                           DopingSeriesSource::Value value)
{
    return std::make_shared<DopingSeriesSource>(model, value);
}

Chart *makeChart(QWidget *parent, const QString &accessibleName, const QString &leftTitle)
{
    auto *chart = new Chart(parent);
    chart->setAccessibleName(accessibleName);
    chart->setBottomAxisLogarithmic(true);
    chart->setBottomAxisTitle(QStringLiteral("Density of the swept level[cm^-3]"));
    chart->setLeftAxisTitle(leftTitle);
    return chart;
}

QPen levelPen(const QColor &colour)
{
    QPen pen(colour);
    pen.setStyle(Qt::DashDotLine);
    return pen;
}

} // namespace

DopingCharts::DopingCharts(const DopingResultModel &model, QWidget *chartParent, QObject *parent)
    : QObject(parent)
    , m_model(model)
    , m_carrierChart(makeChart(chartParent, QStringLiteral("Doping carrier chart"),
                               QStringLiteral("Carrier density[cm^-3]")))
    , m_fermiChart(makeChart(chartParent, QStringLiteral("Doping Fermi level chart"),
                             QStringLiteral("Energy[eV]")))
    , m_repaintPacer(new RepaintPacer({m_carrierChart, m_fermiChart}, this))
{
    m_carrierChart->setLeftAxisLogarithmic(true);
    m_carrierChart->setLeftAxisExponentLabels(true);
    m_electrons = &m_carrierChart->addSeries(ChartSeries::Kind::Line, electronColour);
    m_holes = &m_carrierChart->addSeries(ChartSeries::Kind::Line, holeColour);
    m_fermiLevel = &m_fermiChart->addSeries(ChartSeries::Kind::Line, fermiColour);
    // Not drawn itself: the band edges and the levels are guides that follow it, labelled.
    m_bandgap = &m_fermiChart->addSeries(ChartSeries::Kind::Line, conductionColour);
    m_bandgap->setActive(false);
    m_electrons->graph()->setName(QStringLiteral("n"));
    m_holes->graph()->setName(QStringLiteral("p"));
    m_fermiLevel->graph()->setName(QStringLiteral("Ef"));
    m_bandgap->graph()->setName(QStringLiteral("Eg"));
    connect(m_carrierChart, &Chart::seriesClicked, this, [this](int series, int index) {
        readOut(series == 0 ? electronsColumn : holesColumn, index);
    });
    connect(m_fermiChart, &Chart::seriesClicked, this, [this](int series, int index) {
        if (series == 0)
            readOut(fermiColumn, index);
    });
    startNewResults();
}

void DopingCharts::startNewResults()
{
    // Fresh sources start fresh summaries of their values.
    m_electrons->setSource(source(m_model, [](const ResultRow &row) { return row.n; }));
    m_holes->setSource(source(m_model, [](const ResultRow &row) { return row.p; }));
    m_fermiLevel->setSource(source(m_model, [](const ResultRow &row) { return row.Ef; }));
    m_bandgap->setSource(source(m_model, [](const ResultRow &row) { return row.Eg; }));
    for (Chart *chart : {m_carrierChart, m_fermiChart}) {
        chart->setShadedRanges({});
        chart->resetZoom();
    }
    drawLevels();
}

void DopingCharts::rowsAdded()
{
    m_repaintPacer->repaintSoon();
}

void DopingCharts::rowsComplete()
{
    m_repaintPacer->repaintNow();
}

void DopingCharts::setShadedRows(const std::vector<RowRange> &rows)
{
    std::vector<Chart::XRange> ranges;
    ranges.reserve(rows.size());
    for (const RowRange &range : rows)
        ranges.push_back({m_model.density(int(range.first)), m_model.density(int(range.last))});
    m_carrierChart->setShadedRanges(ranges);
    m_fermiChart->setShadedRanges(std::move(ranges));
}

void DopingCharts::setLevelsShown(bool shown)
{
    m_levelsShown = shown;
    drawLevels();
}

// Energies are measured from the valence band edge: Ec = Eg, Ev = 0, each level at its
// ionization energy from its band edge, named by its element as typed.
void DopingCharts::drawLevels()
{
    std::vector<Chart::Guide> guides;
    guides.push_back({m_bandgap, true, 0, QPen(conductionColour), QStringLiteral("Ec")});
    guides.push_back({m_bandgap, false, 0, QPen(valenceColour), QStringLiteral("Ev")});
    const DopingSweepRequest *request = m_model.request();
    const auto addLevels = [&](const std::vector<ImpurityLevel> &texts,
                               const std::vector<DopantLevel> &levels, bool donor) {
        for (std::size_t index = 0; index < texts.size() && index < levels.size(); ++index) {
            const double energyEV = levels[index].ionizationEnergyMeV / 1000;
            guides.push_back({m_bandgap, donor, donor ? -energyEV : energyEV,
                              levelPen(donor ? conductionColour : valenceColour),
                              QString::fromStdString(texts[index].element)});
        }
    };
    if (m_levelsShown && request) {
        addLevels(request->texts.donors, request->solver.donors, true);
        addLevels(request->texts.acceptors, request->solver.acceptors, false);
    }
    m_fermiChart->setGuides(std::move(guides));
}

void DopingCharts::readOut(int column, int index)
{
    if (!m_model.request() || index < 0 || index >= m_model.resultCount())
        return;
    const bool donor = m_model.request()->sweepTexts.kind == ImpurityKind::Donor;
    const QString name = column == electronsColumn ? QStringLiteral("n")
        : column == holesColumn                    ? QStringLiteral("p")
                                                   : QStringLiteral("Ef");
    const QString unit = column == fermiColumn ? QStringLiteral("[eV]") : QStringLiteral("[cm^-3]");
    emit pointerReadOut((donor ? QStringLiteral("Nd: ") : QStringLiteral("Na: "))
                        + m_model.cellText(index, 0) + QStringLiteral("[cm^-3]        ") + name
                        + QStringLiteral(": ") + m_model.cellText(index, column) + unit);
}
