#pragma once
// How many cores this process can keep busy: those it may run on (its
// affinity, as taskset or a container's cpuset sets it), fewer when a control
// group it belongs to caps its processor time (a container's CPU quota, or a
// desktop slice's). Sizing a pool of compute threads by the machine's cores
// instead puts several threads on each usable core, where they wait for each
// other.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <utility>

namespace vt {

// At least 1. `cgroups` is where the control groups are mounted (version 2
// there, version 1's cpu controller in its "cpu" folder); `ownGroups` lists
// the groups this process is in, as /proc/self/cgroup does. The quota of the
// process's own group and of each group above it counts, the tightest
// winning; a container that sees only its own group finds it at the mount.
std::size_t usableCores(const std::filesystem::path& cgroups, const std::filesystem::path& ownGroups);
// The same for the machine's own control groups, as /sys/fs/cgroup and
// /proc/self/cgroup give them. Any thread may call it.
std::size_t usableCores();

// Exposed for tests: while one lives, usableCores() reads the control groups
// at `cgroups` for a process in those `ownGroups` lists, instead of the
// machine's, so a quota can be made up where the machine has none.
class ControlGroupsAt {
public:
    ControlGroupsAt(std::filesystem::path cgroups, std::filesystem::path ownGroups);
    ~ControlGroupsAt();
    ControlGroupsAt(const ControlGroupsAt&) = delete;
    ControlGroupsAt& operator=(const ControlGroupsAt&) = delete;

private:
    std::optional<std::pair<std::filesystem::path, std::filesystem::path>> previous_;
};

// Exposed for tests: while one lives, usableCores() takes the process to be
// allowed `cores` cores (at least 1) instead of those its affinity gives, so
// that a quota can be told from none above the cores the machine has.
class AllowedCoresAs {
public:
    explicit AllowedCoresAs(std::size_t cores);
    ~AllowedCoresAs();
    AllowedCoresAs(const AllowedCoresAs&) = delete;
    AllowedCoresAs& operator=(const AllowedCoresAs&) = delete;

private:
    std::optional<std::size_t> previous_;
};

}  // namespace vt
