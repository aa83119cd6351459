// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/charts/reference_curves.h"

#include "gui/charts/result_series_source.h"
#include "gui/toolkit/charting/chart.h"
#include "gui/toolkit/charting/value_summary.h"

#include <QPen>

using namespace quorvane;

namespace {

// Quiet colours, far from the live curves' pure blue, red and black, one per reference.
const std::array<QColor, ComparisonStore::MostReferences> referenceColours {
    QColor(120, 150, 200), QColor(200, 130, 140), QColor(130, 170, 110), QColor(170, 140, 190),
    QColor(190, 160, 100), QColor(110, 170, 170), QColor(150, 150, 150), QColor(200, 150, 110)};

// The quantities a reference draws, and the chart (by page) each is drawn on.
constexpr std::array<ResultColumn, 4> referenceColumns {
    ResultColumn::Electrons, ResultColumn::Holes, ResultColumn::Fermi, ResultColumn::Bandgap};
// Runs parallel to referenceColumns: n and p share chart 0, Ef is on chart 1 and Eg on chart 2.
// The numbers index m_charts, so the constructor's array must keep that order.
constexpr std::array<std::size_t, 4> chartOfColumn {0, 0, 1, 2};

} // namespace

ReferenceCurves::ReferenceCurves(std::array<Chart *, 3> charts)
    : m_charts(charts)
{ }

ReferenceCurves::~ReferenceCurves() = default;

// Makes the eight series of one reference, four quantities on two axes, without data. `index`
// picks the colour and must be below ComparisonStore::MostReferences; setReferences sees to that.
ReferenceCurves::Slot ReferenceCurves::makeSlot(int index)
{
    Slot slot;
    QPen pen(referenceColours[std::size_t(index)], 1.5, Qt::DashLine);
    for (const TemperatureAxis axis : {TemperatureAxis::Linear, TemperatureAxis::Inverse}) {
        for (std::size_t quantity = 0; quantity < referenceColumns.size(); ++quantity) {
            Chart &chart = *m_charts[chartOfColumn[quantity]];
            ChartSeries &series
                = chart.addSeries(ChartSeries::Kind::Line, pen.color(), Chart::Layer::Behind);
            series.setLinePen(pen);
            // The lookups from a clicked series to a point, placeOf and pointOf, know none of
            // these series.
            series.setPickable(false);
            series.setActive(false);
            slot.series[std::size_t(axis)][quantity] = &series;
        }
    }
    return slot;
}

void ReferenceCurves::setReferences(const std::vector<ComparisonStore::Reference> &references)
{
    // Counts the leading references that are unchanged; these are left alone. Rows are compared by
    // pointer, not by content. With A, B, C drawn and A, C given, `same` is 1: B and C are
    // dropped, and C is drawn anew in slot 1 with that slot's colour.
    std::size_t same = 0;
    while (same < m_kept.size() && same < references.size()
           && m_kept[same].rows == references[same].rows
           && m_kept[same].name == references[same].name)
        ++same;
    for (std::size_t index = same; index < m_kept.size(); ++index) {
        for (const auto &perAxis : m_slots[index].series) {
            for (ChartSeries *series : perAxis) {
                series->setActive(false);
                // A source shares ownership of its reference's rows, so dropping it lets go of
                // them even though the slot itself is kept for reuse.
                series->setSource(nullptr);
            }
        }
    }
    m_kept.resize(same);
    // References beyond the number of colours are not drawn.
    for (std::size_t index = same; index < references.size() && index < referenceColours.size();
         ++index)
        draw(references[index]);
    // Applies the last view again, since the series just given a source are still inactive and
    // lack their legend name.
    show(m_axis, m_electrons, m_holes);
}

void ReferenceCurves::draw(const ComparisonStore::Reference &reference)
{
    Kept kept {reference.name, reference.rows, {}};
    // One fresh summary per quantity, shared by the sources of both axes because the values do not
    // depend on the axis.
    for (auto &summary : kept.summaries)
        summary = std::make_shared<ValueSummary>();
    // The next free slot has the index the new entry will get in m_kept, so m_kept[i] belongs to
    // m_slots[i]. After going from three references to one, the next takes slot 1 again and no
    // series are added.
    const std::size_t index = m_kept.size();
    if (index == m_slots.size())
        m_slots.push_back(makeSlot(int(index)));
    const Slot &slot = m_slots[index];
    for (const TemperatureAxis axis : {TemperatureAxis::Linear, TemperatureAxis::Inverse}) {
        for (std::size_t quantity = 0; quantity < referenceColumns.size(); ++quantity) {
            ChartSeries &series = *slot.series[std::size_t(axis)][quantity];
            // The source holds a reference to the row vector, and the last argument shares its
            // ownership to keep that vector alive.
            series.setSource(std::make_shared<ResultSeriesSource>(
                *reference.rows, referenceColumns[quantity], axis == TemperatureAxis::Inverse,
                kept.summaries[quantity], reference.rows));
        }
    }
    m_kept.push_back(std::move(kept));
}

void ReferenceCurves::show(TemperatureAxis axis, bool electrons, bool holes)
{
    // Remembered so that setReferences can repeat the view.
    m_axis = axis;
    m_electrons = electrons;
    m_holes = holes;
    const std::array<bool, 4> quantityShown {electrons, holes, true, true};
    for (std::size_t index = 0; index < m_slots.size(); ++index) {
        // Slots beyond m_kept are spare. They are visited too, to be switched off and lose their
        // old legend name, and m_kept must not be indexed for them.
        const bool kept = index < m_kept.size();
        for (const TemperatureAxis seriesAxis :
             {TemperatureAxis::Linear, TemperatureAxis::Inverse}) {
            const auto &series = m_slots[index].series[std::size_t(seriesAxis)];
            for (std::size_t quantity = 0; quantity < series.size(); ++quantity) {
                const bool shown = kept && seriesAxis == axis && quantityShown[quantity];
                series[quantity]->setActive(shown);
                // One legend entry per chart: on the carrier chart n stands for the pair, or
                // p when n is hidden.
                const bool named
                    = kept && (referenceColumns[quantity] != ResultColumn::Holes || !electrons);
                series[quantity]->setLegendName(named ? m_kept[index].name : QString());
            }
        }
    }
}
