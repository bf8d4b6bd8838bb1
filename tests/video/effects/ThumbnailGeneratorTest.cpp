// Thumbnail candidates from generated frames, their rendering and writing.
#include "video/effects/ThumbnailGenerator.h"

#include "captions/FontBook.h"
#include "support/TalkingHead.h"
#include "support/TestSupport.h"

#include <QFontMetricsF>
#include <gtest/gtest.h>

namespace vt {
namespace {

using ThumbnailGenerator::candidates;

// A 90-second output cut from a 100-second source: 0–40 kept, 50–100 kept.
EditPlan plan90() { return {{{0, 40, 0}, {50, 100, 40}}}; }

// A frame source that gives a face only at the times `faces` says.
ThumbnailGenerator::FrameSource source(std::vector<double>* asked, std::function<bool(double)> face)
{
    return [=](const std::vector<double>& times) {
        if (asked) *asked = times;
        std::vector<std::pair<double, QImage>> out;
        for (double t : times) out.emplace_back(t, test::talkingHead(320, 240, face(t)));
        return out;
    };
}

TEST(ThumbnailGenerator, SamplesTheOutputAndKeepsCandidatesApart)
{
    std::vector<double> asked;
    const auto none = candidates(plan90(), 3, source(&asked, [](double) { return false; }));
    ASSERT_EQ(asked.size(), 18u);
    EXPECT_DOUBLE_EQ(asked[0], 2.5);
    EXPECT_DOUBLE_EQ(asked[7], 37.5);
    EXPECT_DOUBLE_EQ(asked[8], 52.5);  // output 42.5 lies in the second stretch
    // Without faces every score is 0: sample order, each 10 s from the others.
    ASSERT_EQ(none.size(), 3u);
    EXPECT_EQ(none[0].sourceTime, 2.5);
    EXPECT_EQ(none[1].sourceTime, 12.5);
    EXPECT_EQ(none[2].sourceTime, 22.5);
    EXPECT_EQ(none[0].score, 0);
    EXPECT_EQ(none[0].focus, (Point{0.5, 0.5}));
}

TEST(ThumbnailGenerator, FacesRankFirst)
{
    const auto found = candidates(plan90(), 3, source(nullptr, [](double t) { return t > 60 && t < 70; }));
    ASSERT_EQ(found.size(), 3u);
    // Samples at 62.5 and 67.5 both hold faces; the second is too close.
    EXPECT_EQ(found[0].sourceTime, 62.5);
    EXPECT_GT(found[0].score, 0.2);
    EXPECT_LE(found[0].score, 1.2);
    EXPECT_NEAR(found[0].focus.x, 0.5, 0.1);
    EXPECT_GT(found[0].focus.y, 0.5);  // the face is in the upper half
    EXPECT_EQ(found[1].sourceTime, 2.5);
    EXPECT_EQ(found[2].sourceTime, 12.5);
    // Only as many as lie far enough apart.
    EXPECT_EQ(candidates({{{0, 1.5, 0}}}, 20, source(nullptr, [](double) { return false; })).size(), 9u);
    EXPECT_TRUE(candidates(plan90(), 3, [](const std::vector<double>&) {
                    return std::vector<std::pair<double, QImage>>{};
                }).empty());
}

TEST(ThumbnailGenerator, RendersTheTemplatesOverTheGradedFrame)
{
    ThumbnailCandidate c{Uuid::random(), 1, test::talkingHead(640, 360), 0.8, {0.5, 0.6}};
    const QSize size(270, 480);
    const auto frame = ThumbnailGenerator::render(c, ThumbnailTemplate::frame, "ignored", size, std::nullopt);
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->size(), size);
    EXPECT_EQ(*frame, *ThumbnailGenerator::render(c, ThumbnailTemplate::frame, "other", size, VideoGrade{}));
    VideoGrade noir;
    noir.look = "noir";
    noir.intensity = 1;
    const QImage graded = *ThumbnailGenerator::render(c, ThumbnailTemplate::frame, "", size, noir);
    EXPECT_NE(graded, *frame);
    const QColor g = graded.pixelColor(135, 100);
    EXPECT_NEAR(g.red(), g.blue(), 2);
    for (const auto& [design, name] : enumCases(ThumbnailTemplate{})) {
        if (design == ThumbnailTemplate::frame) continue;
        const auto a = ThumbnailGenerator::render(c, design, "  Big news\n", size, std::nullopt);
        EXPECT_NE(*a, *frame) << name;
        EXPECT_EQ(*a, *ThumbnailGenerator::render(c, design, "Big news", size, std::nullopt)) << name;
    }
    // Bold shouts: the text is upper-cased.
    EXPECT_EQ(*ThumbnailGenerator::render(c, ThumbnailTemplate::bold, "big", size, std::nullopt),
              *ThumbnailGenerator::render(c, ThumbnailTemplate::bold, "BIG", size, std::nullopt));
    EXPECT_FALSE(ThumbnailGenerator::render(c, ThumbnailTemplate::clean, "x", QSize(0, 10), std::nullopt));
}

// The rows of `image` holding the bold design's yellow.
std::pair<int, int> yellowRows(const QImage& image)
{
    int top = image.height(), bottom = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.red() > 230 && c.green() > 200 && c.blue() < 60) {
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    return {top, bottom};
}

// A headline longer than a design's place has room for is set smaller until
// all it draws lies inside the picture: no ink reaches an edge, in any
// design or shape. A short one keeps the design's own size.
TEST(ThumbnailGenerator, AHeadlineStaysInsideThePicture)
{
    const std::string hook = "The one morning habit that changed how I start every single day, and why you should "
                             "try it tomorrow before your coffee gets cold";
    // A pasted paragraph too long for any size that still reads is cut short.
    std::string pasted;
    for (int i = 0; i < 40; ++i) pasted += hook + " ";
    QImage grey(640, 360, QImage::Format_RGB32);
    grey.fill(QColor(128, 128, 128));
    const ThumbnailCandidate c{Uuid::random(), 1, grey, 0, {0.5, 0.5}};
    for (const auto& [text, length] : {std::pair{hook, "long"}, std::pair{pasted, "pasted"}}) {
        for (const QSize size : {QSize(1080, 1920), QSize(1920, 1080)}) {
            for (const auto& [design, name] : enumCases(ThumbnailTemplate{})) {
                if (design == ThumbnailTemplate::frame) continue;
                const std::string where = std::string(length) + ", " + std::string(name) + " at " + std::to_string(size.width()) + "x" +
                                          std::to_string(size.height());
                // Without text the design draws only what it draws anyway (the
                // cinematic shade): the edges must look the same with the text.
                const QImage bare = *ThumbnailGenerator::render(c, design, "", size, std::nullopt);
                const QImage set = *ThumbnailGenerator::render(c, design, text, size, std::nullopt);
                EXPECT_NE(set, bare) << where;
                int touched = 0;
                for (int y = 0; y < size.height(); ++y)
                    for (int x = 0; x < size.width(); ++x) {
                        const bool edge = x < 2 || y < 2 || x >= size.width() - 2 || y >= size.height() - 2;
                        if (edge && set.pixel(x, y) != bare.pixel(x, y)) ++touched;
                    }
                EXPECT_EQ(touched, 0) << where << ": the headline's ink reaches the edge";
            }
        }
    }
    // "BIG NEWS" fits: its capitals stand as tall as the design's 128-pixel
    // Impact makes them, give or take the 2° tilt across the line.
    const QImage shout = *ThumbnailGenerator::render(c, ThumbnailTemplate::bold, "Big news", QSize(1080, 1920), std::nullopt);
    const auto [top, bottom] = yellowRows(shout);
    const double caps = QFontMetricsF(FontBook::font("Impact", 128, false).qfont(), &pointPerPixelDevice()).capHeight();
    EXPECT_GE(bottom - top, caps - 4);
    EXPECT_LE(bottom - top, caps + 40);
}

TEST(ThumbnailGenerator, WritingReportsFailure)
{
    test::TempDir dir;
    const QImage image = test::talkingHead(64, 64);
    ThumbnailGenerator::writePng(image, dir / "cover.png");
    QImage back(QString::fromStdString((dir / "cover.png").string()));
    EXPECT_EQ(back.size(), image.size());
    EXPECT_THROW(ThumbnailGenerator::writePng(image, dir / "missing" / "cover.png"), std::runtime_error);
    EXPECT_THROW(ThumbnailGenerator::writePng(QImage(), dir / "empty.png"), std::runtime_error);
}

}  // namespace
}  // namespace vt
