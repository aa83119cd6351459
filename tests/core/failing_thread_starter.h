// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A thread starter for tests: counts the threads a sweep starts and fails the one numbered
// `failingStart` (1 is the first) as the system may fail it: refused, or without memory for
// the thread's state. Installed for its lifetime.

#include "core/solving_threads.h"

#include <atomic>
#include <new>
#include <system_error>

namespace quorvane::test {

class FailingThreadStarter : public ThreadStarter
{
public:
    enum class Failure { None, Refused, OutOfMemory };

    explicit FailingThreadStarter(int failingStart = 0, Failure failure = Failure::None)
        : m_failingStart(failingStart)
        , m_failure(failure)
    {
        install(this);
    }
    ~FailingThreadStarter() override { install(nullptr); }

    std::jthread start(std::function<void()> body) override
    {
        const int number = ++starts;
        if (number == m_failingStart && m_failure == Failure::Refused)
            throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again),
                                    "refused by the test");
        if (number == m_failingStart && m_failure == Failure::OutOfMemory)
            throw std::bad_alloc();
        return ThreadStarter::start(std::move(body));
    }

    std::atomic<int> starts = 0;

private:
    const int m_failingStart;
    const Failure m_failure;
};

} // namespace quorvane::test
