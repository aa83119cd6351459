#include "core/data_file_run.h"

#include "core/temperature_sweep.h"

#include <algorithm>

namespace quorvane {

RunInputTexts runInputTexts(const DataFileSettings &settings)
{
    return {settings.startT, settings.endT, settings.stepT,    settings.eg0,     settings.alphaE4,
            settings.beta,   settings.mc,   settings.mdeRatio, settings.mdhRatio};
}

std::variant<DataFileContent, InputCheckFailure>
runDataFileSettings(const DataFileSettings &settings, char decimalSeparator)
{
    const RunInputTexts texts = runInputTexts(settings);
    if (auto failure = checkRunInputs(texts, decimalSeparator))
        return *failure;
    const RunSettings run
        = parseRunSettings(texts, settings.donors, settings.acceptors, decimalSeparator);

    const CarrierSolver solver(run.solver);
    const bool intrinsic = solver.Classify() == ConductionType::Intrinsic;
    const std::vector<ResultRow> rows = solveTemperatures(solver, sweepTemperatures(run.range));

    DataFileContent content;
    content.settings = settings;
    const ConductionTypeTexts typeTexts = conductionTypeTexts(solver.Classify());
    content.majorityCarrier = typeTexts.majorityCarrier;
    content.minorityCarrier = typeTexts.minorityCarrier;
    content.type = typeTexts.type;

    // Every table row below the header is written, the empty ones of a short run included.
    const std::size_t tableRows
        = std::max<std::size_t>(InitialResultTableRows, rows.size() + 1) - 1;
    content.resultRows.reserve(tableRows);
    for (const ResultRow &row : rows)
        content.resultRows.push_back(formatResultRow(row, intrinsic, decimalSeparator));
    content.resultRows.resize(tableRows);
    return content;
}

} // namespace quorvane
