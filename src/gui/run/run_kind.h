// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/input_checks.h"
#include "core/temperature_steps.h"
#include "gui/run/sweep_worker.h"

#include <QString>

#include <variant>
#include <vector>

namespace quorvane {

// One kind of run (a temperature sweep, a doping sweep): the checked request it prepares from
// the window's inputs, and the sink its rows go to, the model and the charts that show them.
// RunSession takes any kind from its command to its end; a new kind of run is a new RunKind.
class RunKind
{
public:
    // What the worker computes for a prepared run.
    struct Work
    {
        SweepWorker::RowSolver solveRow;
        SweepWorker::ValueSource values;
        std::size_t rowCost = 1; // rowCostOf the run's inputs
    };

    virtual ~RunKind();

    // Checks and converts the inputs. A failed check is returned and nothing changes; a text
    // that is not a number throws ConversionError before anything is cleared. Otherwise the
    // request is kept, the old rows are gone and the sink waits for the new ones.
    virtual std::variant<Work, InputCheckFailure> prepare() = 0;
    // The progress bar before the first row.
    virtual SweepProgress startProgress() const = 0;
    // A batch of rows, in the run's order, each with the value it was swept at, applied whole;
    // the progress after it.
    virtual SweepProgress append(const SweepWorker::SweptSteps &batch) = 0;
    // What the status line says of the rows shown once the run has ended or was stopped (where
    // they lie outside Boltzmann validity), the charts shaded to match.
    virtual QString endStatus() = 0;
    // The run has ended: the charts show the last rows.
    virtual void ended() = 0;
    // All Clear: no results of this kind any more.
    virtual void clear() = 0;
};

} // namespace quorvane
