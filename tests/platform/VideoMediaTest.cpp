#include "platform/UsableCores.h"
#include "platform/media/AudioTrackReader.h"
#include "platform/media/MediaError.h"
#include "platform/media/VideoFile.h"
#include "platform/media/VideoFrameReader.h"
#include "platform/media/VideoProbe.h"
#include "support/TestSupport.h"
#include "support/TestVideos.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>

using namespace vt;
using namespace vt::media;
using vt::test::run;
using vt::test::shellQuote;
using vt::test::TempDir;
using vt::test::makeCountingVideo;

namespace {

int frameNumber(const VideoFrame& f)
{
    return vt::test::countedFrame(f.pixels.data() + (f.height / 2) * f.bytesPerLine + (f.width / 2) * 4);
}

}  // namespace

TEST(VideoProbe, ReadsSizeRotationRateAndLength)
{
    TempDir dir;
    auto plain = makeCountingVideo(dir, "plain.mp4", {.rate = 25, .frames = 25});
    auto turned = vt::test::withRotateTag(plain, 90);

    auto facts = probeVideo(plain);
    ASSERT_TRUE(facts);
    EXPECT_EQ(facts->width, 64);
    EXPECT_EQ(facts->height, 48);
    EXPECT_EQ(facts->rotation, 0);
    EXPECT_NEAR(facts->nominalFrameRate, 25, 0.01);
    EXPECT_NEAR(facts->fileDuration, 1.0, 0.05);
    EXPECT_FALSE(facts->isHDR);
    EXPECT_EQ(probeVideo(turned)->rotation, 270);

    auto sound = dir / "sound.m4a";
    ASSERT_EQ(run("ffmpeg -v error -y -f lavfi -i sine=d=1 " + shellQuote(sound.string())), 0);
    EXPECT_FALSE(probeVideo(sound));
    EXPECT_NEAR(audioTrackEnd(sound).value_or(0), 1.0, 0.05);
    EXPECT_FALSE(audioTrackEnd(plain));
    auto junk = dir / "junk.mp4";
    vt::test::writeFile(junk, "not a video");
    EXPECT_THROW(probeVideo(junk), MediaError);
}

// A one-picture track before the recording, the recording marked as the
// one to show, as in a file a tool saved with its cover first: the probe,
// the frame reader and the still frames all take the recording, as players
// do. A cover stored as such is never the video, even of a file of sound.
TEST(VideoTrack, IsTheOnePlayersShowNotAPictureTrackBeforeIt)
{
    TempDir dir;
    const auto covered = vt::test::makeMedia(dir / "covered.mkv",
                                             "-f lavfi -i color=c=red:s=600x600:r=25:d=0.04 -f lavfi -i color=c=blue:s=160x288:r=30:d=2 "
                                             "-map 0 -map 1 -c:v libx264 -preset ultrafast -pix_fmt yuv420p "
                                             "-disposition:v:0 0 -disposition:v:1 default");
    const auto facts = probeVideo(covered);
    ASSERT_TRUE(facts);
    EXPECT_EQ(facts->width, 160);
    EXPECT_EQ(facts->height, 288);
    EXPECT_NEAR(facts->nominalFrameRate, 30, 0.01);
    EXPECT_NEAR(facts->trackEnd, 2, 0.05);

    const auto isBlue = [](const std::uint8_t* bgra) { return bgra[0] > 200 && bgra[1] < 60 && bgra[2] < 60; };
    VideoFrameReader reader(covered);
    for (const double time : {0.0, 1.0, 1.9}) {
        const auto frame = reader.frameAt(time);
        ASSERT_TRUE(frame) << "at " << time;
        EXPECT_EQ(frame->width, 160);
        EXPECT_TRUE(isBlue(frame->pixels.data() + (frame->height / 2) * frame->bytesPerLine + frame->width * 2)) << "at " << time;
    }
    VideoFile stills(covered);
    EXPECT_EQ(stills.facts().width, 160);
    int seen = 0;
    stills.frames({0.5, 1.5}, 0, 0.1, [&](std::size_t, std::optional<Picture> picture) {
        ASSERT_TRUE(picture);
        EXPECT_EQ(picture->height, 288);
        EXPECT_TRUE(isBlue(picture->bgra.data() + (picture->height / 2 * picture->width + picture->width / 2) * 4));
        ++seen;
    });
    EXPECT_EQ(seen, 2);

    const auto sound = vt::test::makeMedia(dir / "song.m4a", "-f lavfi -i sine=d=1 -f lavfi -i color=c=red:s=64x64:d=0.04 -map 0 -map 1 "
                                                             "-c:a aac -c:v mjpeg -disposition:v attached_pic");
    EXPECT_FALSE(probeVideo(sound)) << "cover art is no video";
    EXPECT_FALSE(VideoFile(sound).hasVideo());
    EXPECT_THROW(VideoFrameReader{sound}, MediaError);
}

TEST(VideoFrameReader, FindsTheFrameOnScreenAtAnyTimeInAnyOrder)
{
    TempDir dir;
    // Constant 10 fps, and a variable rate: ten frames 0.1 s apart, then
    // ten 0.04 s apart from 1.0 s on.
    auto constant = makeCountingVideo(dir, "cfr.mp4");
    auto variable = makeCountingVideo(dir, "vfr.mp4", {.rate = 25, .frames = 20, .timing = "if(lt(N,10),N*0.1,1+(N-10)*0.04)"});
    struct Case {
        std::filesystem::path file;
        double time;
        int frame;
    };
    const Case cases[] = {
        {constant, 0.0, 0},  {constant, 1.55, 15}, {constant, 0.34, 3},  {constant, 0.3, 3},   {constant, 1.99, 19},
        {constant, 0.05, 0}, {constant, 1.0, 10},  {variable, 0.95, 9},  {variable, 1.05, 11}, {variable, 1.2, 15},
        {variable, 0.5, 5},  {variable, 1.37, 19}, {variable, -0.5, 0},
    };
    VideoFrameReader cfr(constant), vfr(variable);
    for (const Case& c : cases) {
        VideoFrameReader& reader = c.file == constant ? cfr : vfr;
        auto frame = reader.frameAt(c.time);
        ASSERT_TRUE(frame) << c.time;
        EXPECT_EQ(frameNumber(*frame), c.frame) << c.file.filename() << " at " << c.time;
        EXPECT_EQ(frame->width, 64);
    }
    EXPECT_FALSE(cfr.frameAt(2.5));
    EXPECT_EQ(frameNumber(*cfr.frameAt(0.72)), 7) << "a read after the end seeks back";
}

TEST(VideoFrameReader, ScalesDownWithinTheBoxAndTakesCloseFramesWithATolerance)
{
    TempDir dir;
    auto file = makeCountingVideo(dir, "cfr.mp4");
    VideoFrameReader reader(file, 32, 32);
    auto frame = reader.frameAt(0.26, 0.2);
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->width, 32);
    EXPECT_EQ(frame->height, 24);
    EXPECT_NEAR(frame->time, 0.26, 0.2);
    EXPECT_LE(std::abs(frameNumber(*frame) - 2.6), 2.0);
}

// Phones and webcams store B-frames, so a keyframe is decoded a few frames
// before it shows, and an MP4 indexes it by that earlier decode time. Read
// on frame by frame, such a file is decoded once through without a seek.
TEST(VideoFrameReader, ReadsOnAcrossKeyframesOfReorderedVideoWithoutSeeking)
{
    TempDir dir;
    constexpr int fps = 30, frames = 96;
    const std::string source = "-f lavfi -i testsrc2=s=160x90:r=30:d=3.2 ";
    const std::pair<std::string, std::string> files[] = {
        {"hevc.mp4", "-c:v libx265 -pix_fmt yuv420p10le -x265-params keyint=30:min-keyint=30:bframes=3:scenecut=0:log-level=none"},
        {"h264.mp4", "-c:v libx264 -g 30 -keyint_min 30 -sc_threshold 0 -bf 3 -pix_fmt yuv420p"},
    };
    for (const auto& [name, codec] : files) {
        VideoFrameReader reader(vt::test::makeMedia(dir / name, source + codec));
        for (int n = 0; n < frames; ++n) {
            const auto frame = reader.frameAt(double(n) / fps);
            ASSERT_TRUE(frame) << name << " frame " << n;
            EXPECT_NEAR(frame->time, double(n) / fps, 1e-3) << name << " frame " << n;
        }
        EXPECT_EQ(reader.work().seeks, 1) << name << ": only the first read seeks";
        EXPECT_EQ(reader.work().decoded, frames) << name << ": every frame is decoded once";

        // Frame 28 is past the decode time of the keyframe at frame 30 but
        // shows before it: a jump there decodes on rather than seek.
        VideoFrameReader jumping(dir / name);
        ASSERT_TRUE(jumping.frameAt(0));
        const auto frame = jumping.frameAt(28.0 / fps);
        ASSERT_TRUE(frame);
        EXPECT_NEAR(frame->time, 28.0 / fps, 1e-3) << name;
        EXPECT_EQ(jumping.work().seeks, 1) << name << ": the jump did not seek";

        // Frames 29 and 59 also show before the keyframe after them: read
        // first, or jumped to from far behind, they are sought, and the seek
        // lands on the keyframe before them, not on the one that follows.
        for (const auto& [from, to] : {std::pair{-1, 29}, std::pair{0, 59}}) {
            VideoFrameReader seeking(dir / name);
            if (from >= 0) {
                ASSERT_TRUE(seeking.frameAt(double(from) / fps));
            }
            const auto sought = seeking.frameAt(double(to) / fps);
            ASSERT_TRUE(sought);
            EXPECT_NEAR(sought->time, double(to) / fps, 1e-3) << name << " frame " << to;
        }
    }
}

// A player fallen behind its clock reads every third frame catching up: the
// frames nothing refers to are not decoded, and each picture is the one on
// screen or a reference frame shortly before it. Read exactly again, a frame
// the catch-up left undecoded is decoded after all.
TEST(VideoFrameReader, CatchingUpLeavesFramesNothingRefersToUndecoded)
{
    TempDir dir;
    constexpr int fps = 30, frames = 60;
    // Two B-frames between reference frames, none of them referred to.
    const auto file = vt::test::makeMedia(dir / "b.mp4", "-f lavfi -i testsrc2=s=160x90:r=30:d=2 -c:v libx264 -g 30 -bf 2 "
                                                         "-x264-params b-adapt=0:b-pyramid=none -pix_fmt yuv420p");
    VideoFrameReader reader(file);
    for (int n = 0; n < frames; n += 3) {
        const int wanted = n + 1;  // a B-frame
        const auto frame = reader.frameAt(double(wanted) / fps, 0, ReadPace::catchingUp);
        ASSERT_TRUE(frame) << wanted;
        EXPECT_LE(frame->time, double(wanted) / fps + 1e-3) << wanted;
        EXPECT_GE(frame->time, double(wanted - 2) / fps - 1e-3) << wanted;
    }
    EXPECT_EQ(reader.work().seeks, 1);
    EXPECT_LE(reader.work().decoded, frames / 3 + 8) << "only the reference frames, and a few in flight";

    // Caught up from frame 1 to frame 13, the B-frames 13 and 14 went into
    // the decoder while catching up: playing on shows frame 12 in their
    // place, an exact read decodes them.
    VideoFrameReader again(file);
    ASSERT_TRUE(again.frameAt(1.0 / fps));
    const auto caught = again.frameAt(13.0 / fps, 0, ReadPace::catchingUp);
    ASSERT_TRUE(caught);
    EXPECT_NEAR(caught->time, 12.0 / fps, 1e-3);
    const auto played = again.frameAt(14.0 / fps, 0, ReadPace::playing);
    ASSERT_TRUE(played);
    EXPECT_NEAR(played->time, 12.0 / fps, 1e-3) << "the reference frame before it stands in";
    EXPECT_EQ(again.work().seeks, 1) << "playing on does not go back for a frame left undecoded";
    const auto exact = again.frameAt(14.0 / fps);
    ASSERT_TRUE(exact);
    EXPECT_NEAR(exact->time, 14.0 / fps, 1e-3) << "an exact read decodes it";
}

// The decoder runs on the cores this process can keep busy (its affinity
// and its control groups' quota), as the still frames' decoder does, not on
// every core libavcodec finds.
TEST(VideoFrameReader, DecodesOnTheUsableCores)
{
    TempDir dir;
    const vt::test::PinnedThread pinned(2);  // the decoder's threads start from here
    if (pinned.cores() < 2) GTEST_SKIP() << "on one core every choice is one thread";
    VideoFrameReader reader(makeCountingVideo(dir, "cfr.mp4"));
    ASSERT_TRUE(reader.frameAt(0.5));
    EXPECT_EQ(reader.work().threads, int(usableCores()));
}

TEST(AudioTrackReader, SeeksToTheExactSampleInTheOutputRate)
{
    TempDir dir;
    // Silence until 1 s, then a tone; stored at 44.1 kHz mono, read at 48 kHz stereo.
    auto file = dir / "step.m4a";
    ASSERT_EQ(run("ffmpeg -v error -y -f lavfi -i \"aevalsrc='if(gte(t,1),0.5*sin(2*PI*440*t),0)':s=44100:d=2\" -c:a pcm_s16le " +
                  shellQuote((dir / "step.wav").string())),
              0);
    file = dir / "step.wav";
    AudioTrackReader reader(file, {48000, 2});
    reader.seek(48000 * 9 / 10);
    AudioBuffer chunk = reader.read(9600);
    ASSERT_EQ(chunk.frameLength(), 9600);
    ASSERT_EQ(chunk.planes.size(), 2u);
    int onset = -1;
    for (int i = 0; i < 9600; ++i)
        if (std::abs(chunk.planes[0][std::size_t(i)]) > 0.05f) {
            onset = i;
            break;
        }
    EXPECT_NEAR(onset, 4800, 60) << "the tone starts 0.1 s after the seek";
    EXPECT_EQ(reader.position(), 48000 * 9 / 10 + 9600);

    reader.seek(48000 * 19 / 10);
    EXPECT_NEAR(double(reader.read(48000).frameLength()), 4800, 10) << "fewer frames at the end";
    EXPECT_EQ(reader.read(100).frameLength(), 0);
    EXPECT_THROW(AudioTrackReader(dir / "missing.wav", {48000, 2}), MediaError);
}
