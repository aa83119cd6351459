#pragma once

// Looks at the main window's charts by series name, so that expectations read like the
// series table ("inverseElectronLine", "carrierMarker") rather than list positions.

#include "gui/main_window.h"

#include <QStringList>

#include <utility>
#include <vector>

namespace quorvane::test {

inline std::vector<std::pair<QString, ChartSeries *>> namedSeries(const MainWindow &form)
{
    return {{QStringLiteral("inverseHoleLine"), form.inverseHoleLine},
            {QStringLiteral("linearFermiLine"), form.linearFermiLine},
            {QStringLiteral("linearBandgapLine"), form.linearBandgapLine},
            {QStringLiteral("inverseElectronLine"), form.inverseElectronLine},
            {QStringLiteral("linearElectronLine"), form.linearElectronLine},
            {QStringLiteral("linearHoleLine"), form.linearHoleLine},
            {QStringLiteral("inverseFermiLine"), form.inverseFermiLine},
            {QStringLiteral("inverseBandgapLine"), form.inverseBandgapLine},
            {QStringLiteral("linearFermiPoints"), form.linearFermiPoints},
            {QStringLiteral("inverseElectronPoints"), form.inverseElectronPoints},
            {QStringLiteral("inverseHolePoints"), form.inverseHolePoints},
            {QStringLiteral("linearElectronPoints"), form.linearElectronPoints},
            {QStringLiteral("linearHolePoints"), form.linearHolePoints},
            {QStringLiteral("carrierMarker"), form.carrierMarker},
            {QStringLiteral("inverseFermiPoints"), form.inverseFermiPoints},
            {QStringLiteral("fermiMarker"), form.fermiMarker},
            {QStringLiteral("linearBandgapPoints"), form.linearBandgapPoints},
            {QStringLiteral("inverseBandgapPoints"), form.inverseBandgapPoints},
            {QStringLiteral("bandgapMarker"), form.bandgapMarker}};
}

inline QString seriesName(const MainWindow &form, const ChartSeries *series)
{
    for (const auto &[name, candidate] : namedSeries(form)) {
        if (candidate == series)
            return name;
    }
    return QStringLiteral("unknown");
}

// Names of the active series of `chart`, sorted.
inline QStringList activeSeries(const MainWindow &form, Chart *chart)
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
