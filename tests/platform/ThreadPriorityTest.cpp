// Threads lowered under the window's rank, beside Qt's own pool: Qt splits a
// large picture's smooth scaling into parts on that pool, starting any thread
// it lacks from the thread that asked, and the window's paints wait on the
// same threads.

#include "platform/HandedOver.h"
#include "platform/ThreadPriority.h"
#include "support/ThreadNice.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QThreadPool>

#include <latch>
#include <thread>
#include <vector>

using namespace vt;

namespace {

// The nice value of every thread of Qt's pool: each job holds its thread
// until all have started, so no thread takes two.
std::vector<int> qtPoolNices()
{
    QThreadPool& qt = *QThreadPool::globalInstance();
    const int count = qt.maxThreadCount();
    std::vector<int> nices(count);
    std::latch started(count);
    for (int i = 0; i < count; ++i)
        startOn(qt, [&nices, &started, i] {
            nices[i] = test::threadNice();
            started.arrive_and_wait();
        });
    started.wait();
    qt.waitForDone();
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
