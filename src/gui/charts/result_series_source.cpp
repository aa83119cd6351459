// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/charts/result_series_source.h"

#include "gui/charts/temperature_axis.h"
#include "gui/results/result_table_model.h"

namespace quorvane {

ResultSeriesSource::ResultSeriesSource(const ResultTableModel &model, ResultColumn column,
                                       bool inverseTemperature,
                                       std::shared_ptr<ValueSummary> summary)
    : m_model(model)
    , m_column(column)
    , m_inverseTemperature(inverseTemperature)
    , m_summary(std::move(summary))
{ }

int ResultSeriesSource::count() const
{
    return m_model.resultCount();
}

double ResultSeriesSource::x(int index) const
{
    const double T = m_model.results()[std::size_t(index)].T;
    return axisX(m_inverseTemperature ? TemperatureAxis::Inverse : TemperatureAxis::Linear, T);
}

double ResultSeriesSource::y(int index) const
{
    return resultValue(m_model.results()[std::size_t(index)], m_column);
}

} // namespace quorvane
