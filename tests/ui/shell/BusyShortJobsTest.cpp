// The window's thread while every thread of the program's pool for short
// jobs is busy, as opening a project of long clips keeps it: Qt's raster
// engine fills and converts large pictures in parts on Qt's own pool and
// waits for them, so that pool must not be the one the program's jobs hold.
#include "ShellScreens.h"

#include "platform/HandedOver.h"
#include "support/HeldJob.h"

#include <QImage>
#include <QPaintEvent>
#include <QThreadPool>
#include <gtest/gtest.h>

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace vt {
namespace {

using test::Shell;

// Lets the held jobs go from a thread of its own once the cap has passed, so
// that a window's thread stuck waiting behind them comes back and the test
// fails instead of hanging.
class Watchdog {
public:
    explicit Watchdog(std::function<void()> letGo) : thread_([this, letGo = std::move(letGo)] { watch(letGo); }) {}
    ~Watchdog()
    {
        {
            std::lock_guard lock(mutex_);
            stopped_ = true;
        }
        changed_.notify_all();
        thread_.join();
    }
    Watchdog(const Watchdog&) = delete;
    Watchdog& operator=(const Watchdog&) = delete;

    bool fired()
    {
        std::lock_guard lock(mutex_);
        return fired_;
    }

private:
    void watch(const std::function<void()>& letGo)
    {
        std::unique_lock lock(mutex_);
        if (changed_.wait_for(lock, test::kHangCap, [&] { return stopped_; })) return;
        fired_ = true;
        lock.unlock();
        letGo();
    }

    std::mutex mutex_;
    std::condition_variable changed_;
    bool stopped_ = false;
    bool fired_ = false;
    std::thread thread_;  // last: it starts once the rest is made
};

// Runs `work` on the window's thread while every thread of the program's
// pool for short jobs is held; true when it only finished because the jobs
// were let go at the cap.
bool waitedForHeldJobs(const std::function<void()>& work)
{
    QThreadPool& pool = sharedPool();
    std::vector<std::shared_ptr<test::HeldJob>> held;
    for (int i = 0; i < pool.maxThreadCount(); ++i) held.push_back(std::make_shared<test::HeldJob>());
    const auto letGo = [held] {
        for (const auto& job : held) job->letGo();
    };
    struct Ended {
        const std::vector<std::shared_ptr<test::HeldJob>>& held;
        ~Ended()
        {
            for (const auto& job : held) {
                job->letGo();
                EXPECT_TRUE(job->waitEnded());
            }
        }
    } ended{held};
    Watchdog watchdog(letGo);
    for (const auto& job : held) startOn(pool, [job] { job->run([] {}); });
    for (const auto& job : held) EXPECT_TRUE(job->waitRunning());
    work();
    return watchdog.fired();
}

// Counts the paints that cover the whole of a widget.
class WholePaints : public QObject {
public:
    explicit WholePaints(QWidget& widget) : widget_(widget) { widget.installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && static_cast<QPaintEvent*>(event)->rect().contains(widget_.rect())) ++count;
        return false;
    }

private:
    QWidget& widget_;
};

// The editor repaints the whole window, and a large picture is converted,
// on the window's thread while the program's short jobs fill their pool.
TEST(BusyShortJobs, TheWindowPaintsAndConvertsPicturesMeanwhile)
{
    Shell shell;
    test::openTalk(shell, 1);
    ASSERT_TRUE(shell.waitForPlayer());
    test::settle();

    WholePaints paints(shell.root);
    EXPECT_FALSE(waitedForHeldJobs([&] { shell.window.repaint(); })) << "the window's repaint waited for the program's jobs";
    EXPECT_GE(paints.count, 1) << "the window was not repainted whole";

    QImage picture(3840, 2160, QImage::Format_ARGB32);
    picture.fill(QColor(20, 120, 200));
    QImage converted;
    EXPECT_FALSE(waitedForHeldJobs([&] { converted = picture.convertToFormat(QImage::Format_RGB888); }))
        << "the picture's conversion waited for the program's jobs";
    EXPECT_EQ(converted.pixelColor(3839, 2159), QColor(20, 120, 200));
}

}  // namespace
}  // namespace vt
