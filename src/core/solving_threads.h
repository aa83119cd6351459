// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The threads that share the solving of a run.

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace quorvane {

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

} // namespace quorvane
