#pragma once

#include <QThreadPool>

#include <cstddef>
#include <utility>

namespace quorvane {

// From this size on, a container's memory is given back on a pool thread: handing ten million
// rows' pages back to the system takes the window's thread several frames.
inline constexpr std::size_t BackgroundReleaseBytes = std::size_t(1) << 20;

// Empties `container` at once (no elements, no room) and frees what it held: here when it is
// small, else on a thread of Qt's global pool, which the application waits for as it ends. The
// elements' destructors run on that thread, so they must not touch the window.
template<typename Container> void releaseInBackground(Container &container)
{
    Container released;
    released.swap(container);
    if (std::size_t(released.capacity()) * sizeof(typename Container::value_type)
        < BackgroundReleaseBytes)
        return;
    QThreadPool::globalInstance()->start(
        [held = std::move(released)]() mutable { Container().swap(held); });
}

} // namespace quorvane
