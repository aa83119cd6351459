// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/doping/doping_run.h"

#include "core/decimal_separator.h"
#include "core/model_validity.h"
#include "gui/doping/doping_charts.h"
#include "gui/doping/doping_page.h"
#include "gui/doping/doping_result_model.h"
#include "gui/toolkit/text_conversion.h"

using namespace quorvane;

// Supplies the doping-specific steps of a run, while the solving itself happens in the function
// handed over in Work. prepare() checks the inputs, resets the page's model and charts and returns
// that function with the densities to solve. append() takes each solved batch into the model, the
// validity ranges and the charts, and endStatus() sums up the run. Between prepare() and clear()
// they all rely on the same m_request.
DopingRun::DopingRun(DopingPage &page, std::function<DataFileSettings()> settings)
    : m_page(page)
    , m_settings(std::move(settings))
{ }

std::variant<RunKind::Work, InputCheckFailure> DopingRun::prepare()
{
    const char separator = systemDecimalSeparator();
    auto prepared = prepareDopingSweep(m_settings(), m_page.sweepTexts(), separator);
    // A failed check returns before the request, model or charts are touched, so the previous
    // sweep stays on display.
    if (auto *failure = std::get_if<InputCheckFailure>(&prepared))
        return std::move(*failure);
    m_request = std::make_shared<const DopingSweepRequest>(
        std::move(std::get<DopingSweepRequest>(prepared)));
    m_page.resultModel().begin(m_request, separator);
    m_page.charts().startNewResults();
    // Starts the ranges afresh with this sweep's statistics; otherwise rows of the last sweep
    // would still count.
    m_validity = BoltzmannValidityRanges(m_request->solver.models.statistics);
    // The worker makes each point's density and solves it there; the rows come back with it.
    return Work {[request = m_request](double density, const CarrierSolver::StopRequest &stop) {
                     return solveDopingAt(*request, density, &stop);
                 },
                 dopingDensityValues(m_request), rowCostOf(m_request->solver)};
}

SweepProgress DopingRun::startProgress() const
{
    return {int(m_request->pointCount), 0, 0};
}

SweepProgress DopingRun::append(const SweepWorker::SweptSteps &batch)
{
    DopingResultModel &model = m_page.resultModel();
    // The model takes the rows before the charts are told, because the charts read them from it.
    model.append(batch.values, batch.steps);
    m_validity.add(batch.steps);
    m_page.charts().rowsAdded();
    const int done = model.resultCount();
    const int count = int(m_request->pointCount);
    // Integer division rounds down, so 2 of 3 points give 66 and 100 appears only with the last
    // point.
    return {count, done, done * 100 / count};
}

QString DopingRun::endStatus()
{
    m_page.charts().setShadedRows(m_validity.rowRanges());
    const char separator = systemDecimalSeparator();
    const double temperature = m_request->temperature;
    return fromStd(joinedRunMessages(
        dopingValidityMessage(*m_request, m_validity.rowRanges(), separator),
        modelValidityMessage(m_request->solver.models, std::span(&temperature, 1), separator)));
}

void DopingRun::ended()
{
    m_page.charts().rowsComplete();
}

void DopingRun::clear()
{
    m_page.resultModel().clear();
    m_page.charts().startNewResults();
    // The progress and status methods dereference the request, so prepare() must succeed again
    // before they are called.
    m_request.reset();
}
