// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A part runner for tests: it solves the rows of each part one at a time, each after a pause,
// so a sweep lasts at least its rows' pauses shared over its threads however fast the machine
// is, and counts the rows solved. The pauses can be lifted for a sweep that is to end.
// Installed for its lifetime; the sweeps it slows must have ended before it goes.

#include "core/solving_threads.h"

#include <atomic>
#include <chrono>
#include <cstddef>
#include <thread>

namespace quorvane::test {

class SlowRows : public PartRunner
{
public:
    explicit SlowRows(std::chrono::microseconds pause)
        : m_pause(pause)
    {
        install(this);
    }
    ~SlowRows() override { install(nullptr); }

    void run(const SolvingThreads::Work &work, std::size_t begin, std::size_t end) override
    {
        for (std::size_t row = begin; row < end; ++row) {
            if (const std::chrono::microseconds pause = m_pause.load(); pause.count() > 0)
                std::this_thread::sleep_for(pause);
            work(row, row + 1);
            ++m_solvedRows;
        }
    }

    void lift() { m_pause = std::chrono::microseconds(0); }
    std::size_t solvedRows() const { return m_solvedRows.load(); }

private:
    std::atomic<std::chrono::microseconds> m_pause;
    std::atomic<std::size_t> m_solvedRows = 0;
};

} // namespace quorvane::test
