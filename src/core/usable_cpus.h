// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// How many CPUs the process may use: the CPUs its affinity mask allows, capped by a CPU
// quota of its control group, as nproc counts them. A machine of many cores may give a run
// only a few (taskset, a container's quota), and a thread per core beyond those only waits.

#include <optional>
#include <string>
#include <string_view>

namespace quorvane {

// The CPUs a cgroup v2 cpu.max text allows ("150000 100000": the quota over the period,
// rounded up, at least 1); nothing for "max" (no quota) or a text that is no quota.
std::optional<unsigned> cpuMaxLimit(std::string_view cpuMax);
// The same from cgroup v1's cpu.cfs_quota_us and cpu.cfs_period_us texts; a negative quota
// sets none.
std::optional<unsigned> cfsQuotaLimit(std::string_view quota, std::string_view period);

// The folders of the process's own control group that hold its CPU quota, found from the
// texts of /proc/self/cgroup and /proc/self/mountinfo; empty where the hierarchy is not
// mounted. `mountPoint` is where the walk up the group's ancestors ends.
struct CgroupFolder
{
    std::string folder;
    std::string mountPoint;
};
struct CgroupCpuFolders
{
    std::optional<CgroupFolder> unified; // cgroup v2: cpu.max
    std::optional<CgroupFolder> cpuController; // cgroup v1: cpu.cfs_quota_us, cpu.cfs_period_us
};
CgroupCpuFolders cgroupCpuFolders(std::string_view procSelfCgroup, std::string_view mountInfo);

// The fewest CPUs a quota of the process's group or of one of its ancestors allows; nothing
// where none is set or none can be read.
std::optional<unsigned> cgroupCpuLimit();

// The CPUs the process may use now: its affinity mask's, capped by cgroupCpuLimit(); at
// least 1.
unsigned usableCpuCount();

} // namespace quorvane
