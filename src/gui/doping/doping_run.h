// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/boltzmann_validity.h"
#include "core/doping_sweep.h"
#include "gui/run/run_kind.h"

#include <functional>
#include <memory>

namespace quorvane {

class DopingPage;

// A doping sweep of the doping page: its request from the settings and the page's own fields,
// its rows into the page's model, which the page's charts read.
class DopingRun final : public RunKind
{
public:
    // `settings` gives the settings page's inputs at each Run.
    DopingRun(DopingPage &page, std::function<DataFileSettings()> settings);

    std::variant<Work, InputCheckFailure> prepare() override;
    SweepProgress startProgress() const override;
    SweepProgress append(const SweepWorker::SweptSteps &batch) override;
    QString endStatus() override;
    void ended() override;
    void clear() override;

private:
    DopingPage &m_page;
    const std::function<DataFileSettings()> m_settings;
    // Shared with the worker, which may still be solving a row while the window closes.
    std::shared_ptr<const DopingSweepRequest> m_request;
    BoltzmannValidityRanges m_validity {Statistics::Boltzmann};
};

} // namespace quorvane
