#include "platform/UsableCores.h"

#include <sched.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <optional>
#include <string>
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

std::optional<std::size_t> cpuQuota(const std::filesystem::path& cgroups)
{
    // Version 2: "<quota> <period>" in microseconds, or "max <period>".
    if (std::ifstream in(cgroups / "cpu.max"); in) {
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
    std::ifstream quota(cgroups / "cpu" / "cpu.cfs_quota_us"), period(cgroups / "cpu" / "cpu.cfs_period_us");
    double q = 0, p = 0;
    if (quota >> q && period >> p) return quotaCores(q, p);
    return std::nullopt;
}

}  // namespace

std::size_t usableCores(const std::filesystem::path& cgroups)
{
    std::size_t cores = std::max(1u, std::thread::hardware_concurrency());
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof(set), &set) == 0) cores = std::size_t(std::max(1, CPU_COUNT(&set)));
    if (const auto quota = cpuQuota(cgroups)) cores = std::min(cores, *quota);
    return cores;
}

}  // namespace vt
