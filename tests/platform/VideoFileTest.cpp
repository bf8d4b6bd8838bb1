#include "platform/media/MediaError.h"
#include "platform/media/VideoFile.h"

#include "platform/UsableCores.h"
#include "support/TestSupport.h"
#include "support/TestVideos.h"

#include <gtest/gtest.h>

namespace vt {
namespace {

TEST(VideoFile, FactsAndTheFrameNearestEachTime)
{
    test::TempDir dir;
    // One second of black, then one of white, at 10 frames a second.
    const auto video = dir / "halves.mp4";
    ASSERT_EQ(test::run("ffmpeg -v error -y -f lavfi -i color=c=black:s=64x32:r=10:d=1 -f lavfi -i color=c=white:s=64x32:r=10:d=1 "
                        "-filter_complex concat=n=2:v=1 -c:v libx264 -preset ultrafast -pix_fmt yuv420p " +
                        test::shellQuote(video.string())),
              0);
    media::VideoFile file(video);
    ASSERT_TRUE(file.hasVideo());
    const media::VideoFacts facts = file.facts();
    EXPECT_EQ(facts.width, 64);
    EXPECT_EQ(facts.height, 32);
    EXPECT_EQ(facts.rotation, 0);
    EXPECT_NEAR(facts.fps, 10, 0.01);
    EXPECT_NEAR(facts.duration, 2, 0.05);
    EXPECT_FALSE(facts.isHDR);

    std::vector<std::optional<int>> brightness;
    file.frames({0.93, 1.04, 1.9, 5}, 16, 1.0, [&](std::size_t, std::optional<media::Picture> picture) {
        brightness.push_back(picture ? std::optional(int(picture->bgra[0])) : std::nullopt);
        if (picture) {
            EXPECT_EQ(picture->width, 16);
        }
    });
    ASSERT_EQ(brightness.size(), 4u);
    EXPECT_LT(brightness[0].value_or(255), 60);   // 0.9 s is nearer than 1.0 s
    EXPECT_GT(brightness[1].value_or(0), 200);    // 1.0 s is nearer than 0.9 s
    EXPECT_GT(brightness[2].value_or(0), 200);
    EXPECT_FALSE(brightness[3]);                 // no frame within a second of 5 s

    test::writeFile(dir / "junk.mp4", "junk");
    EXPECT_THROW(media::VideoFile(dir / "junk.mp4"), media::MediaError);
}

// A frame every half second of a phone-like video (B-frames, a keyframe
// every 30 frames), as the face tracker reads it: each result is still the
// frame nearest its time, but the pictures between the times that nothing
// refers to are passed over, and decoding runs on every usable core.
TEST(VideoFile, SparseTimesPassOverPicturesNothingRefersTo)
{
    test::TempDir dir;
    const test::PinnedThread pinned(3);  // the decoder's threads start from here
    // Frame n shows grey 16 + 8 (n mod 28).
    const auto video = dir / "phone.mp4";
    ASSERT_EQ(test::run("ffmpeg -v error -y -f lavfi -i nullsrc=s=64x48:r=30:d=6 -vf \"geq=lum='16+8*mod(N,28)':cb=128:cr=128\" "
                        "-c:v libx264 -preset ultrafast -bf 3 -g 30 -pix_fmt yuv420p " + test::shellQuote(video.string())),
              0);
    media::VideoFile file(video);
    std::vector<double> times;
    for (int i = 0; i < 12; ++i) times.push_back(0.5 * i);
    std::vector<int> shown;
    file.frames(times, 0, 0.25, [&](std::size_t i, std::optional<media::Picture> picture) {
        ASSERT_TRUE(picture) << "at " << times[i] << " s";
        shown.push_back(test::countedFrame(picture->bgra.data() + (picture->width * 24 + 32) * 4));
    });
    ASSERT_EQ(shown.size(), times.size());
    for (std::size_t i = 0; i < times.size(); ++i) EXPECT_EQ(shown[i], 15 * int(i) % 28) << "at " << times[i] << " s";

    const media::VideoFile::Effort effort = file.effort();
    EXPECT_EQ(effort.threads, int(usableCores()));
    // Up to 5.5 s, 166 frames were shown; without B-frames that nothing refers to, about half.
    EXPECT_LT(effort.decoded, 166u * 3 / 4);
    EXPECT_GE(effort.decoded, times.size());
}

}  // namespace
}  // namespace vt
