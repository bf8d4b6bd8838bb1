#pragma once
// Holding back the model's start-up work (the locale look-up, the model
// check) until a test lets it go, so that what races it is tried in both
// orders.

#include "support/Waits.h"

#include <chrono>
#include <condition_variable>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <thread>

namespace vt::test {

// Holds back the start-up work it wraps until the test lets it go, or the
// holder goes. Declared after the model, it goes first: the model's end
// waits for the work it holds.
class HeldBack {
public:
    ~HeldBack() { letGo(); }
    void letGo()
    {
        std::lock_guard lock(state_->mutex);
        state_->open = true;
        state_->opened.notify_all();
    }
    template <class Result>
    std::function<Result()> wrap(std::function<Result()> work) const
    {
        return [state = state_, work = std::move(work)] {
            std::unique_lock lock(state->mutex);
            state->opened.wait(lock, [&] { return state->open; });
            lock.unlock();
            return work();
        };
    }
    // Runs `call` here; true when it returned with the work still held. A
    // call that waits for the work has it let go at the hang cap, so that it
    // ends (false) rather than hanging the test.
    bool returnsWhileHeld(const std::function<void()>& call)
    {
        std::promise<void> returned;
        std::thread watch([this, done = returned.get_future()] {
            if (done.wait_for(kHangCap) == std::future_status::timeout) letGo();
        });
        call();
        returned.set_value();
        watch.join();
        std::lock_guard lock(state_->mutex);
        return !state_->open;
    }

private:
    struct State {
        std::mutex mutex;
        std::condition_variable opened;
        bool open = false;
    };
    std::shared_ptr<State> state_ = std::make_shared<State>();
};

}  // namespace vt::test
