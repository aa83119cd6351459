#pragma once

// Looks at the main window's charts by series name, so that expectations read like the
// series table ("Series4", "Series14") rather than list positions.

#include "gui/main_window.h"

#include <QStringList>

#include <utility>
#include <vector>

namespace quorvane::test {

inline std::vector<std::pair<QString, ChartSeries *>> namedSeries(const TForm1 &form)
{
    return {
        {QStringLiteral("Series1"), form.Series1},   {QStringLiteral("Series2"), form.Series2},
        {QStringLiteral("Series3"), form.Series3},   {QStringLiteral("Series4"), form.Series4},
        {QStringLiteral("Series5"), form.Series5},   {QStringLiteral("Series6"), form.Series6},
        {QStringLiteral("Series7"), form.Series7},   {QStringLiteral("Series8"), form.Series8},
        {QStringLiteral("Series9"), form.Series9},   {QStringLiteral("Series10"), form.Series10},
        {QStringLiteral("Series11"), form.Series11}, {QStringLiteral("Series12"), form.Series12},
        {QStringLiteral("Series13"), form.Series13}, {QStringLiteral("Series14"), form.Series14},
        {QStringLiteral("Series15"), form.Series15}, {QStringLiteral("Series16"), form.Series16},
        {QStringLiteral("Series17"), form.Series17}, {QStringLiteral("Series18"), form.Series18},
        {QStringLiteral("Series19"), form.Series19}};
}

inline QString seriesName(const TForm1 &form, const ChartSeries *series)
{
    for (const auto &[name, candidate] : namedSeries(form)) {
        if (candidate == series)
            return name;
    }
    return QStringLiteral("unknown");
}

// Names of the active series of `chart`, sorted.
inline QStringList activeSeries(const TForm1 &form, Chart *chart)
{
    QStringList names;
    for (int position = 0; position < chart->SeriesCount(); ++position) {
        if (chart->Series(position).Active())
            names.append(seriesName(form, &chart->Series(position)));
    }
    names.sort();
    return names;
}

inline QStringList sorted(QStringList names)
{
    names.sort();
    return names;
}

} // namespace quorvane::test
