// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Long work for a script: it runs on a work thread, which hands it to the core's solving
// threads, while the interpreter's thread waits with the GIL released and looks for signals
// every WaitSlice. A signal whose handler raises (Ctrl+C: KeyboardInterrupt) sets the work's stop
// flag, waits for the work to end (the core ends within a row or a model evaluation) and raises
// that exception.
//
// The work thread is kept between calls, as starting one costs as much as a short sweep. A
// process forked from this one has none of its threads, so the child forgets the kept thread
// (never touching it: its lock may have been held at the fork) and starts its own.

#include <pybind11/pybind11.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <optional>
#include <utility>

namespace quorvane::python {

inline constexpr std::chrono::milliseconds WaitSlice {50};

// Runs job() on a work thread as above; rethrows what it throws. Raises the handler's exception
// (pybind11::error_already_set) when a signal's handler raised, after setting `stop` and waiting
// for the job to end.
void runLookingForSignals(const std::function<void()> &job, std::atomic<bool> &stop);

// Runs work(stop) as above and gives its result.
template<typename Result>
Result runInterruptibly(const std::function<Result(const std::atomic<bool> &stop)> &work)
{
    std::atomic<bool> stop = false;
    std::optional<Result> result;
    runLookingForSignals([&] { result.emplace(work(stop)); }, stop);
    return std::move(*result);
}

} // namespace quorvane::python
