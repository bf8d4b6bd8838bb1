#pragma once
// A seek's picture watched on the player's composing thread: the composer
// is let go at each seek and held again once the picture for the playhead
// is in, so every seek finds it idle, as a click after a pause does.

#include <condition_variable>
#include <mutex>

namespace vt::bench {

class SeekWatch {
public:
    // On the composing thread, after each picture.
    void composed(double time)
    {
        std::unique_lock lock(mutex_);
        if (done_) return;
        if (time == target_) {
            ready_ = true;
            changed_.notify_all();
            return;
        }
        const int seek = seeks_;
        idle_ = true;
        changed_.notify_all();
        changed_.wait(lock, [&] { return seeks_ != seek; });
    }
    // Once the player was told of a seek to `time`: lets the held composer go on.
    void sought(double time)
    {
        std::lock_guard lock(mutex_);
        target_ = time;
        ready_ = idle_ = false;
        ++seeks_;
        changed_.notify_all();
    }
    // Holds nothing back from now on, so the player can stop.
    void letGo()
    {
        std::lock_guard lock(mutex_);
        done_ = true;
        ++seeks_;
        changed_.notify_all();
    }
    void waitReady() { waitUntil(ready_); }
    void waitIdle() { waitUntil(idle_); }

private:
    void waitUntil(const bool& flag)
    {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return flag; });
    }

    std::mutex mutex_;
    std::condition_variable changed_;
    double target_ = 0;
    bool ready_ = false, idle_ = false, done_ = false;
    int seeks_ = 0;
};

}  // namespace vt::bench
