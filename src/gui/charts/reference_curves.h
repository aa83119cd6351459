// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "core/carrier_solver.h"
#include "gui/charts/view_codes.h"

#include <QString>
#include <QStringList>

#include <array>
#include <memory>
#include <span>
#include <vector>

namespace quorvane {

class Chart;
class ChartSeries;
class ValueSummary;

// Runs kept to compare against: each reference's n and p, Fermi level and band gap drawn in a
// muted colour, dashed, behind the live curves of the three charts, on the temperature axis
// in view, and named in the legends. A reference keeps its rows' numbers, no texts.
class ReferenceCurves
{
public:
    static constexpr int Most = 8;
    // The rows a reference keeps at most: far more than a chart has pixels across, and a
    // smooth curve between them; a ten-million-row run then costs 4 MB, not 400.
    static constexpr std::size_t MostRows = 100'000;

    // The carrier, Fermi level and band gap charts.
    explicit ReferenceCurves(std::array<Chart *, 3> charts);
    ~ReferenceCurves();

    int count() const { return int(m_kept.size()); }
    QStringList names() const;
    // Keeps `rows` (rising in T), or evenly spaced ones of them with the first and the last
    // when there are more than MostRows, under `name`; false, keeping nothing, when Most are
    // kept.
    bool keep(const QString &name, std::span<const ResultRow> rows);
    void clear();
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

    std::array<Chart *, 3> m_charts;
    std::vector<Slot> m_slots; // made as they are first needed, then kept for the next ones
    std::vector<Kept> m_kept;
    TemperatureAxis m_axis = TemperatureAxis::Inverse;
    bool m_electrons = true;
    bool m_holes = true;
};

} // namespace quorvane
