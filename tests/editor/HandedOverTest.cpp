// A result handed back to the window's thread with postTo, as the editor's
// background work hands its results back. Qt holds the queued call from both
// ends and frees it from whichever lets go last, which may be the worker,
// after the window's thread has run it. That order is made here on purpose:
// the call goes over and its release comes back through relaxed atomics,
// which order nothing for the thread sanitizer, just as Qt's own queue and
// reference count (outside the sanitized code) order nothing for it. (Here,
// in a folder the thread-sanitized run covers.)

#include "platform/HandedOver.h"
#include "support/Waits.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <utility>
#include <vector>

namespace vt {
namespace {

// Waits for `done` with a generous cap, yielding the core meanwhile.
template <class Done>
bool waitUntil(Done done)
{
    const auto cap = std::chrono::steady_clock::now() + vt::test::kHangCap;
    while (!done()) {
        if (std::chrono::steady_clock::now() > cap) return false;
        std::this_thread::yield();
    }
    return true;
}

// What a queued call holds: filled by the receiving thread when it runs, and
// telling where it was destroyed.
struct Result {
    std::vector<int> values;
    std::thread::id* destroyedOn = nullptr;
    explicit Result(std::thread::id* where) : destroyedOn(where) {}
    Result(Result&& other) : values(std::move(other.values)), destroyedOn(std::exchange(other.destroyedOn, nullptr)) {}
    ~Result()
    {
        values.clear();
        if (destroyedOn) *destroyedOn = std::this_thread::get_id();
    }
};

TEST(HandedOver, ACallRunOnTheReceivingThreadIsDroppedThereEvenWhenTheSenderLetsItGoLast)
{
    std::thread::id destroyedOn;
    std::atomic<void*> queued{nullptr};
    std::atomic<bool> ran{false};

    auto call = [result = Result(&destroyedOn)]() mutable {
        for (int i = 0; i < 64; ++i) result.values.push_back(i);
    };
    using Call = detail::HandedCall<decltype(call)>;

    // The sending thread makes the call, queues it, and lets go of it only
    // after the receiving thread ran it.
    std::thread sender([&] {
        auto* handed = new Call(std::move(call));
        queued.store(handed, std::memory_order_relaxed);
        if (waitUntil([&] { return ran.load(std::memory_order_relaxed); })) delete handed;
    });

    const bool arrived = waitUntil([&] { return queued.load(std::memory_order_relaxed) != nullptr; });
    if (arrived) {
        (*static_cast<Call*>(queued.load(std::memory_order_relaxed)))();
        ran.store(true, std::memory_order_relaxed);
    }
    sender.join();
    ASSERT_TRUE(arrived);
    EXPECT_EQ(destroyedOn, std::this_thread::get_id()) << "what the call held was destroyed on the thread that ran it";
}

}  // namespace
}  // namespace vt
