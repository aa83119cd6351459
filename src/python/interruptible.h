// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Long work for a script: it runs on a thread of its own, which hands it to the core's solving
// threads, while the interpreter's thread waits with the GIL released and looks for signals
// every WaitSlice. A signal whose handler raises (Ctrl+C: KeyboardInterrupt) sets the work's stop
// flag, waits for the work to end (the core ends within a row or a model evaluation) and raises
// that exception.

#include <pybind11/pybind11.h>

#include <atomic>
#include <chrono>
#include <exception>
#include <functional>
#include <future>
#include <optional>
#include <utility>

namespace quorvane::python {

inline constexpr std::chrono::milliseconds WaitSlice {50};

// Waits for `done` with the GIL released; true when a signal's handler raised meanwhile (its
// exception is then set in the interpreter).
bool waitLookingForSignals(std::future<void> &done);

// Runs work(stop) as above and gives its result; rethrows what the work throws.
template<typename Result>
Result runInterruptibly(const std::function<Result(const std::atomic<bool> &stop)> &work)
{
    std::atomic<bool> stop = false;
    std::optional<Result> result;
    std::future<void> done = std::async(std::launch::async, [&] { result.emplace(work(stop)); });
    if (waitLookingForSignals(done)) {
        stop = true;
        {
            pybind11::gil_scoped_release release;
            done.wait();
        }
        throw pybind11::error_already_set();
    }
    done.get();
    return std::move(*result);
}

} // namespace quorvane::python
