// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/solving_threads.h"

#include "core/usable_cpus.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <functional>
#include <limits>
#include <mutex>
#include <thread>
#include <utility>

namespace quorvane {

unsigned solvingThreadCount()
{
    return usableCpuCount();
}

namespace {

// A seam's production object and the replacement a test may have installed in its place.
template<typename Seam> struct SeamSlot
{
    Seam production;
    std::atomic<Seam *> installed = nullptr;

    static SeamSlot &instance()
    {
        static SeamSlot slot;
        return slot;
    }
    Seam &current()
    {
        Seam *replacement = installed.load();
        return replacement ? *replacement : production;
    }
};

} // namespace

ThreadStarter::~ThreadStarter() = default;

std::jthread ThreadStarter::start(std::function<void()> body)
{
    return std::jthread(std::move(body));
}

ThreadStarter &ThreadStarter::instance()
{
    return SeamSlot<ThreadStarter>::instance().current();
}

void ThreadStarter::install(ThreadStarter *replacement)
{
    SeamSlot<ThreadStarter>::instance().installed.store(replacement);
}

PartRunner::~PartRunner() = default;

void PartRunner::run(const SolvingThreads::Work &work, std::size_t begin, std::size_t end)
{
    work(begin, end);
}

PartRunner &PartRunner::instance()
{
    return SeamSlot<PartRunner>::instance().current();
}

void PartRunner::install(PartRunner *replacement)
{
    SeamSlot<PartRunner>::instance().installed.store(replacement);
}

SolvingThreads::SolvingThreads(unsigned threads)
    : m_threads(threads == 0 ? solvingThreadCount() : threads)
{ }

SolvingThreads::~SolvingThreads()
{
    {
        std::lock_guard lock(m_mutex);
        m_closing = true;
    }
    m_jobPosted.notify_all();
    m_helpers.clear(); // joins them
}

unsigned SolvingThreads::partsOf(std::size_t count, unsigned threads, std::size_t itemCost)
{
    // A part never holds less than one item, however costly each is.
    const std::size_t cost = std::max<std::size_t>(itemCost, 1);
    constexpr std::size_t most = std::numeric_limits<std::size_t>::max();
    const std::size_t work = count > most / cost ? most : count * cost;
    const std::size_t parts
        = std::min(work / MinimumItemsPerPart + 1, std::max<std::size_t>(count, 1));
    return static_cast<unsigned>(std::min<std::size_t>(threads, parts));
}

void SolvingThreads::forEach(std::size_t count, const Work &work, std::size_t itemCost)
{
    const unsigned parts = partsOf(count, m_threads, itemCost);

    // A refused thread throws here, before any part runs; the helpers already started wait
    // for the next job or the end.
    m_helpers.reserve(m_threads - 1);
    while (m_helpers.size() + 1 < parts) {
        const auto part = static_cast<unsigned>(m_helpers.size() + 1);
        std::uint64_t jobsBefore = 0;
        {
            std::lock_guard lock(m_mutex);
            jobsBefore = m_jobNumber;
        }
        m_helpers.push_back(ThreadStarter::instance().start(
            [this, part, jobsBefore] { helperLoop(part, jobsBefore); }));
    }

    {
        std::lock_guard lock(m_mutex);
        ++m_jobNumber;
        m_work = &work;
        m_count = count;
        m_chunk = (count + parts - 1) / parts;
        m_parts = parts;
        m_unfinishedHelperParts = parts - 1;
        m_failure = nullptr;
    }
    if (parts > 1)
        m_jobPosted.notify_all();
    runPart(0);

    std::exception_ptr failure;
    {
        std::unique_lock lock(m_mutex);
        // The parts use `work` until they end.
        m_partsEnded.wait(lock, [this] { return m_unfinishedHelperParts == 0; });
        m_work = nullptr;
        failure = std::exchange(m_failure, nullptr);
    }
    if (failure)
        std::rethrow_exception(failure);
}

// An exception leaving a thread's body would end the program, so each part keeps the job's
// first one for the caller.
void SolvingThreads::runPart(unsigned part)
{
    std::size_t begin = 0;
    std::size_t end = 0;
    const Work *work = nullptr;
    {
        std::lock_guard lock(m_mutex);
        begin = std::min(m_count, part * m_chunk);
        end = std::min(m_count, begin + m_chunk);
        work = m_work;
    }
    try {
        PartRunner::instance().run(*work, begin, end);
    } catch (...) {
        std::lock_guard lock(m_mutex);
        if (!m_failure)
            m_failure = std::current_exception();
    }
}

// A helper started for a job takes that job: it waits for the first job after `lastJob`.
void SolvingThreads::helperLoop(unsigned part, std::uint64_t lastJob)
{
    for (;;) {
        {
            std::unique_lock lock(m_mutex);
            m_jobPosted.wait(lock, [&] { return m_closing || m_jobNumber != lastJob; });
            if (m_closing)
                return;
            lastJob = m_jobNumber;
            if (part >= m_parts)
                continue; // a job too small to need this helper
        }
        runPart(part);
        {
            std::lock_guard lock(m_mutex);
            --m_unfinishedHelperParts;
        }
        m_partsEnded.notify_one();
    }
}

void forEachInParallel(std::size_t count, unsigned threads, const SolvingThreads::Work &work)
{
    SolvingThreads(threads).forEach(count, work);
}

} // namespace quorvane
