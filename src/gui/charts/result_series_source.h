// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/temperature_sweep.h"
#include "gui/toolkit/charting/series_source.h"

#include <memory>

namespace quorvane {

class ResultTableModel;

// One quantity of the results model as a chart series reads it, against T or against 1000/T.
// A sweep rises in T, so on the 1000/T axis the rows come in descending x. The summary of the
// quantity's values is the same on either axis and shared by both sources.
class ResultSeriesSource : public SeriesSource
{
public:
    ResultSeriesSource(const ResultTableModel &model, ResultColumn column, bool inverseTemperature,
                       std::shared_ptr<ValueSummary> summary);

    int count() const override;
    double x(int index) const override;
    double y(int index) const override;
    bool descending() const override { return m_inverseTemperature; }
    ValueSummary &summary() const override { return *m_summary; }

private:
    const ResultTableModel &m_model;
    ResultColumn m_column;
    bool m_inverseTemperature;
    std::shared_ptr<ValueSummary> m_summary;
};

} // namespace quorvane
