#pragma once
// The scheduling priority of the calling thread, read on that thread: its
// nice value, higher for a thread that gives way to others.

#include "platform/ThreadPriority.h"

#include <sys/resource.h>
#include <unistd.h>

#include <thread>

namespace vt::test {

inline int threadNice() { return getpriority(PRIO_PROCESS, static_cast<id_t>(gettid())); }

// The nice value of a new thread once lowered to `rank`.
inline int niceAt(ThreadPriority::Rank rank)
{
    int nice = 0;
    std::thread([&] {
        ThreadPriority::lowerTo(rank);
        nice = threadNice();
    }).join();
    return nice;
}

}  // namespace vt::test
