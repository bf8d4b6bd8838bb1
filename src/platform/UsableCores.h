#pragma once
// How many cores this process can keep busy: those it may run on (its
// affinity, as taskset or a container's cpuset sets it), fewer when a control
// group it belongs to caps its processor time (a container's CPU quota, or a
// desktop slice's). Sizing a pool of compute threads by the machine's cores
// instead puts several threads on each usable core, where they wait for each
// other.

#include <cstddef>
#include <filesystem>

namespace vt {

// At least 1. `cgroups` is where the control groups are mounted (version 2
// there, version 1's cpu controller in its "cpu" folder); `ownGroups` lists
// the groups this process is in, as /proc/self/cgroup does. The quota of the
// process's own group and of each group above it counts, the tightest
// winning; a container that sees only its own group finds it at the mount.
std::size_t usableCores(const std::filesystem::path& cgroups = "/sys/fs/cgroup",
                        const std::filesystem::path& ownGroups = "/proc/self/cgroup");

}  // namespace vt
