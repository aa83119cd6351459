// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/doping/doping_charts.h"

#include "gui/charts/band_diagram.h"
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
    // Holds only while the model's columns follow the order of ResultColumn.
    return 1 + int(column);
}

// One quantity of the model against the swept density, which rises along the sweep.
class DopingSeriesSource : public SeriesSource
{
public:
    using Value = double (*)(const ResultRow &row);

    // Keeps a reference to the model, which must outlive the source. No values are copied, so the
    // number of points grows as the model gains rows.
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
    // Mutable because the charts are handed const sources, yet summary() gives out a reference
    // that can be written through.
    mutable ValueSummary m_summary;
};

std::shared_ptr<const SeriesSource> source(const DopingResultModel &model,
                                           DopingSeriesSource::Value value)
{
    return std::make_shared<DopingSeriesSource>(model, value);
}

const ChartDescription &descriptionOf(DopingChartPage page)
{
    // The page's value is the index, so DopingChartPage and the rows of the table must keep the
    // same order.
    return dopingChartTable()[std::size_t(page)];
}

std::vector<Chart *> makeCharts(QWidget *parent)
{
    std::vector<Chart *> charts;
    for (const ChartDescription &description : dopingChartTable()) {
        // The parent widget owns the charts; the vector only points to them.
        charts.push_back(new Chart(parent));
        applyChartDescription(*charts.back(), description);
    }
    return charts;
}

ChartSeries &addLine(Chart &chart, DopingChartPage page, ResultColumn column)
{
    return addQuantitySeries(chart, descriptionOf(page), column, std::nullopt, false);
}

} // namespace

// The pacer is given the finished list of charts, so m_charts must stay declared before
// m_repaintPacer: members are initialised in the order of their declaration. The series come next,
// and startNewResults() last, since it sets a source on each of them.
DopingCharts::DopingCharts(const DopingResultModel &model, QWidget *chartParent, QObject *parent)
    : QObject(parent)
    , m_model(model)
    , m_charts(makeCharts(chartParent))
    , m_repaintPacer(new RepaintPacer(m_charts, this))
{
    m_electrons = &addLine(carrierChart(), DopingChartPage::Carrier, ResultColumn::Electrons);
    m_holes = &addLine(carrierChart(), DopingChartPage::Carrier, ResultColumn::Holes);
    m_fermiLevel = &addLine(fermiChart(), DopingChartPage::Fermi, ResultColumn::Fermi);
    // Not drawn itself: the band edges and the levels are guides that follow it, labelled.
    m_bandgap = &addLine(fermiChart(), DopingChartPage::Fermi, ResultColumn::Bandgap);
    m_bandgap->setActive(false);
    // A chart's series are made in the order of its row's quantities: a click's series is one.
    for (std::size_t page = 0; page < m_charts.size(); ++page) {
        // The handler keeps this reference, so the table's rows must stay where they are for as
        // long as the charts can be clicked.
        const std::vector<ResultColumn> &quantities = dopingChartTable()[page].quantities;
        connect(m_charts[page], &Chart::seriesClicked, this,
                [this, &quantities](int series, int index) {
                    // The sign is tested before the cast, which would turn -1 into a huge index.
                    if (series >= 0 && std::size_t(series) < quantities.size())
                        readOut(quantities[std::size_t(series)], index);
                });
    }
    startNewResults();
}

void DopingCharts::startNewResults()
{
    // Fresh sources start fresh summaries of their values.
    m_electrons->setSource(source(m_model, [](const ResultRow &row) { return row.n; }));
    m_holes->setSource(source(m_model, [](const ResultRow &row) { return row.p; }));
    m_fermiLevel->setSource(source(m_model, [](const ResultRow &row) { return row.Ef; }));
    m_bandgap->setSource(source(m_model, [](const ResultRow &row) { return row.Eg; }));
    // The old shading and zoom were set for the densities of the previous sweep and may lie
    // outside the new one.
    for (Chart *chart : m_charts) {
        chart->setShadedRanges({});
        chart->resetZoom();
    }
    // Reads the request from the model, so the model must hold the new sweep's request before
    // startNewResults() is called.
    drawLevels();
}

void DopingCharts::rowsAdded()
{
    // The sources read the model directly, so new rows need a repaint and nothing else.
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
    // Both ends are rows inside the range and must already be in the model. If row 40 lies at 1E16
    // and row 60 at 1E17, the range 40 to 60 shades x from 1E16 to 1E17.
    for (const RowRange &range : rows)
        ranges.push_back({m_model.density(int(range.first)), m_model.density(int(range.last))});
    for (Chart *chart : m_charts)
        chart->setShadedRanges(ranges);
}

void DopingCharts::setLevelsShown(bool shown)
{
    // Remembered because each new sweep draws the guides again through drawLevels().
    m_levelsShown = shown;
    drawLevels();
}

// The band edges always; the levels when asked for.
void DopingCharts::drawLevels()
{
    std::vector<BandDiagramLevel> donors;
    std::vector<BandDiagramLevel> acceptors;
    const DopingSweepRequest *request = m_model.request();
    // Without a request, or with the levels switched off, both lists stay empty and the guides are
    // made from the band gap series alone.
    if (m_levelsShown && request) {
        // Energies and names come from the same request, so the levels drawn are those of the
        // sweep and not of what the input tables hold now.
        const CarrierSolver::LevelEnergies energies
            = CarrierSolver(request->solver).ionizationEnergiesMeV();
        donors = bandDiagramLevels(request->texts.donors, energies.donors);
        acceptors = bandDiagramLevels(request->texts.acceptors, energies.acceptors);
    }
    fermiChart().setGuides(bandDiagramGuides(m_bandgap, donors, acceptors));
}

void DopingCharts::readOut(ResultColumn column, int index)
{
    // A click can name a point that the model no longer has; both the request and the row are
    // needed below.
    if (!m_model.request() || index < 0 || index >= m_model.resultCount())
        return;
    const bool donor = m_model.request()->sweepTexts.kind == ImpurityKind::Donor;
    const PlottedQuantity &quantity = plottedQuantity(column);
    // The numbers are the table's own cell texts, so the read-out and the table show the same
    // digits. Column 0 gives the density, modelColumn() the quantity clicked.
    emit pointerReadOut((donor ? QStringLiteral("Nd: ") : QStringLiteral("Na: "))
                        + m_model.cellText(index, 0) + QStringLiteral("[cm^-3]        ")
                        + quantity.symbol + QStringLiteral(": ")
                        + m_model.cellText(index, modelColumn(column)) + quantity.unit);
}
