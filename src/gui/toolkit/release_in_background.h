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

// Gives the whole pages of [data, data + bytes) back to the system, a few megabytes at a time,
// and leaves them reading as zeros; for memory whose contents are no longer needed. Handed back
// in one piece, by the free that follows, hundreds of megabytes hold the process's address space
// for tens of milliseconds, and the window waits for it as soon as it maps or unmaps memory.
void returnPagesInSlices(void *data, std::size_t bytes);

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
    releaseOnReleasingThread([held = std::move(released)]() mutable {
        // The elements go first, while their memory still holds them.
        held.clear();
        returnPagesInSlices(held.data(),
                            std::size_t(held.capacity()) * sizeof(typename Container::value_type));
        Container().swap(held);
    });
}

} // namespace quorvane
