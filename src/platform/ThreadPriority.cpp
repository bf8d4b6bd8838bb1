#include "platform/ThreadPriority.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <optional>

namespace vt::ThreadPriority {

namespace {

// The calling thread's nice value (on Linux it belongs to the thread, not
// the process); none when it cannot be read.
std::optional<int> ownNice()
{
    errno = 0;
    const int nice = getpriority(PRIO_PROCESS, static_cast<id_t>(gettid()));
    if (errno != 0) return std::nullopt;
    return nice;
}

// The window's: the priority the program was started with, read as it
// loads, on its main thread. The ranks count down from it.
const int windowNice = ownNice().value_or(0);

// Each step gives about a quarter less of a busy processor: four steps
// under the window, the preview gets some two fifths of the window's share;
// ten steps under the preview, background work gets a tenth of the
// preview's.
int niceFor(Rank rank)
{
    const int below = rank == Rank::preview ? 4 : 14;
    return std::min(windowNice + below, 19);
}

}  // namespace

void lowerTo(Rank rank)
{
    const int wanted = niceFor(rank);
    const std::optional<int> now = ownNice();
    if (now && *now < wanted) setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), wanted);
}

}  // namespace vt::ThreadPriority
