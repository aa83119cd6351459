// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/data_file_run.h"

#include "core/block_solving.h"
#include "core/conduction_type_texts.h"

#include <algorithm>

namespace quorvane {

// Turns checked settings into solved and formatted rows, and on request into a saved data file.
// prepare() is the way in, since the constructor is private and takes inputs already converted.
// sweep() then draws temperatures from the range, solves them in blocks and passes each block's
// texts to a consumer; its buffers and validity ranges are local to the call. saveRunDataFile() is
// such a consumer, sending the encoded rows to an atomic file.
DataFileRun::DataFileRun(const RunRequest &request, char decimalSeparator)
    : m_solver(request.solver)
    , m_range(request.range)
    , m_rowDecimalSeparator(decimalSeparator)
    , m_intrinsic(m_solver.conductionType() == ConductionType::Intrinsic)
{
    m_content.settings = request.texts;
    // Asked of the solver, as m_intrinsic is, so the carrier names and the row format follow the
    // same classification.
    const ConductionTypeTexts typeTexts = conductionTypeTexts(m_solver.conductionType());
    m_content.majorityCarrier = typeTexts.majorityCarrier;
    m_content.minorityCarrier = typeTexts.minorityCarrier;
    m_content.type = typeTexts.type;
}

std::variant<DataFileRun, InputCheckFailure> DataFileRun::prepare(const DataFileSettings &settings,
                                                                  char decimalSeparator)
{
    std::variant<RunRequest, InputCheckFailure> prepared = prepareRun(settings, decimalSeparator);
    if (auto *failure = std::get_if<InputCheckFailure>(&prepared))
        return *failure;
    return DataFileRun(std::get<RunRequest>(prepared), decimalSeparator);
}

DataFileRun::SweepSummary DataFileRun::sweep(const RowConsumer &consume, std::size_t blockRows,
                                             unsigned threads) const
{
    const std::atomic<bool> never = false;
    return sweep(consume, never, blockRows, threads);
}

DataFileRun::SweepSummary DataFileRun::sweep(const RowConsumer &consume,
                                             const std::atomic<bool> &stop, std::size_t blockRows,
                                             unsigned threads) const
{
    // The texts are indexed by a row's place in its block, so a size of 0 is raised to give at
    // least one slot.
    blockRows = std::max<std::size_t>(blockRows, 1);
    // Kept from block to block, so the texts reuse their storage.
    std::vector<ResultTexts> texts(blockRows);
    BoltzmannValidityRanges validity(m_solver.statistics());
    ModelValidityRanges modelValidity(m_content.settings.models);
    BlockSolving sweep;
    sweep.nextValues = temperatureValues(m_range);
    sweep.solveRow = [this](double temperature, const CarrierSolver::StopRequest &stopRow) {
        return m_solver.solveAt(temperature, &stopRow);
    };
    // The texts are made on the threads too: they are a good part of a row's work.
    sweep.finishRow = [&](std::size_t place, const ResultRow &row) {
        texts[place] = formatResultRow(row, m_intrinsic, m_rowDecimalSeparator);
    };
    // A row may take milliseconds, a block minutes.
    sweep.stop = &stop;
    // The last block may be short: 10000 temperatures in blocks of 4096 leave 1808 rows. The span
    // ends at rows.size(), so texts left from the block before are not passed on.
    sweep.consume = [&](std::size_t, std::span<const ResultRow> rows) {
        validity.add(rows);
        modelValidity.add(rows);
        return consume(std::span<const ResultTexts>(texts.data(), rows.size()));
    };
    sweep.firstBlockRows = blockRows;
    sweep.largestBlockRows = blockRows;
    sweep.threads = threads;
    const std::size_t handedOn = solveInBlocks(sweep);
    return {handedOn, validity.ranges(), std::move(modelValidity)};
}

std::optional<SaveFailure> saveRunDataFile(const DataFileRun &run, const std::string &path,
                                           const std::atomic<bool> &stop)
{
    // The head waits here and goes out with the first block, or with the padding if no row comes.
    std::string bytes = encodeDataFileHead(run.content());
    AtomicFile file(path);
    const DataFileRun::SweepSummary summary = run.sweep(
        [&](std::span<const ResultTexts> rows) {
            appendEncodedResultLines(rows, bytes);
            const bool written = file.write(bytes);
            bytes.clear();
            return written;
        },
        stop);
    if (stop.load()) {
        file.discard("stopped");
        return file.failure();
    }
    // The padding depends on the row count, known only after the sweep. A failed write skips the
    // commit.
    if (!file.write(bytes + encodeDataFilePadding(summary.rowCount)) || !file.commit())
        return file.failure();
    return std::nullopt;
}

} // namespace quorvane
