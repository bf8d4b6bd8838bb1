#include "platform/ThreadPriority.h"

#include "platform/HandedOver.h"

#include <QThreadPool>

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <latch>
#include <memory>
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

// Each step gives a fifth less of a busy processor: four steps under the
// window, the preview gets some two fifths of the window's share; ten steps
// under the preview, background work gets a tenth of the preview's.
int niceFor(Rank rank)
{
    const int below = rank == Rank::preview ? 4 : 14;
    return std::min(windowNice + below, 19);
}

// Qt splits a large picture's conversion, smooth scaling or fill into parts
// on its own pool and waits for them, on the window's thread too. The pool
// starts a thread it lacks from the thread that asked, which passes on its
// priority, and lets a thread go after 30 s idle: a lowered thread scaling a
// picture would leave lowered threads for the window's paints. So a thread
// still at the window's rank gives the pool all its threads and has it keep
// them before it lowers itself.
void fillQtsPool()
{
    QThreadPool& qt = *QThreadPool::globalInstance();
    qt.setExpiryTimeout(-1);
    // Each job holds its thread until all are asked for, so that none is
    // taken twice and the pool starts every thread it may.
    auto asked = std::make_shared<std::latch>(1);
    for (int i = 0; i < qt.maxThreadCount(); ++i) startOn(qt, [asked] { asked->wait(); });
    asked->count_down();
}

}  // namespace

void lowerTo(Rank rank)
{
    const int wanted = niceFor(rank);
    const std::optional<int> now = ownNice();
    if (!now || *now >= wanted) return;
    if (*now <= windowNice) fillQtsPool();
    setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), wanted);
}

}  // namespace vt::ThreadPriority
