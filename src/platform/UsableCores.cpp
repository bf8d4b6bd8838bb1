#include "platform/UsableCores.h"

#include <sched.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

namespace vt {

namespace {

// The cores' worth of processor time a quota allows in each period, rounded
// up (part of a core is still worth a thread); none without a quota.
std::optional<std::size_t> quotaCores(double quota, double period)
{
    if (!(quota > 0) || !(period > 0)) return std::nullopt;
    return static_cast<std::size_t>(std::max(1.0, std::ceil(quota / period)));
}

// Version 2: "<quota> <period>" in microseconds, or "max <period>".
std::optional<std::size_t> unifiedQuota(const std::filesystem::path& group)
{
    std::ifstream in(group / "cpu.max");
    std::string quota;
    double period = 0;
    if (!(in >> quota >> period) || quota == "max") return std::nullopt;
    try {
        return quotaCores(std::stod(quota), period);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// Version 1: the cpu controller's quota and period, the quota -1 without one.
std::optional<std::size_t> cpuControllerQuota(const std::filesystem::path& group)
{
    std::ifstream quota(group / "cpu.cfs_quota_us"), period(group / "cpu.cfs_period_us");
    double q = 0, p = 0;
    if (quota >> q && period >> p) return quotaCores(q, p);
    return std::nullopt;
}

struct OwnGroups {
    std::optional<std::filesystem::path> unified;     // version 2
    std::optional<std::filesystem::path> controller;  // version 1's cpu controller
};

// A group's place below its hierarchy's root, usable under the mount: none
// for a group outside this process's view (its path climbs with ".."), whose
// folder is not under the mount.
std::optional<std::filesystem::path> relativeGroup(std::string_view text)
{
    const std::filesystem::path path = std::filesystem::path(text).relative_path();
    for (const auto& part : path)
        if (part == "..") return std::nullopt;
    return path;
}

// Lines "<id>:<controllers>:<path>": id 0 with no controllers is version 2,
// a line whose comma-separated controllers include "cpu" is version 1's.
OwnGroups readOwnGroups(const std::filesystem::path& file)
{
    OwnGroups groups;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        const std::size_t first = line.find(':');
        const std::size_t second = first == std::string::npos ? first : line.find(':', first + 1);
        if (second == std::string::npos) continue;
        const std::string_view id(line.data(), first);
        const std::string_view controllers(line.data() + first + 1, second - first - 1);
        const std::string_view path(line.data() + second + 1, line.size() - second - 1);
        if (id == "0" && controllers.empty()) {
            groups.unified = relativeGroup(path);
            continue;
        }
        for (std::size_t at = 0; at <= controllers.size();) {
            const std::size_t end = std::min(controllers.find(',', at), controllers.size());
            if (controllers.substr(at, end - at) == "cpu") groups.controller = relativeGroup(path);
            at = end + 1;
        }
    }
    return groups;
}

// The tightest quota of `group` (below `mount`) and of every group above it,
// the mount's own included.
template <class Quota>
std::optional<std::size_t> tightestQuota(const std::filesystem::path& mount, const std::optional<std::filesystem::path>& group, Quota quota)
{
    std::optional<std::size_t> tightest;
    const auto take = [&](const std::filesystem::path& folder) {
        if (const auto cores = quota(folder)) tightest = tightest ? std::min(*tightest, *cores) : *cores;
    };
    std::filesystem::path below = group.value_or(std::filesystem::path());
    for (; !below.empty(); below = below.parent_path()) take(mount / below);
    take(mount);
    return tightest;
}

using Groups = std::pair<std::filesystem::path, std::filesystem::path>;

// Where usableCores() looks, and the cores it takes the process to run on;
// none: the machine's own.
std::mutex groupsLock;
std::optional<Groups> madeGroups;
std::optional<std::size_t> madeAllowed;

// The cores the process may run on: its affinity, else the machine's.
std::size_t allowedCores()
{
    {
        const std::lock_guard lock(groupsLock);
        if (madeAllowed) return *madeAllowed;
    }
    std::size_t cores = std::max(1u, std::thread::hardware_concurrency());
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof(set), &set) == 0) cores = std::size_t(std::max(1, CPU_COUNT(&set)));
    return cores;
}

}  // namespace

std::size_t usableCores()
{
    std::optional<Groups> made;
    {
        const std::lock_guard lock(groupsLock);
        made = madeGroups;
    }
    return made ? usableCores(made->first, made->second) : usableCores("/sys/fs/cgroup", "/proc/self/cgroup");
}

ControlGroupsAt::ControlGroupsAt(std::filesystem::path cgroups, std::filesystem::path ownGroups)
{
    const std::lock_guard lock(groupsLock);
    previous_ = std::exchange(madeGroups, Groups(std::move(cgroups), std::move(ownGroups)));
}

ControlGroupsAt::~ControlGroupsAt()
{
    const std::lock_guard lock(groupsLock);
    madeGroups = previous_;
}

AllowedCoresAs::AllowedCoresAs(std::size_t cores)
{
    const std::lock_guard lock(groupsLock);
    previous_ = std::exchange(madeAllowed, std::max<std::size_t>(1, cores));
}

AllowedCoresAs::~AllowedCoresAs()
{
    const std::lock_guard lock(groupsLock);
    madeAllowed = previous_;
}

std::size_t usableCores(const std::filesystem::path& cgroups, const std::filesystem::path& ownGroups)
{
    std::size_t cores = allowedCores();
    const OwnGroups own = readOwnGroups(ownGroups);
    for (const auto quota : {tightestQuota(cgroups, own.unified, unifiedQuota), tightestQuota(cgroups / "cpu", own.controller, cpuControllerQuota)})
        if (quota) cores = std::min(cores, *quota);
    return cores;
}

}  // namespace vt
