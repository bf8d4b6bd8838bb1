// Pictures as their files mean them: every reader (the frame reader behind
// the preview and the export, and the posters' reader) reads each source
// with its own matrix and range, at its displayed shape, with no column lost
// at any width; HDR signals and standard range cross over as the usual
// reference places them; a file cut short is as long as what it holds.

#include "platform/media/PictureSignal.h"
#include "platform/media/VideoFile.h"
#include "platform/media/VideoFrameReader.h"
#include "platform/media/VideoProbe.h"
#include "support/ColourCharts.h"
#include "support/TestSupport.h"
#include "support/TestVideos.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <tuple>
#include <vector>

using namespace vt;
using namespace vt::media;

namespace {

QImage imageOf(const VideoFrame& frame)
{
    return QImage(frame.pixels.data(), frame.width, frame.height, frame.bytesPerLine, QImage::Format_ARGB32).copy();
}

QRect scaledRect(const QRect& r, double k)
{
    return QRect(int(std::lround(r.x() * k)), int(std::lround(r.y() * k)), int(std::lround(r.width() * k)),
                 int(std::lround(r.height() * k)));
}

QImage imageOf(const Picture& picture)
{
    return QImage(picture.bgra.data(), picture.width, picture.height, picture.width * 4, QImage::Format_ARGB32).copy();
}

// One standard-range pixel through `convertSignal` into `to` (16-bit) and,
// when `back`, on into standard range again.
std::array<double, 3> signalOf(QColor standard, PictureSignal to)
{
    std::uint8_t in[4] = {std::uint8_t(standard.blue()), std::uint8_t(standard.green()), std::uint8_t(standard.red()), 255};
    std::uint16_t out[4] = {};
    convertSignal(PictureSignal::standard, {PixelRows::Layout::bgra8, in, 4, false}, to,
                  {PixelRows::Layout::rgba16, reinterpret_cast<std::uint8_t*>(out), 8, false}, 1, 1);
    return {out[0] / 65535.0, out[1] / 65535.0, out[2] / 65535.0};
}

QColor standardOf(std::array<double, 3> signal, PictureSignal from)
{
    std::uint16_t in[4] = {};
    for (int c = 0; c < 3; ++c) in[c] = std::uint16_t(std::lround(signal[std::size_t(c)] * 65535));
    in[3] = 65535;
    std::uint8_t out[4] = {};
    convertSignal(from, {PixelRows::Layout::rgba16, reinterpret_cast<std::uint8_t*>(in), 8, false}, PictureSignal::standard,
                  {PixelRows::Layout::bgra8, out, 4, false}, 1, 1);
    return QColor(out[2], out[1], out[0]);
}

}  // namespace

// The places BT.2408 gives: standard white at 75 % of HLG, an 18 % grey
// card at 38 %; BT.709 red keeps some green and blue in BT.2020 primaries.
// Back in standard range every colour below the tone map's knee is what it
// was, HLG's reference white lands just below white and the peak on it, and
// 203 cd/m² of PQ is that same white.
TEST(PictureSignal, StandardRangeSitsInHdrWhereTheReferencePlacesIt)
{
    const auto white = signalOf(Qt::white, PictureSignal::hlg);
    for (double c : white) EXPECT_NEAR(c, 0.75, 0.002);
    const int card = int(std::lround(std::pow(0.18, 1 / 2.4) * 255));
    EXPECT_NEAR(signalOf(QColor(card, card, card), PictureSignal::hlg)[1], 0.38, 0.01);
    EXPECT_EQ(signalOf(Qt::black, PictureSignal::hlg)[0], 0);
    const auto red = signalOf(Qt::red, PictureSignal::hlg);
    EXPECT_GT(red[0], red[1]);
    EXPECT_GT(red[1], 0.1);
    EXPECT_GT(red[2], 0.05);

    // Within 2 levels: a channel at zero in a saturated colour comes back
    // from 16 bits of HLG through standard range's steep start near black.
    for (const test::Patch& patch : test::chartPatches({100, 100})) {
        if (std::max({patch.colour.red(), patch.colour.green(), patch.colour.blue()}) > 244) continue;
        const QColor back = standardOf(signalOf(patch.colour, PictureSignal::hlg), PictureSignal::hlg);
        EXPECT_LE(test::channelDifference(back, patch.colour), 2) << patch.name << " came back " << back.name().toStdString();
    }
    const QColor referenceWhite = standardOf({0.75, 0.75, 0.75}, PictureSignal::hlg);
    EXPECT_GE(referenceWhite.red(), 245);
    EXPECT_LT(referenceWhite.red(), 255);
    EXPECT_EQ(standardOf({1, 1, 1}, PictureSignal::hlg), QColor(Qt::white));
    EXPECT_EQ(standardOf({0, 0, 0}, PictureSignal::hlg), QColor(Qt::black));
    const double pqWhite = 0.5806;  // 203 cd/m²
    EXPECT_LE(test::channelDifference(standardOf({pqWhite, pqWhite, pqWhite}, PictureSignal::pq), referenceWhite), 1);
}

// A half-covering pixel of a caption stays half covering: its colour is
// converted as the colour it stands for.
TEST(PictureSignal, PremultipliedPixelsKeepTheirCover)
{
    std::uint8_t in[4] = {128, 128, 128, 128};  // white at half alpha
    std::uint16_t out[4] = {};
    convertSignal(PictureSignal::standard, {PixelRows::Layout::bgra8, in, 4, true}, PictureSignal::hlg,
                  {PixelRows::Layout::rgba16, reinterpret_cast<std::uint8_t*>(out), 8, true}, 1, 1);
    EXPECT_NEAR(out[3], 128 * 257, 1);
    EXPECT_NEAR(out[0] / double(out[3]), 0.75, 0.005);
}

// A decoder's planes of opaque HDR pixels come into standard range on a
// path of their own; pixels in rows take the one every other conversion
// takes, each pixel alone whether its row is opaque or not. Colours of every
// kind, saturated and past the tone map's knee, get the same codes all
// three ways.
TEST(PictureSignal, OpaqueHdrRowsGetTheCodesEveryOtherRowGets)
{
    constexpr int width = 4099;  // with pixels left over past whole vectors
    std::vector<std::uint16_t> opaque(width * 4);
    std::uint32_t seed = 12345;
    const auto next = [&] { return std::uint16_t((seed = seed * 1664525u + 1013904223u) >> 16); };
    for (int x = 0; x < width; ++x) {
        for (int c = 0; c < 3; ++c) opaque[std::size_t(x) * 4 + std::size_t(c)] = x % 3 == c ? 0 : next();
        opaque[std::size_t(x) * 4 + 3] = 65535;
    }
    auto withTranslucent = opaque;
    withTranslucent[(width - 1) * 4 + 3] = 30000;
    for (const PictureSignal from : {PictureSignal::hlg, PictureSignal::pq}) {
        std::array<std::vector<std::uint8_t>, 2> out;
        for (int i = 0; i < 2; ++i) {
            auto& in = i == 0 ? opaque : withTranslucent;
            out[std::size_t(i)].resize(width * 4);
            convertSignal(from, {PixelRows::Layout::rgba16, reinterpret_cast<std::uint8_t*>(in.data()), width * 8, false},
                          PictureSignal::standard, {PixelRows::Layout::bgra8, out[std::size_t(i)].data(), width * 4, false}, width, 1);
        }
        std::array<std::vector<std::uint16_t>, 3> planes;
        for (std::size_t c = 0; c < 3; ++c)
            for (int x = 0; x < width; ++x) planes[c].push_back(opaque[std::size_t(x) * 4 + c]);
        std::vector<std::uint8_t> fromPlanes(width * 4);
        const auto bytes = [](const std::vector<std::uint16_t>& v) { return reinterpret_cast<const std::uint8_t*>(v.data()); };
        standardOfPlanes(from, {bytes(planes[0]), bytes(planes[1]), bytes(planes[2])}, width * 2,
                         {PixelRows::Layout::bgra8, fromPlanes.data(), width * 4, false}, width, 1);
        int differing = 0, planesDiffering = 0;
        for (int x = 0; x + 1 < width; ++x) {
            differing += std::memcmp(&out[0][std::size_t(x) * 4], &out[1][std::size_t(x) * 4], 4) != 0;
            planesDiffering += std::memcmp(&fromPlanes[std::size_t(x) * 4], &out[1][std::size_t(x) * 4], 4) != 0;
        }
        EXPECT_EQ(differing, 0) << (from == PictureSignal::hlg ? "HLG" : "PQ");
        EXPECT_EQ(out[1][(width - 1) * 4 + 3], 117);  // 30000 of 65535, not taken for opaque
        EXPECT_EQ(planesDiffering, 0) << (from == PictureSignal::hlg ? "HLG" : "PQ");
    }
}

// Every grey of a 10-bit HLG source, brought into standard range: an
// opaque pixel gets the same code premultiplied (as a composed frame is) or
// not (as a reader gives it), the greys never darken as the signal rises,
// and below the tone map's knee each is the nearest standard code to its
// light (within a tenth of a level of the halfway point).
TEST(PictureSignal, HlgGreysComeIntoStandardRangeAtTheirNearestCodes)
{
    constexpr int levels = 1024;
    std::vector<std::uint16_t> in(levels * 4);
    for (int i = 0; i < levels; ++i) {
        const auto code = std::uint16_t(i * 65535 / (levels - 1));
        in[std::size_t(i) * 4] = in[std::size_t(i) * 4 + 1] = in[std::size_t(i) * 4 + 2] = code;
        in[std::size_t(i) * 4 + 3] = 65535;
    }
    std::array<std::vector<std::uint8_t>, 2> out;
    for (const bool premultiplied : {false, true}) {
        auto& o = out[premultiplied];
        o.resize(levels * 4);
        convertSignal(PictureSignal::hlg, {PixelRows::Layout::rgba16, reinterpret_cast<std::uint8_t*>(in.data()), levels * 8, premultiplied},
                      PictureSignal::standard, {PixelRows::Layout::bgra8, o.data(), levels * 4, premultiplied}, levels, 1);
    }
    EXPECT_EQ(out[0], out[1]);
    const auto hlgLight = [](double v) { return v <= 0.5 ? v * v / 3 : (std::exp((v - 0.55991073) / 0.17883277) + 0.28466892) / 12; };
    const double white = hlgLight(0.75);
    for (int i = 0; i < levels; ++i) {
        const std::uint8_t* p = &out[0][std::size_t(i) * 4];
        EXPECT_EQ(p[0], p[1]);
        EXPECT_EQ(p[1], p[2]);
        EXPECT_EQ(p[3], 255);
        if (i > 0) {
            EXPECT_GE(p[1], out[0][std::size_t(i - 1) * 4 + 1]) << "grey " << i;
        }
        const double light = hlgLight(in[std::size_t(i) * 4] / 65535.0) / white;
        if (light <= 0.9) {
            EXPECT_NEAR(p[1], std::pow(light, 1 / 2.4) * 255, 0.6) << "grey " << i;
        }
    }
    EXPECT_EQ(out[0][1], 0);
    EXPECT_EQ(out[0][(levels - 1) * 4 + 1], 255);
}

// Posters and the frames of the preview and export, at the file's size and
// scaled down (as the preview and posters read them): the patches of every
// coding read as ffmpeg reads them with the matrix and range its tags name.
TEST(SourcePictures, EveryReaderUsesTheFramesOwnMatrixAndRange)
{
    for (const test::Coding& coding : test::standardCodings()) {
        SCOPED_TRACE(coding.name);
        test::TempDir dir;
        const auto source = test::makeChartVideo(dir, coding);
        const QImage reference = test::decodedRgb(source, 0.5, coding.matrix, coding.range);
        std::vector<QImage> reads;
        for (const int divisor : {1, 2}) {
            const QSize most = divisor == 1 ? QSize() : coding.size / divisor;
            const auto frame = VideoFrameReader(source, most.width(), most.height()).frameAt(0.5);
            ASSERT_TRUE(frame);
            reads.push_back(imageOf(*frame));
            VideoFile(source).frames({0.5}, std::max(most.width(), most.height()), 0.1, [&](std::size_t, std::optional<Picture> p) {
                if (p) reads.push_back(imageOf(*p));
            });
            ASSERT_EQ(reads.size(), std::size_t(2 * divisor));
        }
        for (const QImage& read : reads) {
            ASSERT_EQ(read.width() * coding.size.height(), read.height() * coding.size.width()) << "the shape is kept";
            const double scale = double(read.width()) / coding.size.width();
            for (const test::Patch& patch : test::chartPatches(coding.size)) {
                const QRect middle = test::middleHalf(patch.where);
                const QColor got = test::meanColour(read, scaledRect(middle, scale));
                EXPECT_LE(test::channelDifference(got, test::meanColour(reference, middle)), 2)
                    << patch.name << " read " << got.name().toStdString() << " at " << read.width() << " wide, ffmpeg "
                    << test::meanColour(reference, middle).name().toStdString();
            }
        }
    }
}

// Rows of exactly width × 4 bytes made the converter stop short of the
// last pixels at these widths: black, alpha included. Each width is read
// from a picture of that width and scaled down from one twice as wide.
TEST(SourcePictures, EveryColumnIsReadAtEveryWidth)
{
    for (const int width : {100, 180, 1078, 176, 540}) {
        for (const int divisor : {1, 2}) {
            SCOPED_TRACE(std::to_string(width) + " wide from " + std::to_string(width * divisor));
            test::TempDir dir;
            const auto source = test::makeChartVideo(dir, test::bt709Coding({width * divisor, 64 * divisor}));
            const auto frame = VideoFrameReader(source, divisor == 1 ? 0 : width, divisor == 1 ? 0 : 64).frameAt(0.5);
            ASSERT_TRUE(frame);
            ASSERT_EQ(frame->width, width);
            const QImage read = imageOf(*frame);
            for (int x = width - 8; x < width; ++x) {
                EXPECT_EQ(qAlpha(read.pixel(x, 10)), 255) << "column " << x;
                EXPECT_GT(test::meanColour(read, QRect(x, 0, 1, read.height())).lightness(), 40) << "column " << x;
            }
        }
    }
}

// A camera's 1440 × 1080 of 4:3 pixels: the probe, the frame reader and the
// poster all see 1920 × 1080.
TEST(SourcePictures, PixelsThatAreNotSquareAreShownAtTheirDisplayedSize)
{
    test::TempDir dir;
    const auto source = test::makeMedia(dir / "hdv.mp4", "-f lavfi -i testsrc2=s=1440x1080:r=10:d=1 -vf setsar=4/3 "
                                                         "-c:v libx264 -preset ultrafast -pix_fmt yuv420p");
    const auto facts = probeVideo(source);
    ASSERT_TRUE(facts);
    EXPECT_EQ(facts->width, 1920);
    EXPECT_EQ(facts->height, 1080);
    EXPECT_EQ(VideoFile(source).facts().width, 1920);
    const auto frame = VideoFrameReader(source, 480, 480).frameAt(0.5);
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->width, 480);
    EXPECT_EQ(frame->height, 270);
    VideoFile(source).frames({0.5}, 320, 0.1, [&](std::size_t, std::optional<Picture> p) {
        ASSERT_TRUE(p);
        EXPECT_EQ(p->width, 320);
        EXPECT_EQ(p->height, 180);
    });
}

// A recording cut off part-way keeps the header of the whole: MKV states
// its length at the start, MP4 written for streaming lists every packet
// there. Each is as long as the packets it holds; whole files are as long
// as they say and are not called short.
TEST(SourcePictures, AFileCutShortIsAsLongAsWhatItHolds)
{
    test::TempDir dir;
    const std::string picture = "-f lavfi -i testsrc2=s=160x96:r=25:d=10 -f lavfi -i sine=d=10 -c:v libx264 -preset ultrafast -g 25 -c:a aac ";
    for (const char* name : {"talk.mkv", "talk.mp4"}) {
        SCOPED_TRACE(name);
        const auto whole = test::makeMedia(dir / name, picture + (std::string(name).ends_with("mp4") ? "-movflags +faststart" : ""));
        const auto wholeFacts = probeVideo(whole);
        ASSERT_TRUE(wholeFacts);
        EXPECT_NEAR(wholeFacts->fileDuration, 10, 0.1);
        EXPECT_FALSE(wholeFacts->statedDuration);

        const std::string bytes = test::readFile(whole);
        const auto cut = dir / ("cut-" + std::string(name));
        test::writeFile(cut, std::string_view(bytes).substr(0, bytes.size() * 6 / 10));
        const auto facts = probeVideo(cut);
        ASSERT_TRUE(facts);
        ASSERT_TRUE(facts->statedDuration);
        EXPECT_NEAR(*facts->statedDuration, 10, 0.1);
        EXPECT_GT(facts->fileDuration, 4);
        EXPECT_LT(facts->fileDuration, 7.5);
        EXPECT_LE(facts->trackEnd, facts->fileDuration + 0.01);
        EXPECT_LE(audioTrackEnd(cut).value_or(99), facts->fileDuration + 0.01);
        EXPECT_NEAR(VideoFile(cut).facts().duration, facts->fileDuration, 0.01);
        // The last frames it holds can be read.
        EXPECT_TRUE(VideoFrameReader(cut).frameAt(facts->fileDuration - 0.2));
    }
    // Raw sound files, larger than the end that is read of a file, number
    // their packets from wherever reading starts: their end says nothing,
    // and music or a voice-over is as long as it says.
    for (const auto& [name, codec, seconds] : {std::tuple{"music.wav", "pcm_s16le", 10.0}, {"music.mp3", "libmp3lame -b:a 320k", 40.0}}) {
        SCOPED_TRACE(name);
        const auto sound = test::makeMedia(dir / name, "-f lavfi -i sine=d=" + std::to_string(seconds) + " -ac 2 -ar 48000 -c:a " + codec);
        ASSERT_GT(std::filesystem::file_size(sound), 1u << 20);
        EXPECT_NEAR(audioTrackEnd(sound).value_or(0), seconds, 0.1);
    }
}
