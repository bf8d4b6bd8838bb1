// Sources as they were recorded, through the real reader and a real export:
// generated charts of colour patches in the codings users' files have, each
// read back by ffmpeg with the matrix and range its tags name, keep their
// colours as well as a plain re-encode does; HLG stays HLG in HDR and is
// tone-mapped into standard range; no column is lost at any width; pixels
// that are not square keep the picture's shape; a file cut short exports
// the length it holds.

#include "export/CompositionExportComposer.h"
#include "export/Exporter.h"
#include "platform/MediaProbe.h"
#include "support/ColourCharts.h"
#include "support/TestSupport.h"
#include "support/TestVideos.h"
#include "video/CompositionVideo.h"

#include <gtest/gtest.h>

#include <QPainter>

#include <cmath>
#include <cstring>

using namespace vt;

namespace {

constexpr double kAt = 0.5;  // seconds: the frame compared

// The whole of one file exported at `size` (its own upright size when
// empty, so nothing is scaled or cropped), 10 frames a second.
std::filesystem::path exported(const test::TempDir& dir, const std::filesystem::path& source, bool hdr, QSize size = {})
{
    ExportRequest request;
    ClipMedia clip;
    clip.id = Uuid::random();
    clip.url = source;
    clip.info = MediaLoading::loadSourceVideoInfo(source);
    clip.duration = clip.info.duration;
    request.clips = {clip};
    request.snapshot.plan = test::keptPlan({{0, clip.info.duration}});
    if (size.isEmpty()) size = CompositionPicture::uprightSize(clip.info);
    request.snapshot.renderSize = {double(size.width()), double(size.height())};
    CompositionExportComposer composer;
    auto video = composer.video(request);
    auto audio = composer.audio(request, true);
    const ExportSettings::Resolved settings{{double(size.width()), double(size.height())}, 10, 8,
                                            hdr ? VideoCodec::hevc : VideoCodec::h264, hdr, "test"};
    const auto out = dir / (source.stem().string() + (hdr ? "-hdr" : "") + "-export.mp4");
    Exporter::exportVideo(*video, audio.get(), settings, out, {}, CancelToken());
    return out;
}

// ffmpeg's plain re-encode of the source, the yardstick.
std::filesystem::path reencoded(const std::filesystem::path& source)
{
    return test::makeMedia(source.parent_path() / (source.stem().string() + "-plain.mp4"),
                           "-i " + test::shellQuote(source.string()) + " -c:v libx264 -crf 18");
}

// Every patch of the export within twice the plain re-encode's difference
// from the source, or 2 levels, whichever is larger.
void expectPatchesKept(const test::Coding& coding, const QImage& source, const QImage& plain, const QImage& export_,
                       const std::string& exportRead)
{
    for (const test::Patch& patch : test::chartPatches(coding.size)) {
        const QRect middle = test::middleHalf(patch.where);
        const QColor want = test::meanColour(source, middle);
        const int bound = std::max(2 * test::channelDifference(want, test::meanColour(plain, middle)), 2);
        const QColor got = test::meanColour(export_, middle);
        EXPECT_LE(test::channelDifference(want, got), bound)
            << coding.name << ", " << exportRead << ": " << patch.name << " " << want.name().toStdString() << " became "
            << got.name().toStdString();
    }
}

}  // namespace

TEST(SourceColours, EverySourceIsReadWithItsOwnMatrixAndRange)
{
    for (const test::Coding& coding : test::standardCodings()) {
        SCOPED_TRACE(coding.name);
        test::TempDir dir;
        const auto source = test::makeChartVideo(dir, coding);
        const QImage read = test::decodedRgb(source, kAt, coding.matrix, coding.range);
        const QImage plain = test::decodedRgb(reencoded(source), kAt, coding.matrix, coding.range);
        const QImage out = test::decodedRgb(exported(dir, source, false), kAt, "bt709", "tv");
        expectPatchesKept(coding, read, plain, out, "exported");
    }
}

// The HLG signal passes through an HDR export as it is. In standard range
// the picture is brought back to the standard colours it was made from:
// carried into HLG again the usual way, every colour below the tone map's
// knee is the source's signal (compared there, where the source's own
// quantization is measured, not amplified by standard range's steep start
// near black); white lands just below white.
TEST(SourceColours, HlgStaysHlgInHdrAndIsToneMappedIntoStandardRange)
{
    test::TempDir dir;
    const test::Coding coding = test::hlgCoding({360, 640});
    const auto source = test::makeChartVideo(dir, coding);
    const QImage read = test::decodedRgb(source, kAt, "bt2020", "tv");
    const QImage plain = test::decodedRgb(reencoded(source), kAt, "bt2020", "tv");
    const auto hdr = exported(dir, source, true);
    EXPECT_EQ(test::streamOf(test::probe(hdr), "video")["color_transfer"], "arib-std-b67");
    expectPatchesKept(coding, read, plain, test::decodedRgb(hdr, kAt, "bt2020", "tv"), "exported as HDR");

    const QImage standard = test::decodedRgb(exported(dir, source, false), kAt, "bt709", "tv");
    for (const test::Patch& patch : test::chartPatches(coding.size)) {
        const QRect middle = test::middleHalf(patch.where);
        const QColor got = test::meanColour(standard, middle);
        const int brightest = std::max({patch.colour.red(), patch.colour.green(), patch.colour.blue()});
        if (brightest <= 244) {  // 90 % of standard white in light, as a code
            const QColor want = test::meanColour(read, middle);
            const int bound = std::max(2 * test::channelDifference(want, test::meanColour(plain, middle)), 2);
            const QColor back = test::hlgOfStandard(got);
            EXPECT_LE(test::channelDifference(back, want), bound)
                << patch.name << " " << patch.colour.name().toStdString() << " became " << got.name().toStdString()
                << ", in HLG " << back.name().toStdString() << " for " << want.name().toStdString();
            // Greys and skin, plainly in standard range: the colours the chart was made of.
            if (patch.name.starts_with("grey") || patch.name.starts_with("skin")) {
                EXPECT_LE(test::channelDifference(got, patch.colour), 3)
                    << patch.name << " " << patch.colour.name().toStdString() << " became " << got.name().toStdString();
            }
        } else if (patch.name == "white") {
            EXPECT_GE(got.lightness(), 240) << got.name().toStdString();
            EXPECT_LE(test::channelDifference(got, QColor(got.red(), got.red(), got.red())), 2) << got.name().toStdString();
        }
    }
}

// Widths at which rows of exactly width × 4 bytes lose their last columns.
TEST(SourceColours, NoColumnIsLostAtAnyWidth)
{
    for (const int width : {100, 180, 1078}) {
        SCOPED_TRACE(width);
        test::TempDir dir;
        const auto source = test::makeChartVideo(dir, test::bt709Coding({width, 96}));
        const QImage read = test::decodedRgb(source, kAt, "bt709", "tv");
        const QImage out = test::decodedRgb(exported(dir, source, false), kAt, "bt709", "tv");
        ASSERT_EQ(out.width(), width);
        for (int x = width - 8; x < width; ++x) {
            const QRect column(x, 0, 1, out.height());
            const QColor want = test::meanColour(read, column);
            const QColor got = test::meanColour(out, column);
            EXPECT_LE(test::channelDifference(want, got), 8) << "column " << x << " " << got.name().toStdString();
        }
    }
}

// A camera's 1440 × 1080 of 4:3 pixels is shown 1920 wide: a round badge
// stays round in the 9:16 export.
TEST(SourceColours, PixelsThatAreNotSquareKeepThePicturesShape)
{
    test::TempDir dir;
    QImage scene(1920, 1080, QImage::Format_RGB32);
    scene.fill(QColor(40, 40, 40));
    {
        QPainter painter(&scene);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::white);
        painter.drawEllipse(QPointF(960, 540), 300, 300);
    }
    test::Coding coding = test::standardCodings().front();
    coding.encode = "-vf scale=1440:1080:out_color_matrix=bt709,setsar=4/3,format=yuv420p -c:v libx264 -preset ultrafast -crf 10 "
                    "-colorspace bt709";
    const auto source = test::makeStillVideo(dir, "anamorphic", scene, coding);
    const SourceVideoInfo info = MediaLoading::loadSourceVideoInfo(source);
    EXPECT_EQ(info.naturalWidth, 1920);
    EXPECT_EQ(info.naturalHeight, 1080);

    const QImage out = test::decodedRgb(exported(dir, source, false, {360, 640}), kAt, "bt709", "tv");
    QRect badge;
    for (int y = 0; y < out.height(); ++y)
        for (int x = 0; x < out.width(); ++x)
            if (qGreen(out.pixel(x, y)) > 128) badge |= QRect(x, y, 1, 1);
    ASSERT_FALSE(badge.isEmpty());
    EXPECT_NEAR(double(badge.width()) / badge.height(), 1.0, 0.02) << badge.width() << " × " << badge.height();
}

// An MKV cut to 60 % of its bytes still states its whole length; it is
// exported as long as what it holds, picture and sound to the end.
TEST(SourceColours, AFileCutShortExportsTheLengthItHolds)
{
    test::TempDir dir;
    const auto whole = test::makeMedia(dir / "whole.mkv", "-f lavfi -i testsrc2=s=160x96:r=25:d=10 -f lavfi -i sine=f=330:d=10 "
                                                          "-c:v libx264 -preset ultrafast -g 25 -c:a aac");
    const std::string bytes = test::readFile(whole);
    const auto cut = dir / "cut.mkv";
    test::writeFile(cut, std::string_view(bytes).substr(0, bytes.size() * 6 / 10));

    const SourceVideoInfo info = MediaLoading::loadSourceVideoInfo(cut);
    ASSERT_TRUE(info.statedDuration);
    EXPECT_NEAR(*info.statedDuration, 10, 0.1);
    EXPECT_GT(info.duration, 4);
    EXPECT_LT(info.duration, 8);

    const auto out = exported(dir, cut, false);
    const auto probed = test::probe(out);
    EXPECT_NEAR(std::stod(probed["format"]["duration"].get<std::string>()), info.duration, 0.15);
    const QImage last = test::decodedRgb(out, info.duration - 0.2, "bt709", "tv");
    EXPECT_GT(test::meanColour(last, last.rect()).lightness(), 20) << "the last frames show the picture, not black";
    const auto tail = dir / "tail.f32";
    test::makeMedia(tail, "-sseof -0.5 -i " + test::shellQuote(out.string()) + " -vn -ac 1 -f f32le");
    const std::string samples = test::readFile(tail);
    double sum = 0;
    for (std::size_t i = 0; i + 4 <= samples.size(); i += 4) {
        float v;
        std::memcpy(&v, samples.data() + i, 4);
        sum += double(v) * v;
    }
    EXPECT_GT(std::sqrt(sum / std::max<double>(samples.size() / 4, 1)), 0.05) << "the sound runs to the end";
}
