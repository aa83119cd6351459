// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/whole_file.h"

#include <algorithm>
#include <cerrno>
#include <new>
#include <optional>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quorvane {

namespace {

// Reads one regular file into memory, up to a caller's limit, and reports failures as values.
// readRegularFile() wraps read(), which checks the path with refusal(), opens it, checks what it
// opened in the same way and then collects chunks. systemReason() words the errno values on the
// way. isUtf16OrBinary() stands apart and tests bytes the caller already holds.
constexpr std::size_t ChunkSize = 64 * 1024;

// Nothing for a regular file, else why it is not read.
std::optional<FileReadFailure> refusal(const struct stat &status)
{
    if (S_ISREG(status.st_mode))
        return std::nullopt;
    if (S_ISDIR(status.st_mode))
        return FileReadFailure {"it is a folder"};
    return FileReadFailure {"it is not a regular file"};
}

// Owns an open descriptor, so each return and exception in read() closes it. A negative value,
// from a failed open, is held but not closed. Copying is deleted because two owners would close
// the same number twice.
class Descriptor
{
public:
    explicit Descriptor(int descriptor)
        : m_descriptor(descriptor)
    { }
    ~Descriptor()
    {
        if (m_descriptor >= 0)
            ::close(m_descriptor);
    }
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;

    int get() const { return m_descriptor; }

private:
    int m_descriptor;
};

std::variant<FileStart, FileReadFailure> read(const std::string &path, std::size_t limit,
                                              LongerFiles longer)
{
    struct stat status
    {
    };
    if (::stat(path.c_str(), &status) != 0)
        return FileReadFailure {systemReason(errno)};
    if (auto refused = refusal(status))
        return std::move(*refused);
    // O_NONBLOCK: a pipe that took the file's place since the check opens at once instead of
    // waiting for a writer, and is refused below.
    const Descriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    if (file.get() < 0)
        return FileReadFailure {systemReason(errno)};
    // Asks about the opened file, not the path, so the size used from here on belongs to the file
    // being read.
    if (::fstat(file.get(), &status) != 0)
        return FileReadFailure {systemReason(errno)};
    if (auto refused = refusal(status))
        return std::move(*refused);
    const bool refusesLonger = longer == LongerFiles::Refused;
    if (refusesLonger && status.st_size > 0 && std::size_t(status.st_size) > limit)
        return FileReadFailure {"it is larger than the limit", true};

    FileStart start;
    // One byte past the limit tells a file that is longer than its size said (a file of /proc
    // says 0) from one that ends there.
    const std::size_t wanted = limit == std::size_t(-1) ? limit : limit + 1;
    // The size only saves regrowth; the loop below decides how much is read.
    if (status.st_size > 0)
        start.bytes.reserve(std::min<std::size_t>(std::size_t(status.st_size), wanted));
    char chunk[ChunkSize];
    // With a limit of 10, `wanted` is 11: a file of 25 bytes stops at 11, one of 10 bytes ends on
    // a read of 0. Short reads just continue, and one interrupted by a signal is tried again.
    while (start.bytes.size() < wanted) {
        const ssize_t length
            = ::read(file.get(), chunk, std::min(sizeof chunk, wanted - start.bytes.size()));
        if (length > 0)
            start.bytes.append(chunk, std::size_t(length));
        else if (length == 0)
            break;
        else if (errno != EINTR)
            return FileReadFailure {systemReason(errno)};
    }
    if (start.bytes.size() > limit) {
        if (refusesLonger)
            return FileReadFailure {"it is larger than the limit", true};
        // Drops the extra byte that only served to show there was more.
        start.bytes.resize(limit);
        start.complete = false;
    }
    return start;
}

} // namespace

std::string systemReason(int systemError)
{
    return std::error_code(systemError, std::generic_category()).message();
}

// UTF-16 without a byte order mark is still caught when it holds ASCII characters: "A" is stored
// as 41 00, which has a NUL.
bool isUtf16OrBinary(std::string_view bytes)
{
    return bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF")
        || bytes.find('\0') != std::string_view::npos;
}

std::variant<FileStart, FileReadFailure> readRegularFile(const std::string &path, std::size_t limit,
                                                         LongerFiles longer)
{
    try {
        return read(path, limit, longer);
    } catch (const std::bad_alloc &) {
        return FileReadFailure {"there is not enough memory to read it"};
    }
}

} // namespace quorvane
