// The processing screen's overall bar as it reached the screen: its fill
// follows every percent it stands at.
#include "DrawnColours.h"
#include "ShellScreens.h"

#include "ui/home/ProcessingView.h"

#include <QProgressBar>
#include <gtest/gtest.h>

#include <vector>

namespace vt {
namespace {

using test::Shell;

// The bar's middle row of pixels as its window holds them now: what was
// last painted, not a fresh rendering.
QImage shownRow(QProgressBar& bar)
{
    QWidget& window = *bar.window();
    const QImage held = test::heldPicture(window);
    if (held.isNull()) return {};
    // The window's pixels count device pixels at the scale they were painted.
    const qreal scale = held.devicePixelRatio();
    const QRect at(bar.mapTo(&window, QPoint(0, 0)), bar.size());
    return held.copy(int(at.x() * scale), int((at.y() + at.height() / 2.0) * scale), int(at.width() * scale), 1);
}

// How many pixels of `row` differ from the empty bar's.
int filled(const QImage& row, const QImage& empty)
{
    int count = 0;
    for (int x = 0; x < row.width(); ++x) count += test::distance(row.pixel(x, 0), empty.pixel(x, 0)) > 40;
    return count;
}

TEST(ProgressFill, EveryPercentOfTheOverallBarIsDrawnAtItsShare)
{
    Shell shell;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&shell.window, test::kHangCapMs));
    shell.app.setScreen(Screen::processing);
    ASSERT_TRUE(test::waitFor([&] { return !shell.root.isFading() && shell.root.processingScreen()->isVisible(); }));
    QProgressBar& bar = *shell.root.processingScreen()->overallBar();
    for (const char* look : {"light", "dark"}) {
        Appearances::apply(look);
        bar.setValue(bar.minimum());
        test::settle();
        const QImage empty = shownRow(bar);
        ASSERT_FALSE(empty.isNull()) << "the window holds no picture";
        std::vector<int> widths;
        for (int percent = 0; percent <= 100; ++percent) {
            bar.setValue(bar.minimum() + (bar.maximum() - bar.minimum()) * percent / 100);
            test::settle();
            widths.push_back(filled(shownRow(bar), empty));
        }
        const double whole = widths.back();
        ASSERT_GT(whole, bar.width() / 2) << look;
        for (int percent = 1; percent <= 100; ++percent) {
            EXPECT_GT(widths[percent], widths[percent - 1]) << look << ": the fill stood still at " << percent << "%";
            // Nearer than the 3.9 points a percent takes of the bar.
            EXPECT_NEAR(widths[percent], percent * whole / 100, 2.5 * bar.devicePixelRatioF()) << look << " at " << percent << "%";
        }
        bar.setValue(bar.minimum() + (bar.maximum() - bar.minimum()) * 37 / 100);
        test::shootAs("processing", look);
    }
    Appearances::apply("system");
}

}  // namespace
}  // namespace vt
