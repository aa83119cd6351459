// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/usable_cpus.h"

#include "core/whole_file.h"

#include <sched.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <limits>
#include <thread>
#include <vector>

namespace quorvane {

namespace {

// Finds how many CPUs this process may use, as the smaller of its affinity mask and its control
// group's CPU quota. cgroupCpuLimit reads the process's group paths and mount table,
// cgroupCpuFolders joins them into folders, and fewestUpTo walks from each folder up to its mount
// point, keeping the lowest quota. An empty optional means "no limit known" throughout, and
// fewer() ignores it. A file that cannot be read or parsed therefore drops out of the result
// instead of failing it.
std::string_view trimmed(std::string_view text)
{
    const auto isBlank = [](char c) {
        return c == ' ' || c == '\t' || c == '\n' || c == '\r';
    };
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

// Digits must fill the whole trimmed text, so "100us", an empty text and a number too large for
// Integer all give nothing, as does "max". An unsigned Integer also refuses a minus sign.
template<typename Integer> std::optional<Integer> wholeNumber(std::string_view text)
{
    text = trimmed(text);
    Integer value {};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

std::optional<unsigned> quotaLimit(std::uint64_t quota, std::uint64_t period)
{
    if (period == 0)
        return std::nullopt;
    // Rounded up: a quota of 150000 in a period of 100000 gives 1 + 1 = 2 CPUs. The remainder is
    // tested separately because adding period - 1 to the quota could overflow.
    const std::uint64_t cpus = quota / period + (quota % period != 0 ? 1 : 0);
    // The lower bound keeps a quota of 0 from giving zero CPUs, and the upper one keeps the
    // conversion from cutting off high bits.
    return unsigned(std::clamp<std::uint64_t>(cpus, 1, std::numeric_limits<unsigned>::max()));
}

// Empty parts are kept, so "a,,b" gives three and an empty text gives one. The parts are views
// into `text`, whose characters must outlive them.
std::vector<std::string_view> split(std::string_view text, char separator)
{
    std::vector<std::string_view> parts;
    for (;;) {
        const std::size_t at = text.find(separator);
        parts.push_back(text.substr(0, at));
        if (at == std::string_view::npos)
            return parts;
        text.remove_prefix(at + 1);
    }
}

// Whole tokens are compared, so "cpuset" does not count as "cpu", while "cpu,cpuacct" does contain
// it.
bool hasToken(std::string_view list, std::string_view token)
{
    const std::vector<std::string_view> tokens = split(list, ',');
    return std::find(tokens.begin(), tokens.end(), token) != tokens.end();
}

// Mount info writes a blank, tab, newline or backslash in a path as three octal digits.
std::string unescaped(std::string_view text)
{
    std::string path;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto isOctal = [&](std::size_t at) {
            return at < text.size() && text[at] >= '0' && text[at] <= '7';
        };
        // "\040" becomes 0 * 64 + 4 * 8 + 0 = 32, a blank. A backslash without three octal digits
        // after it is copied unchanged.
        if (text[i] == '\\' && isOctal(i + 1) && isOctal(i + 2) && isOctal(i + 3)) {
            path += char((text[i + 1] - '0') * 64 + (text[i + 2] - '0') * 8 + (text[i + 3] - '0'));
            i += 3;
        } else {
            path += text[i];
        }
    }
    return path;
}

std::string withoutTrailingSlash(std::string path)
{
    // The size test keeps the root folder "/" from becoming an empty path.
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

// The group's folder below a mount of its hierarchy whose root is `root`; the mount itself
// where the group lies outside that root (as a container sees its own group).
CgroupFolder folderOf(std::string_view groupPath, const std::string &root,
                      const std::string &mountPoint)
{
    const std::string base = withoutTrailingSlash(mountPoint);
    std::string below;
    if (root == "/")
        below = std::string(groupPath);
    else if (groupPath.substr(0, root.size()) == root
             && (groupPath.size() == root.size() || groupPath[root.size()] == '/'))
        below = std::string(groupPath.substr(root.size()));
    return {withoutTrailingSlash(base + (below.empty() || below == "/" ? "" : below)), base};
}

std::optional<std::string> smallFile(const std::string &path)
{
    // Far more than any of these files holds; a mount table of thousands of lines included.
    constexpr std::size_t Limit = std::size_t(4) << 20;
    auto read = readRegularFile(path, Limit, LongerFiles::Refused);
    if (auto *start = std::get_if<FileStart>(&read))
        return std::move(start->bytes);
    return std::nullopt;
}

std::optional<unsigned> fewer(std::optional<unsigned> a, std::optional<unsigned> b)
{
    if (a && b)
        return std::min(*a, *b);
    // Here at least one side is empty, so this returns the other one, or nothing when both are.
    return a ? a : b;
}

// The fewest CPUs that `limitIn` finds in the group's folder and in those above it, up to
// the mount point.
template<typename LimitIn>
std::optional<unsigned> fewestUpTo(const CgroupFolder &group, const LimitIn &limitIn)
{
    std::optional<unsigned> fewest;
    std::string folder = group.folder;
    for (;;) {
        fewest = fewer(fewest, limitIn(folder));
        // The mount point itself is still asked before the walk ends. A group at /m/a/b is looked
        // up there, then in /m/a, then in /m, since a quota on a parent also binds its children.
        if (folder.size() <= group.mountPoint.size())
            return fewest;
        folder.erase(folder.rfind('/'));
        if (folder.size() < group.mountPoint.size())
            return fewest;
    }
}

} // namespace

std::optional<unsigned> cpuMaxLimit(std::string_view cpuMax)
{
    // "200000 100000" gives 2 CPUs. In "max 100000" the first field is no number, so the result is
    // no limit. The trim removes the line end of the file.
    const std::vector<std::string_view> fields = split(trimmed(cpuMax), ' ');
    if (fields.size() != 2)
        return std::nullopt;
    const std::optional<std::uint64_t> quota = wholeNumber<std::uint64_t>(fields[0]);
    const std::optional<std::uint64_t> period = wholeNumber<std::uint64_t>(fields[1]);
    if (!quota || !period)
        return std::nullopt;
    return quotaLimit(*quota, *period);
}

std::optional<unsigned> cfsQuotaLimit(std::string_view quota, std::string_view period)
{
    // The quota is read as signed because a negative one, usually -1, stands for no quota; it must
    // be ruled out before the conversion to unsigned below.
    const std::optional<std::int64_t> quotaMicroseconds = wholeNumber<std::int64_t>(quota);
    const std::optional<std::uint64_t> periodMicroseconds = wholeNumber<std::uint64_t>(period);
    if (!quotaMicroseconds || *quotaMicroseconds < 0 || !periodMicroseconds)
        return std::nullopt;
    return quotaLimit(std::uint64_t(*quotaMicroseconds), *periodMicroseconds);
}

CgroupCpuFolders cgroupCpuFolders(std::string_view procSelfCgroup, std::string_view mountInfo)
{
    // hierarchy:controllers:path; the unified hierarchy is 0 with no controllers.
    std::optional<std::string_view> unifiedPath;
    std::optional<std::string_view> cpuPath;
    for (std::string_view line : split(procSelfCgroup, '\n')) {
        // Only the first two colons separate fields, so a path that contains colons stays whole.
        const std::size_t first = line.find(':');
        const std::size_t second
            = first == std::string_view::npos ? first : line.find(':', first + 1);
        if (second == std::string_view::npos)
            continue;
        const std::string_view hierarchy = line.substr(0, first);
        const std::string_view controllers = line.substr(first + 1, second - first - 1);
        const std::string_view path = line.substr(second + 1);
        if (hierarchy == "0" && controllers.empty())
            unifiedPath = path;
        else if (hasToken(controllers, "cpu"))
            cpuPath = path;
    }

    // id parent major:minor root mount-point options [optional fields] - type source options
    CgroupCpuFolders folders;
    for (std::string_view line : split(mountInfo, '\n')) {
        const std::vector<std::string_view> fields = split(line, ' ');
        // The number of optional fields varies from line to line, so the fields after them can
        // only be found from the lone dash.
        const auto dash = std::find(fields.begin(), fields.end(), std::string_view("-"));
        // Five fields are needed for root and mount point, and three after the dash for dash[1] to
        // dash[3]; shorter lines, such as the empty one after the last line end, are skipped.
        if (fields.size() < 5 || dash == fields.end() || fields.end() - dash < 4)
            continue;
        const std::string_view type = dash[1];
        const std::string_view superOptions = dash[3];
        const std::string root = unescaped(fields[3]);
        const std::string mountPoint = unescaped(fields[4]);
        // The first suitable mount of each kind wins. A version 1 mount must also name the cpu
        // controller in its super options, since each such hierarchy carries its own controllers.
        if (type == "cgroup2" && unifiedPath && !folders.unified)
            folders.unified = folderOf(*unifiedPath, root, mountPoint);
        else if (type == "cgroup" && cpuPath && !folders.cpuController
                 && hasToken(superOptions, "cpu"))
            folders.cpuController = folderOf(*cpuPath, root, mountPoint);
    }
    return folders;
}

std::optional<unsigned> cgroupCpuLimit()
{
    const std::optional<std::string> groups = smallFile("/proc/self/cgroup");
    const std::optional<std::string> mounts = smallFile("/proc/self/mountinfo");
    if (!groups || !mounts)
        return std::nullopt;
    // The folders own their strings, while the parsing works on views into `groups` and `mounts`,
    // which live until the function returns.
    const CgroupCpuFolders folders = cgroupCpuFolders(*groups, *mounts);
    std::optional<unsigned> limit;
    if (folders.unified) {
        limit = fewer(limit, fewestUpTo(*folders.unified, [](const std::string &folder) {
                          const std::optional<std::string> cpuMax = smallFile(folder + "/cpu.max");
                          return cpuMax ? cpuMaxLimit(*cpuMax) : std::nullopt;
                      }));
    }
    // Both kinds are asked, because a system can have both hierarchies mounted at once; the lower
    // limit is kept.
    if (folders.cpuController) {
        limit = fewer(limit, fewestUpTo(*folders.cpuController, [](const std::string &folder) {
                          const std::optional<std::string> quota
                              = smallFile(folder + "/cpu.cfs_quota_us");
                          const std::optional<std::string> period
                              = smallFile(folder + "/cpu.cfs_period_us");
                          return quota && period ? cfsQuotaLimit(*quota, *period) : std::nullopt;
                      }));
    }
    return limit;
}

namespace {

// The CPUs in the affinity mask of the calling thread, which a thread it starts inherits;
// nothing where the system does not say.
std::optional<unsigned> affinityCpuCount()
{
    // A mask for more CPUs each time the system finds it too small.
    for (int cpus = 1024; cpus <= (1 << 22); cpus *= 2) {
        cpu_set_t *mask = CPU_ALLOC(cpus);
        if (!mask)
            return std::nullopt;
        const std::size_t size = CPU_ALLOC_SIZE(cpus);
        CPU_ZERO_S(size, mask);
        const int result = sched_getaffinity(0, size, mask);
        // errno is saved at once, because a later library call may change it before it is
        // examined.
        const int error = errno;
        const int count = result == 0 ? CPU_COUNT_S(size, mask) : 0;
        CPU_FREE(mask);
        if (result == 0)
            return count > 0 ? std::optional<unsigned>(unsigned(count)) : std::nullopt;
        // EINVAL is the answer to a mask too small for the kernel, so only that error is worth
        // another round with twice the size.
        if (error != EINVAL)
            return std::nullopt;
    }
    return std::nullopt;
}

} // namespace

unsigned usableCpuCount()
{
    std::optional<unsigned> cpus = affinityCpuCount();
    // hardware_concurrency() returns 0 when the number is unknown; that must not enter the minimum
    // below as a limit.
    if (!cpus && std::thread::hardware_concurrency() > 0)
        cpus = std::thread::hardware_concurrency();
    // With 16 CPUs in the mask and a quota worth 2, the result is 2. With neither known it is 1,
    // so callers can divide by it or subtract one.
    cpus = fewer(cpus, cgroupCpuLimit());
    return std::max(1u, cpus.value_or(1));
}

} // namespace quorvane
