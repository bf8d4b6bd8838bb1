// Threads lowered under the window's rank, beside Qt's own pool: Qt splits a
// large picture's smooth scaling into parts on that pool, starting any thread
// it lacks from the thread that asked, and the window's paints wait on the
// same threads.

#include "platform/HandedOver.h"
#include "platform/ThreadPriority.h"
#include "support/ThreadNice.h"
#include "support/Waits.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QThreadPool>

#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

using namespace vt;

namespace {

// The nice value of every thread of Qt's pool: each job holds its thread
// until all have read theirs, so no thread takes two.
std::vector<int> qtPoolNices()
{
    QThreadPool& qt = *QThreadPool::globalInstance();
    const auto count = static_cast<std::size_t>(qt.maxThreadCount());
    std::mutex mutex;
    std::condition_variable read;
    std::vector<int> nices;
    for (std::size_t i = 0; i < count; ++i)
        startOn(qt, [&] {
            std::unique_lock lock(mutex);
            nices.push_back(test::threadNice());
            read.notify_all();
            EXPECT_TRUE(read.wait_for(lock, test::kHangCap, [&] { return nices.size() == count; }));
        });
    qt.waitForDone();
    const std::lock_guard lock(mutex);  // the jobs' writes, as the thread sanitizer sees them
    return nices;
}

}  // namespace

TEST(ThreadPriority, ALoweredThreadsPictureWorkLeavesQtsPoolAtTheWindowsRank)
{
    const int window = test::threadNice();
    for (const auto rank : {ThreadPriority::Rank::preview, ThreadPriority::Rank::background}) {
        // Qt's pool without threads, as after they sat idle for 30 s.
        QThreadPool::globalInstance()->waitForDone();
        std::thread([rank, window] {
            ThreadPriority::lowerTo(rank);
            EXPECT_GT(test::threadNice(), window) << "the thread was lowered";
            QImage picture(1920, 1080, QImage::Format_ARGB32_Premultiplied);
            picture.fill(Qt::gray);
            EXPECT_FALSE(picture.scaled(480, 270, Qt::IgnoreAspectRatio, Qt::SmoothTransformation).isNull());
        }).join();
        for (const int nice : qtPoolNices()) EXPECT_EQ(nice, window) << "a thread of Qt's pool was made lowered";
    }
}
