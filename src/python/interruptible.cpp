// SPDX-License-Identifier: GPL-3.0-or-later
#include "interruptible.h"

#include <pthread.h>

#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>

namespace quorvane::python {

namespace {

// A thread that runs one job at a time for whoever holds it. It owns itself: told to quit, it
// ends and frees its state, so nobody waits for it to end.
class WorkThread
{
public:
    // Throws std::system_error when the system refuses a thread.
    static WorkThread *start()
    {
        auto *thread = new WorkThread;
        try {
            std::thread([thread] { thread->serve(); }).detach();
        } catch (...) {
            delete thread;
            throw;
        }
        return thread;
    }

    void post(const std::function<void()> &job)
    {
        const std::lock_guard lock(m_mutex);
        m_job = &job;
        m_changed.notify_all();
    }

    // Whether the posted job ended within `slice`.
    bool waitForEnd(std::chrono::milliseconds slice)
    {
        std::unique_lock lock(m_mutex);
        return m_changed.wait_for(lock, slice, [this] { return m_job == nullptr; });
    }

    // What the ended job threw, if anything.
    std::exception_ptr takeFailure()
    {
        const std::lock_guard lock(m_mutex);
        return std::exchange(m_failure, nullptr);
    }

    // Only while it has no job.
    void quit()
    {
        const std::lock_guard lock(m_mutex);
        m_quitting = true;
        m_changed.notify_all();
    }

private:
    WorkThread() = default;

    void serve()
    {
        runJobs();
        delete this;
    }

    void runJobs()
    {
        std::unique_lock lock(m_mutex);
        for (;;) {
            m_changed.wait(lock, [this] { return m_job != nullptr || m_quitting; });
            if (m_job == nullptr)
                return;
            const std::function<void()> &job = *m_job;
            lock.unlock();
            std::exception_ptr failure;
            try {
                job();
            } catch (...) {
                failure = std::current_exception();
            }
            lock.lock();
            m_failure = failure;
            m_job = nullptr;
            m_changed.notify_all();
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_changed;
    const std::function<void()> *m_job = nullptr; // posted and not yet ended
    std::exception_ptr m_failure;
    bool m_quitting = false;
};

// The thread kept for the next call; null while a call has it (a second call at once starts
// one of its own) or before the first.
std::atomic<WorkThread *> keptThread = nullptr;

void forgetKeptThreadInChild()
{
    keptThread.store(nullptr);
}

// Whether a forked child will forget the kept thread: only then may one be kept.
bool keptThreadForgottenInChild()
{
    static const bool registered = pthread_atfork(nullptr, nullptr, &forgetKeptThreadInChild) == 0;
    return registered;
}

WorkThread *takeWorkThread()
{
    if (WorkThread *kept = keptThread.exchange(nullptr))
        return kept;
    return WorkThread::start();
}

void giveBack(WorkThread *thread)
{
    WorkThread *none = nullptr;
    if (!keptThreadForgottenInChild() || !keptThread.compare_exchange_strong(none, thread))
        thread->quit();
}

} // namespace

void runLookingForSignals(const std::function<void()> &job, std::atomic<bool> &stop)
{
    WorkThread *thread = takeWorkThread();
    bool interrupted = false;
    {
        pybind11::gil_scoped_release release;
        thread->post(job);
        while (!thread->waitForEnd(WaitSlice)) {
            if (interrupted)
                continue;
            pybind11::gil_scoped_acquire acquire;
            if (PyErr_CheckSignals() != 0) {
                interrupted = true;
                stop = true;
            }
        }
    }
    const std::exception_ptr failure = thread->takeFailure();
    giveBack(thread);
    if (interrupted)
        throw pybind11::error_already_set();
    if (failure)
        std::rethrow_exception(failure);
}

} // namespace quorvane::python
