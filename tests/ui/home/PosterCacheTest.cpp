#include "ui/home/PosterCache.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

namespace vt::test {
namespace {

// Posters are decoded two at a time, and on fewer threads where this process
// can keep fewer cores busy, a control group's quota included.
TEST(PosterCache, DecodesOnTheUsableCores)
{
    const int cores = static_cast<int>(usableCores());
    for (const auto& [quota, threads] : {std::pair(1, 1), std::pair(4, std::min(2, cores))}) {
        const CoreQuota quoted(quota);
        const PosterCache cache;
        EXPECT_EQ(cache.decodesAtOnce(), threads) << "a quota of " << quota << " cores";
    }
}

}  // namespace
}  // namespace vt::test
