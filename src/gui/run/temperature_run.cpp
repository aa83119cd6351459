// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/run/temperature_run.h"

#include "core/decimal_separator.h"
#include "gui/charts/chart_panel.h"
#include "gui/results/results_panel.h"
#include "gui/toolkit/text_conversion.h"

using namespace quorvane;

namespace {

// The charts are handed the validity ranges at most this often during a sweep, so that their
// number, however large, costs the GUI thread no more than the charts' own pace of repaints.
constexpr qint64 ShadingMilliseconds = 100;

} // namespace

TemperatureRun::TemperatureRun(ResultsPanel &results, ChartPanel &charts,
                               std::function<DataFileSettings()> settings)
    : m_results(results)
    , m_charts(charts)
    , m_settings(std::move(settings))
{ }

std::variant<RunKind::Work, InputCheckFailure> TemperatureRun::prepare()
{
    std::variant<RunRequest, InputCheckFailure> prepared
        = prepareRun(m_settings(), systemDecimalSeparator());
    if (auto *failure = std::get_if<InputCheckFailure>(&prepared))
        return std::move(*failure);
    m_run = std::move(std::get<RunRequest>(prepared));
    const RunRequest &run = *m_run;

    // A stopped worker never outlives Stop, so no earlier sweep can still write here. The old
    // rows go wholesale: 20 empty rows under the header.
    m_results.clearResults();
    m_charts.startNewResults();
    const CarrierSolver solver(run.solver);
    const CarrierSolver::LevelEnergies energies = solver.ionizationEnergiesMeV();
    m_charts.setImpurityLines(bandDiagramLevels(run.texts.donors, energies.donors),
                              bandDiagramLevels(run.texts.acceptors, energies.acceptors));

    // Room for the rows at once: grown as they come, ten million rows would be copied on this
    // thread and held twice meanwhile. One more than the checks accept, as the sweep may have.
    const std::size_t rowCount = expectedSweepTemperatures(run.range, MaximumSweepSteps + 1);
    m_results.beginResults(solver.conductionType() == ConductionType::Intrinsic,
                           systemDecimalSeparator(), rowCount);
    m_validity = BoltzmannValidityRanges(solver.statistics());
    m_modelValidity = ModelValidityRanges(run.solver.models);
    m_intrinsicFormula = solver.intrinsicFormulaLeavesOutLevels();
    m_validityShaded = true;
    m_sinceShaded.start();
    m_results.setConductionTexts(conductionTypeTexts(solver.conductionType()));
    return Work {solvingWith(solver), temperatureValues(run.range), rowCostOf(run.solver)};
}

SweepProgress TemperatureRun::startProgress() const
{
    return sweepProgress(m_run->range, m_run->range.startT);
}

// The table keeps the numbers; it makes a row's texts only when they are shown or saved.
SweepProgress TemperatureRun::append(const SweepWorker::SweptSteps &batch)
{
    const std::vector<ResultRow> &rows = batch.steps;
    m_results.appendResults(rows);
    // Constant work per row.
    if (m_validity.add(rows))
        m_validityShaded = false;
    m_modelValidity.add(rows);
    shadeValidity(false);
    return sweepProgress(m_run->range, rows.back().T);
}

QString TemperatureRun::endStatus()
{
    shadeValidity(true);
    const char separator = systemDecimalSeparator();
    return fromStd(joinedRunMessages(
        joinedRunMessages(boltzmannValidityMessage(m_validity.ranges(), separator),
                          m_intrinsicFormula ? intrinsicFormulaMessage() : std::string()),
        m_modelValidity.message(separator)));
}

void TemperatureRun::ended()
{
    m_charts.repaintCharts();
}

void TemperatureRun::clear()
{
    m_run.reset();
}

void TemperatureRun::shadeValidity(bool now)
{
    if (m_validityShaded || (!now && m_sinceShaded.elapsed() < ShadingMilliseconds))
        return;
    m_validityShaded = true;
    m_sinceShaded.restart();
    m_charts.setShadedTemperatures(m_validity.ranges());
}
