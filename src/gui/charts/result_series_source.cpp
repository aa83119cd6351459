// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/charts/result_series_source.h"

#include "gui/charts/temperature_axis.h"

namespace quorvane {

// The rows are held by reference and not copied. Without an `owner` the caller must keep the
// vector itself alive, though it may grow.
ResultSeriesSource::ResultSeriesSource(const std::vector<ResultRow> &rows, ResultColumn column,
                                       bool inverseTemperature,
                                       std::shared_ptr<ValueSummary> summary,
                                       std::shared_ptr<const void> owner)
    : m_rows(rows)
    , m_owner(std::move(owner))
    , m_column(column)
    , m_inverseTemperature(inverseTemperature)
    , m_summary(std::move(summary))
{ }

int ResultSeriesSource::count() const
{
    // Read afresh on each call, so rows appended to the vector count at once.
    return int(m_rows.size());
}

double ResultSeriesSource::x(int index) const
{
    // The index is not checked here or in y(), so it must lie from 0 to count() - 1.
    const double T = m_rows[std::size_t(index)].T;
    return axisX(m_inverseTemperature ? TemperatureAxis::Inverse : TemperatureAxis::Linear, T);
}

double ResultSeriesSource::y(int index) const
{
    return resultValue(m_rows[std::size_t(index)], m_column);
}

} // namespace quorvane
