// The cores a pool of compute threads is sized by: those the process may run
// on, capped by the processor time its control group allows.

#include "platform/UsableCores.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

using namespace vt;

TEST(UsableCores, AreTheCoresTheThreadMayRunOn)
{
    const test::TempDir noGroups;
    for (const std::size_t cores : {1, 2}) {
        const test::PinnedThread pinned(cores);
        if (pinned.cores() < cores) GTEST_SKIP() << "fewer than " << cores << " cores to run on";
        EXPECT_EQ(usableCores(noGroups.path()), cores);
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
    const std::size_t all = usableCores(noGroups.path());
    for (const Case& c : cases) {
        const test::TempDir groups;
        std::filesystem::create_directories(groups / "cpu");
        test::writeFile(groups / c.file, c.text);
        if (c.period) test::writeFile(groups / "cpu/cpu.cfs_period_us", c.period);
        EXPECT_EQ(usableCores(groups.path()), c.cap ? std::min(all, c.cap) : all) << c.file << ": " << c.text;
    }
}
