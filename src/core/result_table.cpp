// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/result_table.h"

#include "core/number_format.h"

namespace quorvane {

std::string formatResultCell(const ResultRow &row, ResultColumn column, bool intrinsic,
                             char decimalSeparator)
{
    switch (column) {
    case ResultColumn::Temperature:
        // A temperature of 300.123456789012 shows all its digits in an intrinsic run and
        // 300.1234568 otherwise.
        return formatGeneral(row.T, intrinsic ? 15 : 10, decimalSeparator);
    case ResultColumn::Electrons:
        return formatScientific(row.n, decimalSeparator);
    case ResultColumn::Holes:
        return formatScientific(row.p, decimalSeparator);
    case ResultColumn::Fermi:
        return formatFixed(row.Ef, decimalSeparator);
    case ResultColumn::Bandgap:
    // Count is no real column; it is listed so that the switch names every enumerator, and it ends
    // up with the band gap's text.
    case ResultColumn::Count:
        break;
    }
    return formatFixed(row.Eg, decimalSeparator);
}

double resultValue(const ResultRow &row, ResultColumn column)
{
    // The cases match those of formatResultCell, Count included, so a cell and its number come
    // from the same field. The value is returned unrounded.
    switch (column) {
    case ResultColumn::Temperature:
        return row.T;
    case ResultColumn::Electrons:
        return row.n;
    case ResultColumn::Holes:
        return row.p;
    case ResultColumn::Fermi:
        return row.Ef;
    case ResultColumn::Bandgap:
    case ResultColumn::Count:
        break;
    }
    return row.Eg;
}

ResultTexts formatResultRow(const ResultRow &row, bool intrinsic, char decimalSeparator)
{
    // The order must be that of ResultColumn, by which the titles are arranged too. A column added
    // to the enum without a text here would compile and leave its last cell empty.
    return {formatResultCell(row, ResultColumn::Temperature, intrinsic, decimalSeparator),
            formatResultCell(row, ResultColumn::Electrons, intrinsic, decimalSeparator),
            formatResultCell(row, ResultColumn::Holes, intrinsic, decimalSeparator),
            formatResultCell(row, ResultColumn::Fermi, intrinsic, decimalSeparator),
            formatResultCell(row, ResultColumn::Bandgap, intrinsic, decimalSeparator)};
}

} // namespace quorvane
