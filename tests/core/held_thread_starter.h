// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A thread starter for tests: every thread it starts waits before its work until release(),
// so a test acts before that work begins however fast or loaded the machine is. Going, it
// releases them; a thread still waiting then keeps the gate alive itself. Installed for its
// lifetime.

#include "core/solving_threads.h"

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>

namespace quorvane::test {

class HeldThreadStarter : public ThreadStarter
{
public:
    HeldThreadStarter() { install(this); }
    ~HeldThreadStarter() override
    {
        install(nullptr);
        release();
    }

    std::jthread start(std::function<void()> body) override
    {
        ++starts;
        return ThreadStarter::start([gate = m_gate, body = std::move(body)] {
            {
                std::unique_lock lock(gate->mutex);
                gate->opened.wait(lock, [&gate] { return gate->released; });
            }
            body();
        });
    }

    void release()
    {
        {
            std::lock_guard lock(m_gate->mutex);
            m_gate->released = true;
        }
        m_gate->opened.notify_all();
    }

    std::atomic<int> starts = 0;

private:
    struct Gate
    {
        std::mutex mutex;
        std::condition_variable opened;
        bool released = false;
    };
    const std::shared_ptr<Gate> m_gate = std::make_shared<Gate>();
};

} // namespace quorvane::test
