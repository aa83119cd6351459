// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/doping/doping_charts.h"

#include "gui/charts/chart_table.h"
#include "gui/doping/doping_result_model.h"
#include "gui/toolkit/charting/repaint_pacer.h"
#include "gui/toolkit/charting/series_source.h"

#include <QPen>

#include <memory>

using namespace quorvane;

namespace {

// The results model's column of a quantity: 0 is the swept density.
int modelColumn(ResultColumn column)
{
    return 1 + int(column);
}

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

const ChartDescription &descriptionOf(DopingChartPage page)
{
    return dopingChartTable()[std::size_t(page)];
}

Chart *makeChart(QWidget *parent, DopingChartPage page)
{
    auto *chart = new Chart(parent);
    applyChartDescription(*chart, descriptionOf(page));
    return chart;
}

ChartSeries &addLine(Chart &chart, DopingChartPage page, ResultColumn column)
{
    return addQuantitySeries(chart, descriptionOf(page), column, std::nullopt, false);
}

} // namespace

DopingCharts::DopingCharts(const DopingResultModel &model, QWidget *chartParent, QObject *parent)
    : QObject(parent)
    , m_model(model)
    , m_carrierChart(makeChart(chartParent, DopingChartPage::Carrier))
    , m_fermiChart(makeChart(chartParent, DopingChartPage::Fermi))
    , m_repaintPacer(new RepaintPacer({m_carrierChart, m_fermiChart}, this))
{
    m_electrons = &addLine(*m_carrierChart, DopingChartPage::Carrier, ResultColumn::Electrons);
    m_holes = &addLine(*m_carrierChart, DopingChartPage::Carrier, ResultColumn::Holes);
    m_fermiLevel = &addLine(*m_fermiChart, DopingChartPage::Fermi, ResultColumn::Fermi);
    // Not drawn itself: the band edges and the levels are guides that follow it, labelled.
    m_bandgap = &addLine(*m_fermiChart, DopingChartPage::Fermi, ResultColumn::Bandgap);
    m_bandgap->setActive(false);
    // A chart's series are made in the order of its row's quantities: a click's series is one.
    const auto onClick = [this](Chart *chart, DopingChartPage page) {
        connect(chart, &Chart::seriesClicked, this, [this, page](int series, int index) {
            const std::vector<ResultColumn> &quantities = descriptionOf(page).quantities;
            if (series >= 0 && std::size_t(series) < quantities.size())
                readOut(quantities[std::size_t(series)], index);
        });
    };
    onClick(m_carrierChart, DopingChartPage::Carrier);
    onClick(m_fermiChart, DopingChartPage::Fermi);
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
    guides.push_back({m_bandgap, true, 0, bandEdgePen(true), QStringLiteral("Ec")});
    guides.push_back({m_bandgap, false, 0, bandEdgePen(false), QStringLiteral("Ev")});
    const DopingSweepRequest *request = m_model.request();
    const auto addLevels = [&](const std::vector<ImpurityLevel> &texts,
                               const std::vector<DopantLevel> &levels, bool donor) {
        for (std::size_t index = 0; index < texts.size() && index < levels.size(); ++index) {
            const double energyEV = levels[index].ionizationEnergyMeV / 1000;
            guides.push_back({m_bandgap, donor, donor ? -energyEV : energyEV,
                              impurityLevelPen(donor),
                              QString::fromStdString(texts[index].element)});
        }
    };
    if (m_levelsShown && request) {
        addLevels(request->texts.donors, request->solver.donors, true);
        addLevels(request->texts.acceptors, request->solver.acceptors, false);
    }
    m_fermiChart->setGuides(std::move(guides));
}

void DopingCharts::readOut(ResultColumn column, int index)
{
    if (!m_model.request() || index < 0 || index >= m_model.resultCount())
        return;
    const bool donor = m_model.request()->sweepTexts.kind == ImpurityKind::Donor;
    const PlottedQuantity &quantity = plottedQuantity(column);
    emit pointerReadOut((donor ? QStringLiteral("Nd: ") : QStringLiteral("Na: "))
                        + m_model.cellText(index, 0) + QStringLiteral("[cm^-3]        ")
                        + quantity.symbol + QStringLiteral(": ")
                        + m_model.cellText(index, modelColumn(column)) + quantity.unit);
}
