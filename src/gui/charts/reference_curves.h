// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "core/carrier_solver.h"
#include "gui/charts/view_codes.h"
#include "gui/comparison/comparison_store.h"

#include <QString>

#include <array>
#include <memory>
#include <vector>

namespace quorvane {

class Chart;
class ChartSeries;
class ValueSummary;

// The runs kept to compare against, drawn: each reference's n and p, Fermi level and band gap
// in a muted colour, dashed, behind the live curves of the three charts, on the temperature
// axis in view, and named in the legends. The references' rows stay in the comparison store.
class ReferenceCurves
{
public:
    // The carrier, Fermi level and band gap charts.
    explicit ReferenceCurves(std::array<Chart *, 3> charts);
    ~ReferenceCurves();

    // Draws `references`, in their order, instead of those drawn before; none when empty. Those
    // drawn already keep their series and summaries.
    void setReferences(const std::vector<ComparisonStore::Reference> &references);
    // Shows every reference on `axis`, none on the other, with n and p as the live curves.
    void show(TemperatureAxis axis, bool electrons, bool holes);

private:
    // A reference's series: per axis (by TemperatureAxis), n, p, Ef and Eg, on their charts.
    struct Slot
    {
        std::array<std::array<ChartSeries *, 4>, 2> series {};
    };
    struct Kept
    {
        QString name;
        std::shared_ptr<const std::vector<ResultRow>> rows;
        std::array<std::shared_ptr<ValueSummary>, 4> summaries;
    };
    Slot makeSlot(int index);
    void draw(const ComparisonStore::Reference &reference);

    std::array<Chart *, 3> m_charts;
    std::vector<Slot> m_slots; // made as they are first needed, then kept for the next ones
    std::vector<Kept> m_kept;
    TemperatureAxis m_axis = TemperatureAxis::Inverse;
    bool m_electrons = true;
    bool m_holes = true;
};

} // namespace quorvane
