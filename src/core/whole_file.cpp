// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/whole_file.h"

#include <cerrno>
#include <system_error>

#include <fcntl.h>
#include <unistd.h>

namespace quorvane {

std::string systemReason(int systemError)
{
    return std::error_code(systemError, std::generic_category()).message();
}

std::optional<std::string> readWholeFile(const std::string &path, std::string &bytes,
                                         std::size_t limit)
{
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0)
        return systemReason(errno);
    int error = 0;
    char chunk[64 * 1024];
    while (error == 0 && bytes.size() <= limit) {
        const ssize_t length = ::read(descriptor, chunk, sizeof chunk);
        if (length > 0)
            bytes.append(chunk, std::size_t(length));
        else if (length == 0)
            break;
        else if (errno != EINTR)
            error = errno;
    }
    ::close(descriptor);
    if (error != 0)
        return systemReason(error);
    return std::nullopt;
}

} // namespace quorvane
