// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Files that are no regular files of text, made where a test needs them: a named pipe, and a
// sparse file of any size that takes no room on the disk.

#include <QString>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quorvane::test {

// A named pipe at `path`, and a watch over it for the test's time: whoever opens it to read is
// let go at once with an empty read, as a writer that opens and closes it would. A reader that
// must never open it then fails its test instead of waiting forever.
class ReleasedPipe
{
public:
    explicit ReleasedPipe(const QString &path)
        : m_path(path.toStdString())
        , m_made(::mkfifo(m_path.c_str(), 0600) == 0)
        , m_watch([this] { releaseReaders(); })
    { }
    ~ReleasedPipe()
    {
        m_stopped = true;
        m_watch.join();
    }
    ReleasedPipe(const ReleasedPipe &) = delete;
    ReleasedPipe &operator=(const ReleasedPipe &) = delete;

    bool made() const { return m_made; }
    // How often a reader had it open: none, when nothing opened it.
    int releasedReaders() const { return m_released; }

private:
    void releaseReaders()
    {
        while (!m_stopped) {
            // Without a reader the open fails at once (ENXIO); with one it lets it go.
            const int writer = ::open(m_path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (writer >= 0) {
                ::close(writer);
                ++m_released;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }

    std::string m_path;
    bool m_made;
    std::atomic<bool> m_stopped {false};
    std::atomic<int> m_released {0};
    std::thread m_watch;
};

// A file of `size` bytes, all NUL and none of them on the disk; false if it could not be made.
inline bool makeSparseFile(const QString &path, long long size)
{
    const int file = ::open(path.toLocal8Bit().constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (file < 0)
        return false;
    const bool sized = ::ftruncate(file, off_t(size)) == 0;
    return ::close(file) == 0 && sized;
}

} // namespace quorvane::test
