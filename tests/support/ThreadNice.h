#pragma once
// The scheduling priority of the calling thread, read on that thread: its
// nice value, higher for a thread that gives way to others.

#include <sys/resource.h>
#include <unistd.h>

namespace vt::test {

inline int threadNice() { return getpriority(PRIO_PROCESS, static_cast<id_t>(gettid())); }

}  // namespace vt::test
