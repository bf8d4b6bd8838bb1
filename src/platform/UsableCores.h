#pragma once
// How many cores this process can keep busy: those it may run on (its
// affinity, as taskset or a container's cpuset sets it), fewer when its
// control group caps its processor time (a container's CPU quota). Sizing a
// pool of compute threads by the machine's cores instead puts several
// threads on each usable core, where they wait for each other.

#include <cstddef>
#include <filesystem>

namespace vt {

// At least 1. `cgroups` is where the control groups are mounted; a container
// sees its own group there, so its quota is the one found.
std::size_t usableCores(const std::filesystem::path& cgroups = "/sys/fs/cgroup");

}  // namespace vt
