// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/fit/fit_report.h"

#include "gui/toolkit/text_conversion.h"

#include <QStringList>

namespace quorvane {

namespace {

// Turns a fit's outcome into plain text, gathered as a list of lines and joined with newlines, so
// no newline follows the last one. The verdict comes first and is the whole report for a cancelled
// fit; otherwise the values, the fit quality, notes that apply only to some fits and the
// correlation table follow. This helper puts the separating space in front of the unit itself, so
// a parameter without a unit leaves no trailing blank.
QString withUnit(const FitParameter &parameter)
{
    const std::string unit = fitParameterUnit(parameter);
    return unit.empty() ? QString() : QStringLiteral(" ") + fromStd(unit);
}

} // namespace

QString fitReport(const FitResult &result)
{
    QStringList lines;
    // Cancelled is tested first, so it wins whatever converged says.
    if (result.cancelled)
        lines.append(QStringLiteral("The fit was cancelled: nothing was changed."));
    else if (result.converged)
        lines.append(QStringLiteral("The fit ") + fromStd(result.reason) + QStringLiteral("."));
    else
        lines.append(QStringLiteral("The fit did not converge: ") + fromStd(result.reason)
                     + QStringLiteral("."));
    if (result.cancelled)
        return lines.join(QLatin1Char('\n'));

    // An empty entry becomes a blank line in the join.
    lines.append(QString());
    lines.append(result.converged ? QStringLiteral("Fitted values:")
                                  : QStringLiteral("Where the fit stopped:"));
    for (const FittedParameter &fitted : result.parameters) {
        QString line = QStringLiteral("  ") + fromStd(fitParameterName(fitted.parameter))
            + QStringLiteral(" = ") + generalNumberText(fitted.value, 4);
        // Only a converged fit shows errors; where it merely stopped, the value stands alone.
        if (result.converged)
            line += QStringLiteral(" \u00b1 ") + generalNumberText(fitted.standardError, 2);
        // Added after the error, so that one unit serves both numbers.
        line += withUnit(fitted.parameter);
        if (fitted.atRangeEnd)
            line += QStringLiteral("  (at the end of its range: the error says little)");
        lines.append(line);
    }
    lines.append(QString());
    lines.append(QStringLiteral("\u03c7\u00b2/dof = ")
                 + generalNumberText(result.chiSquaredPerDegreeOfFreedom, 4) + QStringLiteral(" (")
                 + QString::number(result.pointCount) + QStringLiteral(" points, ")
                 + QString::number(result.degreesOfFreedom)
                 + QStringLiteral(" degrees of freedom; ")
                 + (result.weighted ? QStringLiteral("weighted by the measured sigmas")
                                    : QStringLiteral("no sigmas: errors scaled by the scatter"))
                 + QStringLiteral(")"));
    lines.append(QStringLiteral("Fitted: ")
                 + fromStd(fittedPointsSummary(result, systemDecimalSeparator())));
    lines.append(QStringLiteral("Iterations: ") + QString::number(result.iterations)
                 + QStringLiteral(" (") + QString::number(result.modelEvaluations)
                 + QStringLiteral(" model evaluations)"));
    // Said beside the values, as a run says it: the errors of such a fit under-cover the truth.
    if (const std::string validity = fitValidityMessage(result); !validity.empty())
        lines.append(fromStd(validity) + QStringLiteral("."));
    // With a factor of exactly 1, n / rH equals n and the note would say nothing.
    if (result.hallFactor != 1.0)
        lines.append(
            QStringLiteral("Hall factor ") + generalNumberText(result.hallFactor, 4)
            + QStringLiteral(": the runs draw n and p, the measurement n / rH and p / rH"));

    // A single parameter would show only its correlation with itself. The matrix must cover the
    // parameters in their order, since the loops take their bounds from the parameter list.
    if (!result.correlations.empty() && result.parameters.size() > 1) {
        lines.append(QString());
        lines.append(QStringLiteral("Correlations:"));
        for (std::size_t row = 0; row < result.parameters.size(); ++row) {
            QString line = QStringLiteral("  ")
                + fromStd(fitParameterName(result.parameters[row].parameter)).leftJustified(6);
            // The lower triangle with its diagonal: three parameters give rows of 1, 2 and 3
            // numbers. Six characters hold -0.982 whole and pad 1.000 by one, which keeps the
            // columns aligned.
            for (std::size_t column = 0; column <= row; ++column)
                line += QStringLiteral("  ")
                    + QString::number(result.correlations[row][column], 'f', 3).rightJustified(6);
            lines.append(line);
        }
    }
    return lines.join(QLatin1Char('\n'));
}

} // namespace quorvane
