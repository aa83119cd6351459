// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/toolkit/release_in_background.h"

#include "core/solving_threads.h"

#include <algorithm>
#include <condition_variable>
#include <cstdint>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#ifdef __linux__
#include <sys/mman.h>
#include <unistd.h>
#endif
#include <deque>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>

namespace quorvane {

namespace {

// One thread, started on the first big release, that frees what it is handed; its destructor
// (at the program's end) lets it finish the queue and joins it.
class ReleasingThread
{
public:
    ~ReleasingThread()
    {
        {
            std::lock_guard lock(m_mutex);
            m_ending = true;
        }
        m_wake.notify_one();
        if (m_thread.joinable())
            m_thread.join();
    }

    void post(std::function<void()> release)
    {
        {
            std::lock_guard lock(m_mutex);
            if (started()) {
                m_queue.push_back(std::move(release));
                m_wake.notify_one();
                return;
            }
        }
        // The system refused the thread (a user at the process limit): the memory is freed
        // here, slower but whole, and the caller's container is empty either way.
        release();
    }

private:
    // Starts the thread on the first release, and again after a refusal.
    bool started()
    {
        if (m_thread.joinable())
            return true;
        try {
            m_thread = ThreadStarter::instance().start([this] { run(); });
        } catch (const std::system_error &) {
            return false;
        } catch (const std::bad_alloc &) {
            return false;
        }
        return true;
    }

    void run()
    {
        std::unique_lock lock(m_mutex);
        for (;;) {
            m_wake.wait(lock, [this] { return m_ending || !m_queue.empty(); });
            if (m_queue.empty())
                return;
            std::function<void()> release = std::move(m_queue.front());
            m_queue.pop_front();
            lock.unlock();
            release();
            release = nullptr; // the captured container goes here, off the lock
#ifdef __GLIBC__
            // Without this, the blocks freed inside the heap stay with the process, and a
            // shorter sweep keeps the longer one's memory.
            malloc_trim(0);
#endif
            lock.lock();
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<std::function<void()>> m_queue;
    bool m_ending = false;
    std::jthread m_thread;
};

} // namespace

void returnPagesInSlices(void *data, std::size_t bytes)
{
#ifdef __linux__
    const long pageSize = sysconf(_SC_PAGESIZE);
    if (pageSize <= 0 || !data)
        return;
    const auto page = std::uintptr_t(pageSize);
    const auto start = reinterpret_cast<std::uintptr_t>(data);
    std::uintptr_t begin = (start + page - 1) / page * page;
    const std::uintptr_t end = (start + bytes) / page * page;
    constexpr std::uintptr_t SliceBytes = std::uintptr_t(4) << 20;
    for (; begin < end; begin += std::min(SliceBytes, end - begin))
        madvise(reinterpret_cast<void *>(begin), std::min(SliceBytes, end - begin), MADV_DONTNEED);
#else
    (void)data;
    (void)bytes;
#endif
}

void releaseOnReleasingThread(std::function<void()> release)
{
    static ReleasingThread releasingThread;
    releasingThread.post(std::move(release));
}

} // namespace quorvane
