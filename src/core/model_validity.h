// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Where a run leaves the temperatures its published models were fitted over. A run outside
// still runs; this says which model is outside for which temperatures, as the batch tool's
// standard error and the window's status line say it.

#include "core/boltzmann_validity.h"
#include "core/carrier_solver.h"
#include "core/model_options.h"

#include <span>
#include <string>
#include <vector>

namespace quorvane {

// "77–375 K", or "up to 400 K" for a range from 0 K.
std::string validityRangeText(const ValidityRange &range);

// The temperatures of one run outside the ranges of its models, gathered into ranges of rows
// next to each other as the rows come, at a constant cost per row.
class ModelValidityRanges
{
public:
    explicit ModelValidityRanges(const ModelOptions &models);

    // The next temperatures (K) or rows, in the run's order.
    void add(double T);
    void add(std::span<const ResultRow> rows);
    void add(std::span<const double> temperatures);

    // One model's choice with a range, and the run's temperatures outside it.
    struct Model
    {
        const ModelOptionDescriptor *option;
        const ModelChoice *choice;
        std::vector<TemperatureRange> outside;
        bool previousOutside = false;
    };
    const std::vector<Model> &models() const { return m_models; }

    // "Couderc 2014 densities of states is outside its range (77–375 K) for T = 10–70 K,
    // 380–1000 K", a sentence per model outside its range joined by "; ", the temperatures as
    // the data table writes them; empty when every temperature is inside.
    std::string message(char decimalSeparator = '.') const;

private:
    std::vector<Model> m_models;
};

// The same sentence for the temperatures of a run given at once.
std::string modelValidityMessage(const ModelOptions &models, std::span<const double> temperatures,
                                 char decimalSeparator = '.');

} // namespace quorvane
