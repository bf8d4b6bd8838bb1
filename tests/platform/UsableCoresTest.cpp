// The cores a pool of compute threads is sized by: those the process may run
// on, capped by the processor time its control groups allow. Every control
// group here is a made folder, never the machine's own.

#include "platform/UsableCores.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string_view>
#include <vector>

using namespace vt;

TEST(UsableCores, AreTheCoresTheThreadMayRunOn)
{
    const test::TempDir noGroups;
    for (const std::size_t cores : {1, 2}) {
        const test::PinnedThread pinned(cores);
        if (pinned.cores() < cores) GTEST_SKIP() << "fewer than " << cores << " cores to run on";
        EXPECT_EQ(usableCores(noGroups.path(), noGroups / "cgroup"), cores);
    }
}

// A container's CPU quota as either version of the control groups gives it.
TEST(UsableCores, AreCappedByTheProcessorTimeTheControlGroupAllows)
{
    struct Case {
        const char* file;
        const char* text;
        const char* period;  // version 1 only
        std::size_t cap;     // 0: no cap
    };
    const Case cases[] = {
        {"cpu.max", "50000 100000\n", nullptr, 1},       // half a core still runs a thread
        {"cpu.max", "100000 100000\n", nullptr, 1},
        {"cpu.max", "150000 100000\n", nullptr, 2},
        {"cpu.max", "max 100000\n", nullptr, 0},
        {"cpu.max", "nonsense\n", nullptr, 0},
        {"cpu/cpu.cfs_quota_us", "100000\n", "100000\n", 1},
        {"cpu/cpu.cfs_quota_us", "250000\n", "100000\n", 3},
        {"cpu/cpu.cfs_quota_us", "-1\n", "100000\n", 0},
    };
    const test::TempDir noGroups;
    const std::size_t all = usableCores(noGroups.path(), noGroups / "cgroup");
    for (const Case& c : cases) {
        const test::TempDir groups;
        std::filesystem::create_directories(groups / "cpu");
        test::writeFile(groups / c.file, c.text);
        if (c.period) test::writeFile(groups / "cpu/cpu.cfs_period_us", c.period);
        EXPECT_EQ(usableCores(groups.path(), noGroups / "cgroup"), c.cap ? std::min(all, c.cap) : all) << c.file << ": " << c.text;
    }
}

namespace {

struct Quota {
    const char* folder;  // below the mount
    const char* text;    // cpu.max, or version 1's quota (period 100000)
};
struct GroupCase {
    const char* what;
    const char* own;  // the /proc/self/cgroup lines
    std::vector<Quota> quotas;
    std::size_t cap;  // 0: no cap
};

// The usable cores of a process in the groups a case lists, each quota made
// in a folder of its own.
std::size_t coresIn(const GroupCase& c)
{
    const test::TempDir made;
    const std::filesystem::path mount = made / "mount";
    for (const Quota& q : c.quotas) {
        const std::filesystem::path folder = mount / q.folder;
        std::filesystem::create_directories(folder);
        if (std::string_view(q.folder).starts_with("cpu/")) {
            test::writeFile(folder / "cpu.cfs_quota_us", q.text);
            test::writeFile(folder / "cpu.cfs_period_us", "100000");
        } else {
            test::writeFile(folder / "cpu.max", q.text);
        }
    }
    test::writeFile(made / "cgroup", c.own);
    return usableCores(mount, made / "cgroup");
}

std::size_t allCores()
{
    const test::TempDir noGroups;
    return usableCores(noGroups.path(), noGroups / "cgroup");
}

}  // namespace

// The process's own group, as /proc/self/cgroup names it, and the groups
// above it count too: a quota on a desktop slice caps a program started in a
// scope below it. The tightest quota on the way up wins. Every cap here is
// one core, so two cores to run on tell a cap from none.
TEST(UsableCores, AreCappedByTheQuotaOfTheProcesssOwnGroupAndThoseAboveIt)
{
    const GroupCase cases[] = {
        {"version 2, on the own group", "0::/user.slice/app.scope\n", {{"user.slice/app.scope", "100000 100000"}}, 1},
        {"version 2, the tightest of several",
         "0::/a/b/c\n",
         {{"a", "300000 100000"}, {"a/b", "100000 100000"}, {"a/b/c", "200000 100000"}},
         1},
        {"version 2, a group beside the own one does not count", "0::/a/b\n", {{"a/c", "100000 100000"}}, 0},
        {"version 1, on the cpu controller's group",
         "12:memory:/x\n4:cpu,cpuacct:/user.slice/app\n0::/\n",
         {{"cpu/user.slice/app", "-1"}, {"cpu/user.slice", "100000"}},
         1},
        {"version 1, another controller's group does not count", "3:cpuacct:/user.slice\n1:cpu:/\n", {{"cpu/user.slice", "100000"}}, 0},
        {"a group outside this process's view is not looked for", "0::/../outside\n", {{"../outside", "100000 100000"}}, 0},
        {"no groups listed", "", {{"user.slice", "100000 100000"}}, 0},
        {"version 2, the own group is the root", "0::/\n", {{"", "100000 100000"}}, 1},
    };
    const std::size_t all = allCores();
    if (all < 2) GTEST_SKIP() << "a cap of one core tells nothing on one core";
    for (const GroupCase& c : cases) EXPECT_EQ(coresIn(c), c.cap ? std::min(all, c.cap) : all) << c.what;
}

// A quota of one core on a slice above, with none on the own group: any
// machine of two cores or more tells that cap from none.
TEST(UsableCores, AreCappedByASliceAboveAnUnlimitedOwnGroup)
{
    const GroupCase slice{"version 2, on a slice above, the own group unlimited",
                          "0::/user.slice/user-1000.slice/app.scope\n",
                          {{"user.slice", "100000 100000"}, {"user.slice/user-1000.slice/app.scope", "max 100000"}},
                          1};
    if (allCores() < 2) GTEST_SKIP() << "a cap of one core tells nothing on one core";
    EXPECT_EQ(coresIn(slice), 1u);
}
