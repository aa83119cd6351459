#pragma once

// The header rows of the three tables and the emptying of the charts: written at start-up,
// by All Clear and by every Run.

#include "core/temperature_sweep.h"
#include "gui/toolkit/chart.h"
#include "gui/toolkit/string_grid.h"

#include <QStringList>

namespace quorvane {

inline QStringList resultTableHeader()
{
    QStringList titles;
    for (const std::string_view title : ResultColumnTitles)
        titles.append(QString::fromUtf8(title.data(), qsizetype(title.size())));
    return titles;
}

inline QStringList donorTableHeader()
{
    return {QStringLiteral("Donor"), QStringLiteral("⊿Ed[meV]"), QStringLiteral("Nd[cm^-3]")};
}

inline QStringList acceptorTableHeader()
{
    return {QStringLiteral("Acceptor"), QStringLiteral("⊿Ea[meV]"), QStringLiteral("Na[cm^-3]")};
}

inline void writeHeaderRow(StringGrid *grid, const QStringList &titles)
{
    for (int column = 0; column < titles.size(); ++column)
        grid->SetCell(column, 0, titles.at(column));
}

} // namespace quorvane
