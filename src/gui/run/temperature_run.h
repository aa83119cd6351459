// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/boltzmann_validity.h"
#include "core/data_file_codec.h"
#include "core/input_checks.h"
#include "core/model_validity.h"
#include "gui/run/run_kind.h"

#include <QElapsedTimer>

#include <functional>
#include <optional>

namespace quorvane {

class ChartPanel;
class ResultsPanel;

// A temperature sweep of the settings page: its request from the settings, its rows into the
// Data page's table, which the temperature charts read.
class TemperatureRun final : public RunKind
{
public:
    // `settings` gives the settings page's inputs at each Run.
    TemperatureRun(ResultsPanel &results, ChartPanel &charts,
                   std::function<DataFileSettings()> settings);

    // The run whose rows the results show, as it was asked for: what Save As > Data records,
    // however the settings were edited since. Null when there are no results.
    const RunRequest *shownRun() const { return m_run ? &*m_run : nullptr; }

    std::variant<Work, InputCheckFailure> prepare() override;
    SweepProgress startProgress() const override;
    SweepProgress append(const SweepWorker::SweptSteps &batch) override;
    QString endStatus() override;
    void ended() override;
    void clear() override;

private:
    // Hands the charts the rows outside Boltzmann validity so far: at most every so often
    // during the sweep, and whenever `now`.
    void shadeValidity(bool now);

    ResultsPanel &m_results;
    ChartPanel &m_charts;
    const std::function<DataFileSettings()> m_settings;
    std::optional<RunRequest> m_run;
    // Where the rows shown lie outside Boltzmann validity, followed as they land.
    BoltzmannValidityRanges m_validity {Statistics::Boltzmann};
    // Where they lie outside the published ranges of the run's models.
    ModelValidityRanges m_modelValidity {ModelOptions {}};
    bool m_validityShaded = true;
    // The run takes the intrinsic formula and leaves its levels out: its end says so.
    bool m_intrinsicFormula = false;
    QElapsedTimer m_sinceShaded;
};

} // namespace quorvane
