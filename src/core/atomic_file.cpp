// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/atomic_file.h"

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <random>
#include <system_error>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quorvane {

namespace {

// As many links as the system itself follows before it gives up with ELOOP.
constexpr int MaximumLinkDepth = 40;
// Tries at a fresh temporary name before giving up; each clash is a 62^8 chance.
constexpr int MaximumNameAttempts = 100;
// Writes are gathered up to this size, so a caller may hand over one short row at a time.
constexpr std::size_t BufferSize = 64 * 1024;
// Keeps the temporary's name within the system's limit of 255 bytes, whatever the target's.
constexpr std::size_t MaximumKeptNameLength = 200;

std::string systemReason(int systemError)
{
    return std::error_code(systemError, std::generic_category()).message();
}

std::string folderOf(const std::string &path)
{
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    if (slash == 0)
        return "/";
    return path.substr(0, slash);
}

std::string baseNameOf(const std::string &path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Where the link at `path` leads, or nothing with errno set.
std::optional<std::string> linkTarget(const std::string &path)
{
    // The size lstat reports may be 0 (as in /proc) or out of date: grow until it all fits.
    for (std::size_t size = 256;; size *= 2) {
        std::string target(size, '\0');
        const ssize_t length = ::readlink(path.c_str(), target.data(), size);
        if (length < 0)
            return std::nullopt;
        if (std::size_t(length) < size) {
            target.resize(std::size_t(length));
            return target;
        }
    }
}

// Follows symbolic links at `path` to the name the content should take; a link leading nowhere
// yet leads to the file to create. Returns the system's error number, or 0.
int followLinks(std::string &path)
{
    for (int depth = 0; depth < MaximumLinkDepth; ++depth) {
        struct stat status = {};
        if (::lstat(path.c_str(), &status) != 0)
            return errno == ENOENT ? 0 : errno;
        if (!S_ISLNK(status.st_mode))
            return 0;
        const std::optional<std::string> leadsTo = linkTarget(path);
        if (!leadsTo)
            return errno;
        path = leadsTo->starts_with('/') ? *leadsTo : folderOf(path) + '/' + *leadsTo;
    }
    return ELOOP;
}

std::uint64_t unpredictableSeed()
{
    try {
        std::random_device device;
        return (std::uint64_t(device()) << 32) ^ device();
    } catch (...) {
        // O_EXCL keeps the name unique anyway; the seed only makes it hard to guess.
        return std::uint64_t(std::chrono::steady_clock::now().time_since_epoch().count())
            ^ (std::uint64_t(::getpid()) << 40);
    }
}

std::string randomTag()
{
    static constexpr std::string_view Characters
        = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    thread_local std::mt19937_64 engine(unpredictableSeed());
    std::uniform_int_distribution<std::size_t> pick(0, Characters.size() - 1);
    std::string tag(8, ' ');
    for (char &character : tag)
        character = Characters[pick(engine)];
    return tag;
}

// Tries fresh names starting with `prefix` until `create` makes one; false from `create` with
// errno EEXIST is a clash. The name made, or nothing with the system's error number in errno.
template<typename Create>
std::optional<std::string> createAtFreshName(const std::string &prefix, Create create)
{
    for (int attempt = 0; attempt < MaximumNameAttempts; ++attempt) {
        std::string candidate = prefix + randomTag();
        if (create(candidate))
            return candidate;
        if (errno != EEXIST)
            return std::nullopt;
    }
    errno = EEXIST;
    return std::nullopt;
}

// The name under /proc by which an unnamed file gets a name in its folder: linkat() with
// AT_EMPTY_PATH would take a privilege that ordinary users lack.
std::string procPath(int descriptor)
{
    return "/proc/self/fd/" + std::to_string(descriptor);
}

// Whether the file at `descriptor` can be reached through procPath(), so that it can be named
// at the end (not in a chroot or container without /proc, for one).
bool reachableThroughProc(int descriptor)
{
    struct stat open = {};
    struct stat reached = {};
    return ::fstat(descriptor, &open) == 0 && ::stat(procPath(descriptor).c_str(), &reached) == 0
        && open.st_dev == reached.st_dev && open.st_ino == reached.st_ino;
}

int syncRetrying(int descriptor)
{
    int result = 0;
    do {
        result = ::fsync(descriptor);
    } while (result != 0 && errno == EINTR);
    return result;
}

// Makes the rename itself last through a power cut. Some file systems cannot sync a folder;
// the file is saved by then, so that is no failure.
void syncFolder(const std::string &folder)
{
    const int descriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0)
        return;
    syncRetrying(descriptor);
    ::close(descriptor);
}

// Gives the temporary at `descriptor` the owner and group of the file it replaces, as far as
// the system allows: root keeps both, anyone else keeps a group they belong to. Returns the
// permission bits to give it: where the group could not be kept, the new group gets no more
// than others had, because the old group's bits were meant for that group alone.
mode_t keepOwnerAndGroup(int descriptor, const struct stat &replaced, mode_t mode)
{
    struct stat temporary = {};
    if (::fstat(descriptor, &temporary) != 0)
        return mode;
    if (temporary.st_uid == replaced.st_uid && temporary.st_gid == replaced.st_gid)
        return mode;
    if (::fchown(descriptor, replaced.st_uid, replaced.st_gid) == 0)
        return mode;
    if (temporary.st_gid == replaced.st_gid
        || ::fchown(descriptor, static_cast<uid_t>(-1), replaced.st_gid) == 0)
        return mode;
    const mode_t othersAsGroup = (mode & S_IRWXO) << 3;
    return (mode & ~S_IRWXG) | (mode & S_IRWXG & othersAsGroup);
}

} // namespace

AtomicFile::AtomicFile(std::string fileName)
    : m_fileName(std::move(fileName))
    , m_targetPath(m_fileName)
{
    open();
}

AtomicFile::~AtomicFile()
{
    closeAndRemoveTemporary();
}

void AtomicFile::open()
{
    if (const int error = followLinks(m_targetPath))
        return fail(error);
    const std::string baseName = baseNameOf(m_targetPath);
    if (baseName.empty())
        return fail(m_targetPath.empty() ? ENOENT : EISDIR);

    bool replacing = false;
    mode_t keptMode = 0;
    struct stat target = {};
    if (::stat(m_targetPath.c_str(), &target) == 0) {
        if (S_ISDIR(target.st_mode))
            return fail(EISDIR);
        // A device or a pipe has no content to replace, and renaming over it would remove it.
        if (!S_ISREG(target.st_mode))
            return fail(std::string("it is not a regular file"));
        // A file its owner made read-only stays as it is, as a direct write would leave it.
        if (::faccessat(AT_FDCWD, m_targetPath.c_str(), W_OK, AT_EACCESS) != 0)
            return fail(errno);
        replacing = true;
        keptMode = target.st_mode & (S_IRWXU | S_IRWXG | S_IRWXO);
    } else if (errno != ENOENT) {
        return fail(errno);
    }

    // A new file is created as any program's would be, under the umask; a replacement starts
    // private and takes the old file's bits below.
    const mode_t creationMode = replacing ? S_IRUSR | S_IWUSR : 0666;
    m_folder = folderOf(m_targetPath);
    m_temporaryPrefix = m_folder + "/." + baseName.substr(0, MaximumKeptNameLength) + ".quorvane-";
    if (!openUnnamed(creationMode) && !openNamed(creationMode))
        return;

    // Owner and group first: a change of owner may clear permission bits. File systems without
    // Unix permissions refuse both; their files take the mount's owner and bits anyway.
    if (replacing)
        keptMode = keepOwnerAndGroup(m_descriptor, target, keptMode);
    if (replacing && ::fchmod(m_descriptor, keptMode) != 0 && errno != EPERM && errno != ENOTSUP
        && errno != EOPNOTSUPP)
        return fail(errno);
    m_buffer.reserve(BufferSize);
}

// Killed before its commit (SIGKILL, a power cut), a save in a file without a name leaves
// nothing behind. Any failure here leaves the named temporary to try, which gives the reason
// when the folder takes no file at all.
bool AtomicFile::openUnnamed(mode_t mode)
{
#ifdef O_TMPFILE
    const int descriptor = ::open(m_folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
    if (descriptor < 0)
        return false;
    if (!reachableThroughProc(descriptor)) {
        ::close(descriptor);
        return false;
    }
    m_descriptor = descriptor;
    m_unnamed = true;
    return true;
#else
    (void)mode;
    return false;
#endif
}

bool AtomicFile::openNamed(mode_t mode)
{
    int descriptor = -1;
    const auto create = [&](const std::string &candidate) {
        // O_EXCL fails on any existing name, a symbolic link included, so nothing is followed.
        descriptor
            = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        return descriptor >= 0;
    };
    std::optional<std::string> name = createAtFreshName(m_temporaryPrefix, create);
    if (!name) {
        fail(errno);
        return false;
    }
    m_descriptor = descriptor;
    m_temporaryPath = std::move(*name);
    return true;
}

// rename() is what replaces the target in one step, and linkat() cannot replace a name: the
// complete file gets a temporary name for the instant before the rename.
bool AtomicFile::nameUnnamed()
{
    const std::string unnamed = procPath(m_descriptor);
    const auto link = [&](const std::string &candidate) {
        // linkat() never follows a link at the new name: an existing name is a clash.
        return ::linkat(AT_FDCWD, unnamed.c_str(), AT_FDCWD, candidate.c_str(), AT_SYMLINK_FOLLOW)
            == 0;
    };
    std::optional<std::string> name = createAtFreshName(m_temporaryPrefix, link);
    if (!name) {
        fail(errno);
        return false;
    }
    m_temporaryPath = std::move(*name);
    m_unnamed = false;
    return true;
}

bool AtomicFile::write(std::string_view bytes)
{
    if (m_failure || m_descriptor < 0)
        return false;
    if (m_buffer.size() + bytes.size() > BufferSize && !flushBuffer())
        return false;
    if (bytes.size() >= BufferSize)
        return writeAll(bytes);
    m_buffer.append(bytes);
    return true;
}

bool AtomicFile::commit()
{
    if (m_committed)
        return true;
    if (m_failure || m_descriptor < 0 || !flushBuffer())
        return false;
    if (syncRetrying(m_descriptor) != 0) {
        fail(errno);
        return false;
    }
    if (m_unnamed && !nameUnnamed())
        return false;
    const int descriptor = std::exchange(m_descriptor, -1);
    // After EINTR the descriptor is gone all the same, and the data was synced above.
    if (::close(descriptor) != 0 && errno != EINTR) {
        fail(errno);
        return false;
    }
    if (::rename(m_temporaryPath.c_str(), m_targetPath.c_str()) != 0) {
        fail(errno);
        return false;
    }
    m_temporaryPath.clear();
    m_committed = true;
    syncFolder(m_folder);
    return true;
}

void AtomicFile::discard(const std::string &reason)
{
    if (!m_committed)
        fail(reason);
}

bool AtomicFile::flushBuffer()
{
    const bool written = writeAll(m_buffer);
    m_buffer.clear();
    return written;
}

bool AtomicFile::writeAll(std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t written = ::write(m_descriptor, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            // A write of nothing at all would repeat for ever; the system calls that an I/O error.
            fail(written < 0 ? errno : EIO);
            return false;
        }
        bytes.remove_prefix(std::size_t(written));
    }
    return true;
}

std::string cannotSaveMessage(const std::string &fileName, const std::string &reason)
{
    return "Cannot save \"" + fileName + "\": " + reason + ".";
}

void AtomicFile::fail(int systemError)
{
    fail(systemReason(systemError));
}

void AtomicFile::fail(const std::string &reason)
{
    if (!m_failure)
        m_failure = SaveFailure {reason, cannotSaveMessage(m_fileName, reason)};
    closeAndRemoveTemporary();
}

void AtomicFile::closeAndRemoveTemporary()
{
    if (m_descriptor >= 0)
        ::close(std::exchange(m_descriptor, -1));
    if (!m_temporaryPath.empty())
        ::unlink(m_temporaryPath.c_str());
    m_temporaryPath.clear();
    m_buffer.clear();
}

std::optional<SaveFailure> writeFileAtomically(const std::string &fileName, std::string_view bytes)
{
    AtomicFile file(fileName);
    if (file.write(bytes) && file.commit())
        return std::nullopt;
    return file.failure();
}

} // namespace quorvane
