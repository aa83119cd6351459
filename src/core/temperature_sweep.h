// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The temperature stepping of a run and the texts of its data-table rows.

#include "core/carrier_solver.h"

#include <array>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace quorvane {

struct SweepRange
{
    double startT = 0.0; // K
    double endT = 0.0; // K
    double stepT = 0.0; // K
};

// The temperatures of a sweep: start, start + step, (start + step) + step, ... while not above
// the end. The step is added to the previous temperature, never recomputed from the start, so
// rounding accumulates as in every earlier run of the program. The sweep also ends where
// the step has become too small to change the temperature, instead of looping forever.
std::vector<double> sweepTemperatures(const SweepRange &range);

// How many temperatures sweepTemperatures(range) gives, counted by the same accumulation but
// never beyond limit + 1, so a sweep too long to run costs no more to refuse than the limit.
// The span divided by the step is no count: rounding can make every step of the sweep
// shorter or longer than the step typed.
std::size_t countSweepTemperatures(const SweepRange &range, std::size_t limit);
// About as many temperatures as the sweep has, and rarely fewer, without stepping through them
// (a count of ten million steps takes a frame): the span over the step with room for the
// rounding of each step, at most `limit`.
std::size_t expectedSweepTemperatures(const SweepRange &range, std::size_t limit);
// The same temperatures handed out a few at a time, for a sweep too long to hold whole.
class TemperatureSteps
{
public:
    explicit TemperatureSteps(const SweepRange &range);

    bool atEnd() const { return m_ended; }
    // Appends the next temperatures, at most `count` of them, to `temperatures`.
    void appendNext(std::size_t count, std::vector<double> &temperatures);
    // Steps over the next temperatures, at most `count` of them; returns how many.
    std::size_t skipNext(std::size_t count);

private:
    double advance();

    SweepRange m_range;
    double m_next = 0.0; // K
    bool m_ended = false;
};

// The progress shown at a step: the bar's range 0..maximum and position (kelvins above the
// start while the span fits an int, else scaled to a million parts) and the percentage of the
// end temperature reached, clamped to 0..100.
struct SweepProgress
{
    int maximum = 0;
    int position = 0;
    int percent = 0;
};
SweepProgress sweepProgress(const SweepRange &range, double currentT);

// The data table's columns, left to right.
enum class ResultColumn { Temperature, Electrons, Holes, Fermi, Bandgap };
inline constexpr int ResultColumnCount = 5;

// The five texts of one data-table row: T in general format (10 digits, 15 for an intrinsic
// run), n and p scientific, Ef and Eg fixed.
using ResultTexts = std::array<std::string, ResultColumnCount>;
// The titles of the data table's columns, in the order of ResultTexts.
inline constexpr std::array<std::string_view, ResultColumnCount> ResultColumnTitles
    = {"Temperature[K]", "Density of free electrons[cm^-3]", "Density of free holes[cm^-3]",
       "Fermi energy level[eV]", "Energy bandgap[eV]"};
ResultTexts formatResultRow(const ResultRow &row, bool intrinsic, char decimalSeparator = '.');
// The one text of `column` that formatResultRow gives, for a view that shows a few cells of a
// large table.
std::string formatResultCell(const ResultRow &row, ResultColumn column, bool intrinsic,
                             char decimalSeparator = '.');
// The number of `row` that `column` shows.
double resultValue(const ResultRow &row, ResultColumn column);

// A conduction type in words: the majority and the minority carrier and the type's name.
struct ConductionTypeTexts
{
    std::string majorityCarrier;
    std::string minorityCarrier;
    std::string type;
};
ConductionTypeTexts conductionTypeTexts(ConductionType type);

// How many threads share a sweep's solving: one per CPU the process may use (its affinity
// mask, capped by a CPU quota of its control group), at least one.
unsigned solvingThreadCount();

// Starts the threads that share a sweep's work. Production starts plain threads; a test
// installs a starter that refuses, to check that a run ends with a message instead of the
// program ending.
class ThreadStarter
{
public:
    virtual ~ThreadStarter();

    // Throws std::system_error when the system refuses another thread.
    virtual std::jthread start(std::function<void()> body);

    static ThreadStarter &instance();
    // Replaces the production starter; nullptr puts it back. Not owning. Only while no sweep
    // runs.
    static void install(ThreadStarter *replacement);
};

// The threads that share many jobs, one after the other: a job is split into contiguous parts,
// the caller solves the first and helper threads the others. A helper is started the first
// time a job is large enough to need it and then waits for the next job, so a long sweep
// starts its threads once instead of once per batch. Destroying it ends the helpers.
class SolvingThreads
{
public:
    using Work = std::function<void(std::size_t begin, std::size_t end)>;

    // At most `threads` threads in all, the caller's included (0: solvingThreadCount()).
    explicit SolvingThreads(unsigned threads = 0);
    ~SolvingThreads();
    SolvingThreads(const SolvingThreads &) = delete;
    SolvingThreads &operator=(const SolvingThreads &) = delete;

    // Runs work(begin, end) over [0, count), each item costing `itemCost` (see partsOf); small
    // jobs stay on the calling thread. A helper the system refuses throws here before any part
    // runs; an exception thrown by a part reaches the caller once every part has ended. Only
    // one caller at a time.
    void forEach(std::size_t count, const Work &work, std::size_t itemCost = 1);
    // How many parts forEach splits a job of `count` items into on at most `threads` threads,
    // an item costing `itemCost` items of the cheapest kind (a row of one level): one more for
    // each full MinimumItemsPerPart such items of work, so small jobs are not worth a thread
    // and a few costly items still are.
    static unsigned partsOf(std::size_t count, unsigned threads, std::size_t itemCost = 1);
    static constexpr std::size_t MinimumItemsPerPart = 256;

private:
    void helperLoop(unsigned part, std::uint64_t lastJob);
    void runPart(unsigned part);

    const unsigned m_threads;
    std::mutex m_mutex;
    std::condition_variable m_jobPosted;
    std::condition_variable m_partsEnded;
    // The job in progress, guarded by m_mutex; a new one has a new number.
    std::uint64_t m_jobNumber = 0;
    const Work *m_work = nullptr;
    std::size_t m_count = 0;
    std::size_t m_chunk = 0;
    unsigned m_parts = 0;
    unsigned m_unfinishedHelperParts = 0;
    std::exception_ptr m_failure;
    bool m_closing = false;
    std::vector<std::jthread> m_helpers; // helper i solves part i + 1
};

// Runs each part of the jobs SolvingThreads shares out. Production runs a part whole; a test
// installs a runner that slows its rows, to act on a sweep that is still going however fast
// the machine is. A part's work over [begin, end) is the same as over its pieces in order,
// so a runner may split it.
class PartRunner
{
public:
    virtual ~PartRunner();

    virtual void run(const SolvingThreads::Work &work, std::size_t begin, std::size_t end);

    static PartRunner &instance();
    // Replaces the production runner; nullptr puts it back. Not owning. Only while no sweep
    // runs.
    static void install(PartRunner *replacement);
};

// One job on threads of its own, started for it and ended with it.
void forEachInParallel(std::size_t count, unsigned threads, const SolvingThreads::Work &work);

// Solves every temperature; the temperatures are independent of each other, so the work is
// spread over `threads` threads (0: solvingThreadCount()). The result is in the order of
// `temperatures` and identical to solving them one after the other.
std::vector<ResultRow> solveTemperatures(const CarrierSolver &solver,
                                         const std::vector<double> &temperatures,
                                         unsigned threads = 0);

} // namespace quorvane
