#pragma once
// A long job's engine held on its worker thread: it goes on frame by frame,
// as a recognizer or a tracker does, until what it checks at each frame stops
// it (by throwing) or the test lets it go. The test can wait for it to be
// running and for it to end, each with the hang cap, the event loop running.

#include "support/Waits.h"

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>

namespace vt::test {

class HeldJob {
public:
    // Runs on the worker: `eachFrame` is called until it throws, which ends
    // the run with that error, or until the test lets the job go.
    void run(const std::function<void()>& eachFrame)
    {
        struct Ended {
            HeldJob& job;
            ~Ended() { job.mark(job.ended_); }
        } ended{*this};
        mark(running_);
        std::unique_lock lock(mutex_);
        while (!open_) {
            lock.unlock();
            eachFrame();
            lock.lock();
            changed_.wait_for(lock, std::chrono::milliseconds(5), [&] { return open_; });
        }
    }

    bool waitRunning() { return waitUntil(running_); }
    bool waitEnded() { return waitUntil(ended_); }
    // Lets a job that nothing stopped end, so that none outlives its test.
    void letGo() { mark(open_); }

private:
    void mark(bool& flag)
    {
        std::lock_guard lock(mutex_);
        flag = true;
        changed_.notify_all();
    }
    // Runs the event loop meanwhile: what starts the job may need it.
    bool waitUntil(const bool& flag)
    {
        return waitFor([&] {
            std::lock_guard lock(mutex_);
            return flag;
        });
    }

    std::mutex mutex_;
    std::condition_variable changed_;
    bool running_ = false;
    bool ended_ = false;
    bool open_ = false;
};

}  // namespace vt::test
