// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <functional>
#include <utility>

namespace quorvane {

// From this size on, a container's memory is given back on a thread of its own: handing ten
// million rows' pages back to the system takes the window's thread several frames.
inline constexpr std::size_t BackgroundReleaseBytes = std::size_t(1) << 20;

// Runs `release` on the one releasing thread, in the order given; the program waits for every
// release still queued as it ends. A standard thread with a std::mutex (rather than Qt's pool)
// so that the thread sanitizer sees the hand-over. Where the system refuses the thread, runs it
// here.
void releaseOnReleasingThread(std::function<void()> release);

// Empties `container` at once (no elements, no room) and frees what it held: here when it is
// small, else on the releasing thread. The elements' destructors run on that thread, so they
// must not touch the window.
template<typename Container> void releaseInBackground(Container &container)
{
    Container released;
    released.swap(container);
    if (std::size_t(released.capacity()) * sizeof(typename Container::value_type)
        < BackgroundReleaseBytes)
        return;
    releaseOnReleasingThread([held = std::move(released)]() mutable { Container().swap(held); });
}

} // namespace quorvane
