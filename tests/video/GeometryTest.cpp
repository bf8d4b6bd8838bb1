// The numbers behind the compositor's geometry: item adjustment mapping,
// camera-move curves, cut distances, B-roll presence, emoji and bar sizes.
#include "VideoTestSupport.h"

#include "video/BRollRenderer.h"
#include "video/EmojiImage.h"
#include "video/ItemAdjustGeometry.h"
#include "video/MotionRenderer.h"
#include "video/ProgressBarRenderer.h"
#include "video/Transitions.h"

#include <gtest/gtest.h>

#include <cmath>

namespace vt {
namespace {

using test::placedMotion;

struct MapCase {
    const char* name;
    ItemAdjust adjust;
    Point in;
    Point out;
};

ItemAdjust turned(int turns, bool flipped = false)
{
    ItemAdjust a;
    a.turns = turns;
    a.flipped = flipped;
    return a;
}

ItemAdjust cropped(double left, double right, double top, double bottom)
{
    ItemAdjust a;
    a.cropLeft = left;
    a.cropRight = right;
    a.cropTop = top;
    a.cropBottom = bottom;
    return a;
}

// Each row is traced through ItemAdjustGeometry::map in unit coordinates; the crop rows check the
// expected point by hand, for example (0.8 − 0.6) / (1 − 0.6) = 0.5 for a left crop of 0.6, where
// the 0.45 limit plays no part in the divisor.
TEST(ItemAdjustGeometry, MapsPointsThroughTurnFlipAndCrop)
{
    // Turns are taken modulo four, so 5 maps like 1 and −1 like 3. A half turn sends (x, y) to (1
    // − x, 1 − y), so 0.2, 0.3 becomes 0.8, 0.7. With crops 0.45 and 0.5 the kept width 0.05 is
    // raised to 0.1, giving (0.5 − 0.45) / 0.1 = 0.5. Top and bottom crops of 0.25 send y 0.1 to
    // (0.1 − 0.25) / 0.5 = −0.3.
    const MapCase cases[] = {
        {"quarter turn, top-left", turned(1), {0, 1}, {1, 1}},
        {"quarter turn, bottom-left", turned(1), {0, 0}, {0, 1}},
        {"five turns as one", turned(5), {0, 1}, {1, 1}},
        {"minus one as three", turned(-1), {0, 1}, {0, 0}},
        {"half turn", turned(2), {0.2, 0.3}, {0.8, 0.7}},
        {"flip after turn", turned(1, true), {0, 1}, {0, 1}},
        {"centre stays under turn and flip", turned(3, true), {0.5, 0.5}, {0.5, 0.5}},
        {"crop over 0.45 divides unlimited", cropped(0.6, 0, 0, 0), {0.8, 0.5}, {0.5, 0.5}},
        {"divisor never below 0.1", cropped(0.45, 0.5, 0, 0), {0.5, 0.5}, {0.5, 0.5}},
        {"cropped away lies outside", cropped(0, 0, 0.25, 0.25), {0.5, 0.1}, {0.5, -0.3}},
        {"a crop that is not a number crops nothing", cropped(std::nan(""), 0, 0, 0), {0.3, 0.4}, {0.3, 0.4}},
        {"an infinite crop crops nothing", cropped(0, 0, INFINITY, -INFINITY), {0.3, 0.4}, {0.3, 0.4}},
    };
    // The case name is streamed into each expectation, so a failure names its row.
    for (const auto& c : cases) {
        const Point p = ItemAdjustGeometry::map(c.adjust, c.in);
        EXPECT_NEAR(p.x, c.out.x, 1e-9) << c.name;
        EXPECT_NEAR(p.y, c.out.y, 1e-9) << c.name;
    }
}

// A width of 100 with a left crop of 0.2 keeps 80 columns. The not-finite top, bottom and right
// crops remove nothing, so the height stays 50.
TEST(ItemAdjustGeometry, ShapeTreatsCropsThatAreNotFiniteAsNone)
{
    QImage picture(100, 50, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::red);
    // A damaged project: one usable crop beside ones that are not numbers.
    const QImage shaped = ItemAdjustGeometry::shape(cropped(0.2, std::nan(""), INFINITY, -INFINITY), picture);
    EXPECT_EQ(shaped.size(), QSize(80, 50));
    EXPECT_EQ(ItemAdjustGeometry::shape(cropped(std::nan(""), 0, 0, 0), picture).size(), QSize(100, 50));
}

// For a transform that scales both axes by s, the determinant is s², so its root recovers s. The
// absolute value keeps a flip from making the determinant negative.
double scaleOf(const QTransform& t) { return std::sqrt(std::abs(t.determinant())); }

TEST(MotionRenderer, CurvesReachTheirScales)
{
    using K = MotionEffect::Kind;
    struct Case {
        const char* name;
        std::vector<PlacedMotion> moves;
        double t;
        double scale;
    };
    // Times of 0.99999 sit just inside a move's end rather than on it. Strength scales the part
    // above 1, so a zoom-in at strength 2 gives 1 + 2 × 0.22 = 1.44. A punch-in at strength 0.5
    // gives 1.14, which multiplies with the zoom's 1.22.
    const Case cases[] = {
        {"zoom in ends at 1.22", {placedMotion(K::zoomIn, 0, 1)}, 0.99999, 1.22},
        {"zoom out starts at 1.22", {placedMotion(K::zoomOut, 0, 1)}, 0, 1.22},
        {"punch-in at 0.1 s", {placedMotion(K::punchIn, 0, 2)}, 0.1, 1.28},
        {"pop peaks at 0.12 s of a 1 s move", {placedMotion(K::pop, 0, 1)}, 0.12, 1.14},
        {"pop of a 0.3 s move peaks at 0.09 s", {placedMotion(K::pop, 0, 0.3)}, 0.09, 1.14},
        {"pop before its peak", {placedMotion(K::pop, 0, 1)}, 0.06, 1 + 0.14 * (1 - 0.25)},
        {"a 0.02 s move follows a 0.05 s curve", {placedMotion(K::zoomIn, 0, 0.02)}, 0.01, 1 + 0.22 * 0.104},
        {"two zooms multiply", {placedMotion(K::zoomIn, 0, 1), placedMotion(K::punchIn, 0, 1, 0.5)}, 0.99999, 1.22 * 1.14},
        {"shake scales by 1.06 whatever its sines", {placedMotion(K::shake, 0, 1)}, 0.5, 1.06},
        {"strength scales the move", {placedMotion(K::zoomIn, 0, 1, 2)}, 0.99999, 1.44},
    };
    for (const auto& c : cases) {
        // The anchor (540, 960) is the middle of a 1080 × 1920 frame. An empty result means there
        // is no transform to apply, so the ASSERT stops the row before dereferencing.
        const auto t = MotionRenderer::transform(c.moves, c.t, {540, 960}, {1080, 1920});
        ASSERT_TRUE(t) << c.name;
        EXPECT_NEAR(scaleOf(*t), c.scale, 2e-4) << c.name;
    }
}

TEST(MotionRenderer, AbsentWithoutAnActiveGeometricMove)
{
    using K = MotionEffect::Kind;
    // No transform is expected for an empty list, after a 0.02 s move has ended, for blur and fade
    // kinds, or one step before a move that starts at 1 s.
    EXPECT_FALSE(MotionRenderer::transform({}, 0.5, {0, 0}, {1080, 1920}));
    EXPECT_FALSE(MotionRenderer::transform({placedMotion(K::zoomIn, 0, 0.02)}, 0.03, {0, 0}, {1080, 1920}));
    EXPECT_FALSE(MotionRenderer::transform({placedMotion(K::blurIn, 0, 1), placedMotion(K::fadeIn, 0, 1)}, 0.5, {0, 0}, {1080, 1920}));
    EXPECT_FALSE(MotionRenderer::transform({placedMotion(K::zoomIn, 1, 1)}, 0.99, {0, 0}, {1080, 1920}));
}

TEST(MotionRenderer, ZoomsAboutTheAnchorHeldInsideTheFrame)
{
    // The anchor is given at the corner (0, 0). The test expects (150, 300), 0.15 of each side in,
    // to be the fixed point of the zoom.
    const auto t = MotionRenderer::transform({placedMotion(MotionEffect::Kind::zoomIn, 0, 1)}, 0.5, {0, 0}, {1000, 2000});
    ASSERT_TRUE(t);
    const QPointF pivot = t->map(QPointF(150, 300));
    EXPECT_NEAR(pivot.x(), 150, 1e-9);
    EXPECT_NEAR(pivot.y(), 300, 1e-9);
}

// Builds one segment per output start, each with a source length equal to the gap to the next
// start and 1 s for the last. A 0.5 s skip in the source between segments makes every later start
// a real cut. For example, {0, 1, 2} gives {0, 1, 0}, {1.5, 2.5, 1} and {3, 4, 2}.
EditPlan planWithCutsAt(std::vector<double> starts)
{
    EditPlan plan;
    double source = 0;
    for (std::size_t i = 0; i < starts.size(); ++i) {
        const double length = i + 1 < starts.size() ? starts[i + 1] - starts[i] : 1;
        plan.segments.push_back({source, source + length, starts[i]});
        source += length + 0.5;
    }
    return plan;
}

// The result is time minus cut. At 0.2 the nearest cut is 1, giving −0.8. At 1.5, halfway between
// 1 and 2, the earlier cut wins with 0.5. The first segment's start does not count as a cut, so a
// single segment, like an empty plan, gives no value.
TEST(Transitions, NearestCutIsSignedAndTiesGoToTheEarlierCut)
{
    const EditPlan plan = planWithCutsAt({0, 1, 2});
    EXPECT_DOUBLE_EQ(*Transitions::nearestCut(0.2, plan), -0.8);
    EXPECT_DOUBLE_EQ(*Transitions::nearestCut(1.5, plan), 0.5);
    EXPECT_NEAR(*Transitions::nearestCut(1.9, plan), -0.1, 1e-12);
    EXPECT_FALSE(Transitions::nearestCut(0.2, planWithCutsAt({0})));
    EXPECT_FALSE(Transitions::nearestCut(0.2, EditPlan{}));
}

TEST(BRollRenderer, PresenceRisesAndFallsOverAQuarterSecond)
{
    BRollPlacement p;
    p.start = 1;
    p.end = 3;
    // For an item from 1 to 3, the rise runs over 0.25 s: 0.1 s in gives 0.4, and 0.1 s past the
    // end gives 1 − 0.4 = 0.6.
    const std::pair<double, double> fade[] = {{0.9, 0}, {1.1, 0.4}, {2, 1}, {3.1, 0.6}, {3.25, 0}, {4, 0}};
    for (auto [t, m] : fade) EXPECT_NEAR(BRollRenderer::presence(p, t), m, 1e-9) << "fade at " << t;

    // An item shorter than the rise stops rising at its end and falls from
    // there, without a jump when the rise would have ended.
    BRollPlacement brief = p;
    brief.end = 1.1;
    // The expected values equal the smaller of (t − 1) / 0.25 and (1.35 − t) / 0.25, with 1.35
    // being the end plus 0.25. For example, at 1.2 that is min(0.8, 0.6) = 0.6, and at 1.1 it is
    // min(0.4, 1) = 0.4.
    const std::pair<double, double> short_[] = {{1.05, 0.2}, {1.1, 0.4}, {1.2, 0.6}, {1.249, 0.404}, {1.25, 0.4}, {1.3, 0.2}};
    for (auto [t, m] : short_) EXPECT_NEAR(BRollRenderer::presence(brief, t), m, 1e-9) << "short item at " << t;

    // Counting the frame drawn at t (a tenth of a second here) to where it
    // gives way: the first frame is already partly on, and the rise takes as
    // many frames as the fall, whose first frame is fully on.
    const std::pair<double, double> framed[] = {{0.9, 0}, {1, 0.4}, {1.1, 0.8}, {1.2, 1}, {3, 1}, {3.1, 0.6}, {3.2, 0.2}, {3.25, 0}};
    // With a frame length of 0.1, the rise is measured at the frame's end, so t = 1 gives 0.1 /
    // 0.25 = 0.4 and t = 1.2 is capped at 1. The fall is measured at the frame's start, so t = 3.1
    // gives 1 − 0.4 = 0.6.
    for (auto [t, m] : framed) EXPECT_NEAR(BRollRenderer::presence(p, t, 0.1), m, 1e-9) << "framed fade at " << t;

    p.item.entrance = BRollEntrance::cut;
    // A cut entrance is a plain step on the range from 1 to 3, 0 before and 1 from the start, with
    // or without a frame length, so the values are compared exactly.
    const std::pair<double, double> cut[] = {{0.99, 0}, {1, 1}, {2.99, 1}, {3, 0}};
    for (auto [t, m] : cut) {
        EXPECT_EQ(BRollRenderer::presence(p, t), m) << "cut at " << t;
        EXPECT_EQ(BRollRenderer::presence(p, t, 0.1), m) << "framed cut at " << t;
    }
}

TEST(ProgressBarRenderer, ThicknessScalesRoundsAndKeepsTwoPixels)
{
    const struct {
        double thickness;
        QSize size;
        int pixels;
    } cases[] = {{1, {1080, 1920}, 2}, {6, {720, 1280}, 4}, {2.5, {1080, 1920}, 3}, {10, {1920, 1080}, 10}};
    // The expected values fit scaling by the shorter side over 1080, rounding, and a floor of 2.
    // For example, 6 × 720 / 1080 = 4, 2.5 rounds to 3, and 10 stays 10 at 1920 × 1080 because its
    // shorter side is 1080.
    for (const auto& c : cases) {
        ProgressBar bar;
        bar.thickness = c.thickness;
        EXPECT_EQ(ProgressBarRenderer::thickness(bar, c.size), c.pixels) << c.thickness;
    }
}

TEST(EmojiImage, SideFollowsTheLineHeightWithinLimits)
{
    EXPECT_EQ(EmojiImage::side(50, {1080, 1920}), 140);
    EXPECT_EQ(EmojiImage::side(100, {1080, 1920}), 180);
    EXPECT_EQ(EmojiImage::side(150, {1080, 1920}), 200);
    // At 720 × 1280 the side is two thirds of the 1080 × 1920 value for the same line height, 120
    // against 180.
    EXPECT_EQ(EmojiImage::side(100, {720, 1280}), 120);
}

TEST(EmojiImage, PopsInFromNothingAndHasNoPictureBeforeItsLine)
{
    // In y-up terms this rectangle spans 900 to 1000 vertically and is centred at x 540.
    const QRectF lineRect(300, 900, 480, 100);
    // There is no picture at or before the line's own time 0, only after it.
    EXPECT_FALSE(EmojiImage::image("🔥", lineRect, -0.1, {1080, 1920}));
    EXPECT_FALSE(EmojiImage::image("🔥", lineRect, 0, {1080, 1920}));
    const auto early = EmojiImage::image("🔥", lineRect, 0.001, {1080, 1920});
    const auto full = EmojiImage::image("🔥", lineRect, 0.5, {1080, 1920});
    ASSERT_TRUE(early && full);
    EXPECT_NEAR(scaleOf(early->transform), 0.3, 0.02);
    EXPECT_NEAR(scaleOf(full->transform), 1, 1e-9);
    // Above the line: centre at top + gap + side / 2, plus the bob.
    const QPointF centre = full->transform.map(QPointF(full->picture.width() / 2.0, full->picture.height() / 2.0));
    // The line's upper edge is 1000 here, the gap is 14, and half of the 180 side is 90.
    EXPECT_NEAR(centre.y(), 1000 + 14 + 90 + 5 * std::sin(1.3), 1e-6);
    EXPECT_NEAR(centre.x(), 540, 1e-6);
    // No room above a line near the top: below it.
    const auto low = EmojiImage::image("🔥", QRectF(300, 1700, 480, 100), 0.5, {1080, 1920});
    ASSERT_TRUE(low);
    EXPECT_LT(low->transform.map(QPointF(low->picture.width() / 2.0, low->picture.height() / 2.0)).y(), 1700);
}

}  // namespace
}  // namespace vt
