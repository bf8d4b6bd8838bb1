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

#include <atomic>
#include <functional>
#include <future>
#include <memory>
#include <thread>
#include <vector>

namespace vt {
namespace {

using test::Shell;

// Runs `work` on the window's thread while every thread of the program's
// pool for short jobs is held; true when it only finished because the jobs
// were let go at the hang cap, from a thread of its own, so that a window's
// thread stuck behind them comes back and the test fails instead of hanging.
bool waitedForHeldJobs(const std::function<void()>& work)
{
    QThreadPool& pool = sharedPool();
    std::vector<std::shared_ptr<test::HeldJob>> held;
    for (int i = 0; i < pool.maxThreadCount(); ++i) held.push_back(std::make_shared<test::HeldJob>());
    // Watching from before the jobs start: waiting for them to run turns the
    // event loop, whose paints may already queue behind them.
    std::promise<void> finished;
    std::atomic<bool> capped = false;
    std::thread watchdog([&held, &capped, done = finished.get_future()] {
        if (done.wait_for(test::kHangCap) == std::future_status::ready) return;
        capped = true;
        for (const auto& job : held) job->letGo();
    });
    for (const auto& job : held) startOn(pool, [job] { job->run([] {}); });
    for (const auto& job : held) EXPECT_TRUE(job->waitRunning());
    work();
    finished.set_value();
    watchdog.join();
    for (const auto& job : held) {
        job->letGo();
        EXPECT_TRUE(job->waitEnded());
    }
    return capped;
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
