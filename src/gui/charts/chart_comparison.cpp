// SPDX-License-Identifier: GPL-3.0-or-later
// What the charts compare the results with: a measurement's points, references kept from
// earlier runs, and the activation energy over a range the user selects.
#include "gui/charts/activation_energy.h"
#include "gui/charts/chart_panel.h"
#include "gui/charts/chart_pointer.h"
#include "gui/charts/measured_points.h"
#include "gui/charts/reference_curves.h"
#include "gui/charts/temperature_axis.h"
#include "gui/comparison/comparison_store.h"
#include "gui/results/result_table_model.h"
#include "gui/toolkit/guarded_call.h"

#include <vector>

using namespace quorvane;

void ChartPanel::buildComparisons()
{
    m_measured = std::make_unique<MeasuredPoints>(carrierChart());
    m_references = std::make_unique<ReferenceCurves>(
        std::array<Chart *, 3> {&carrierChart(), &fermiChart(), &bandgapChart()});
    m_activationEnergy = std::make_unique<ActivationEnergy>(carrierChart());
}

// Called by the view rule: the comparisons follow the axis and the carriers in view.
void ChartPanel::showComparisons(TemperatureAxis axis, bool electrons, bool holes)
{
    m_measured->show(axis, electrons, holes, m_view.measured);
    m_references->show(axis, electrons, holes);
    carrierChart().setRangeSelection(axis == TemperatureAxis::Inverse);
}

void ChartPanel::setComparisons(const ComparisonStore *store)
{
    m_comparisons = store;
    connect(store, &ComparisonStore::measurementChanged, this,
            [this] { guardedCall([this] { measurementChanged(); }); });
    connect(store, &ComparisonStore::fitRangeChanged, this, [this] {
        guardedCall([this] {
            m_measured->setFitRange(m_comparisons->fitRange());
            carrierChart().redrawSoon();
        });
    });
    connect(store, &ComparisonStore::referencesChanged, this,
            [this] { guardedCall([this] { referencesChanged(); }); });
    // The store may come with what an earlier window part put in it.
    if (store->measurement())
        measurementChanged();
    if (!store->references().empty())
        referencesChanged();
}

void ChartPanel::measurementChanged()
{
    std::shared_ptr<const Measurement> measurement = m_comparisons->measurement();
    const bool loaded = measurement != nullptr;
    m_measured->setFitRange(m_comparisons->fitRange());
    m_measured->setMeasurement(std::move(measurement));
    m_activationEnergy->clear();
    m_viewControls->setMeasuredAvailable(loaded);
    if (!loaded) {
        // Only the points go: every other series keeps what it shows.
        m_measured->show(m_view.axis, false, false, false);
        return;
    }
    // "Measured" is the new points' switch; ticking it runs the view rule.
    if (!m_viewControls->showMeasured())
        applyViewRule();
    carrierChart().resetZoom();
}

void ChartPanel::referencesChanged()
{
    m_references->setReferences(m_comparisons->references());
}

bool ChartPanel::markMeasuredPoint(const ChartSeries &series, int valueIndex)
{
    const std::optional<MeasuredPoints::Point> point = m_measured->pointOf(series, valueIndex);
    if (!point)
        return false;
    m_pointer->markOther(ChartPage::Carrier,
                         QPointF(axisX(m_view.axis, point->temperature), point->density),
                         measuredPointReadOut(*point));
    return true;
}

// A shift-drag over the carrier chart's 1000/T axis.
void ChartPanel::temperatureRangeSelected(double fromX, double toX)
{
    if (m_view.axis != TemperatureAxis::Inverse || !(fromX > 0) || !(toX > 0))
        return;
    ActivationEnergy::Curves curves;
    if (m_resultModel)
        curves.rows = m_resultModel->results();
    if (m_view.measured && m_measured->measurement())
        curves.measured = m_measured.get();
    curves.electrons = m_view.electrons;
    curves.holes = m_view.holes;
    emit activationEnergyReadOut(m_activationEnergy->measure(curves, 1000 / fromX, 1000 / toX));
}
