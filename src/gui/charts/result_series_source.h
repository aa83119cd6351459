// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/result_table.h"
#include "gui/toolkit/charting/series_source.h"

#include <memory>
#include <vector>

namespace quorvane {

// One quantity of a sweep's rows as a chart series reads it, against T or against 1000/T: the
// results model's rows as they grow, or the rows a reference keeps. A sweep rises in T, so on
// the 1000/T axis the rows come in descending x. The summary of the quantity's values is the
// same on either axis and shared by both sources.
class ResultSeriesSource : public SeriesSource
{
public:
    // `rows` outlive the source, or `owner` keeps them.
    ResultSeriesSource(const std::vector<ResultRow> &rows, ResultColumn column,
                       bool inverseTemperature, std::shared_ptr<ValueSummary> summary,
                       std::shared_ptr<const void> owner = {});

    int count() const override;
    double x(int index) const override;
    double y(int index) const override;
    bool descending() const override { return m_inverseTemperature; }
    ValueSummary &summary() const override { return *m_summary; }

private:
    const std::vector<ResultRow> &m_rows;
    std::shared_ptr<const void> m_owner;
    ResultColumn m_column;
    bool m_inverseTemperature;
    std::shared_ptr<ValueSummary> m_summary;
};

} // namespace quorvane
