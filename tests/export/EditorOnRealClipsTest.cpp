// The open editor on real generated clips, through to the export: the
// project's video facts come from every clip, each probed once; the audio
// cleanup reaches a clip added while it is on, an export waits for a
// cleanup still running, and an entrance is written frame by frame as far
// as it has got at each frame's own time.

#include "editor/AudioCleanupJobs.h"
#include "editor/ClipMediaService.h"
#include "editor/EditorModel.h"
#include "editor/SoundPictureJobs.h"
#include "export/CompositionExportComposer.h"
#include "export/EditorExportHost.h"
#include "export/ExportAction.h"
#include "export/Exporter.h"
#include "FakeExportHost.h"
#include "platform/MediaProbe.h"
#include "SettingsSandbox.h"
#include "support/TestSupport.h"
#include "support/TestVideos.h"
#include "support/Waits.h"

#include <QImage>
#include <QTest>

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <map>
#include <mutex>
#include <optional>

namespace vt::test {
namespace {

// The cap on every qWaitFor in these tests, so a job that never finishes fails its test instead of
// hanging the run.
constexpr int kWaitMs = vt::test::kHangCapMs;

// Probes through the real engine, counting the probes of each file.
class CountingMedia final : public EditorMedia {
public:
    // The count goes up under the lock before the real probe runs, so probes from any thread are
    // counted; the probe itself runs outside the lock, so probes of different files are not held
    // up behind one another.
    std::optional<SourceVideoInfo> probeVideo(const std::string& path) override
    {
        {
            std::lock_guard guard(lock_);
            ++probes_[path];
        }
        return real_.probeVideo(path);
    }
    // These overrides hand each call straight to the real service; only video probes are counted.
    std::optional<QImage> frame(const std::string& path, double seconds) override { return real_.frame(path, seconds); }
    std::optional<double> duration(const std::string& path) override { return real_.duration(path); }
    std::vector<float> peaks(const std::string& path) override { return real_.peaks(path); }
    std::optional<QImage> thumbnail(const BRoll& item) override { return real_.thumbnail(item); }
    std::vector<Filmstrip::Frame> filmstrip(const std::string& path, double lower, double upper, int maxCount) override
    {
        return real_.filmstrip(path, lower, upper, maxCount);
    }
    std::vector<Filmstrip::Frame> framesAtSource(const std::vector<ClipSpan>& spans, const std::vector<double>& times,
                                                 int maxSize) override
    {
        return real_.framesAtSource(spans, times, maxSize);
    }
    // Keyed by the path string, which must match the string the editor passed in; operator[]
    // inserts a zero, so a file never probed reads 0.
    int probes(const std::filesystem::path& file)
    {
        std::lock_guard guard(lock_);
        return probes_[file.string()];
    }

private:
    // The engine every call is forwarded to.
    ClipMediaService real_;
    // Guards probes_ alone, since the editor may probe from worker threads.
    std::mutex lock_;
    // Probe count per path string.
    std::map<std::string, int> probes_;
};

// A test-pattern video at `rate` frames a second, HDR (10-bit HEVC, HLG) or
// standard range, `seconds` long, with `sound` (padded with silence) or none.
std::filesystem::path video(const TempDir& dir, const std::string& name, int rate, bool hdr, double seconds,
                            const std::optional<std::filesystem::path>& sound = std::nullopt)
{
    // A 128x72 moving test pattern at the given rate and length; with a sound file, its audio is
    // the second input and apad pads it with silence so it is never shorter than the picture.
    std::string args = "-f lavfi -i testsrc2=s=128x72:r=" + std::to_string(rate) + ":d=" + std::to_string(seconds) + " ";
    if (sound) args += "-i " + shellQuote(sound->string()) + " -af apad -c:a aac ";
    // The HDR branch tags the 10-bit HEVC stream with BT.2020 primaries and the HLG transfer
    // (arib-std-b67), so probing reports it as HDR.
    args += hdr ? "-c:v libx265 -preset ultrafast -x265-params log-level=error -pix_fmt yuv420p10le "
                  "-color_primaries bt2020 -color_trc arib-std-b67 -colorspace bt2020nc "
                : "-c:v libx264 -preset ultrafast -pix_fmt yuv420p ";
    // The -t cuts the output to `seconds`; without it the apad'd audio would run on without end.
    return makeMedia(dir / (name + ".mp4"), args + "-t " + std::to_string(seconds));
}

// The duration is the one given, not probed from the file.
VideoClip clipOf(const std::filesystem::path& file, double seconds)
{
    VideoClip clip;
    clip.path = file.string();
    clip.name = file.stem().string();
    clip.duration = seconds;
    return clip;
}

Project projectOf(std::vector<VideoClip> clips)
{
    Project p;
    p.name = "Talk";
    p.localeID = "en-US";
    p.clips = std::move(clips);
    p.syncClips();
    return p;
}

// The sound of a media file as 16 kHz mono samples.
std::vector<float> samples(const TempDir& dir, const std::filesystem::path& file)
{
    // ffmpeg writes the mono 16 kHz track as raw 32-bit little-endian floats; the bytes are copied
    // into floats, and the division drops any trailing bytes short of a whole sample.
    const auto raw = dir / (file.stem().string() + ".f32");
    makeMedia(raw, "-i " + shellQuote(file.string()) + " -ac 1 -ar 16000 -f f32le");
    const std::string bytes = readFile(raw);
    std::vector<float> out(bytes.size() / sizeof(float));
    std::memcpy(out.data(), bytes.data(), out.size() * sizeof(float));
    return out;
}

using Colour = std::array<double, 3>;

// The mean colour of the middle quarter of every frame of a `w` by `h`
// video, as decoded.
std::vector<Colour> middleColours(const std::filesystem::path& video, int w, int h)
{
    // Every frame is decoded to packed RGB, three bytes a pixel, one after another on stdout: a
    // 72x128 frame is 27648 bytes.
    const std::string raw = commandOutput("ffmpeg -v error -i " + shellQuote(video.string()) + " -f rawvideo -pix_fmt rgb24 -");
    const std::size_t frame = std::size_t(w) * std::size_t(h) * 3;
    std::vector<Colour> colours;
    // Stops at the last whole frame, so a cut-short tail is ignored.
    for (std::size_t at = 0; at + frame <= raw.size(); at += frame) {
        Colour sum{};
        // The middle half in each direction: for 72x128, columns 18 to 53 and rows 32 to 95, 36 x
        // 64 = 2304 pixels, the same count the mean divides by below.
        for (int y = h / 4; y < 3 * h / 4; ++y)
            for (int x = w / 4; x < 3 * w / 4; ++x)
                for (std::size_t c = 0; c < 3; ++c)
                    sum[c] += static_cast<unsigned char>(raw[at + std::size_t(y * w + x) * 3 + c]);
        for (double& channel : sum) channel /= double(w / 2) * double(h / 2);
        colours.push_back(sum);
    }
    return colours;
}

// Where `c` lies on the way from colour `from` (0) to colour `to` (1).
double shareOfTheWay(const Colour& c, const Colour& from, const Colour& to)
{
    // Projects `c` onto the line from `from` to `to`: dot(c - from, to - from) / |to - from|².
    // From (0,0,0) to (100,0,0), c = (40,10,0) gives 4000 / 10000 = 0.4. The caller first checks
    // the two colours lie over 100 apart, so the length is never zero there.
    double along = 0, length = 0;
    for (std::size_t i = 0; i < 3; ++i) {
        along += (c[i] - from[i]) * (to[i] - from[i]);
        length += (to[i] - from[i]) * (to[i] - from[i]);
    }
    return along / length;
}

// Root mean square: {3, 4} gives sqrt(25 / 2) ≈ 3.54; empty input gives 0.
double rms(const std::vector<float>& x)
{
    double sum = 0;
    for (float v : x) sum += double(v) * v;
    return x.empty() ? 0 : std::sqrt(sum / double(x.size()));
}

// Each test gets its own temp dir, with XDG_DATA_HOME pointed inside it and settings sandboxed;
// dir is declared first because data's initializer reads it.
class EditorOnRealClips : public ::testing::Test {
protected:
    TempDir dir;
    ScopedEnv data{"XDG_DATA_HOME", (dir / "data").string()};
    SettingsSandbox settings;
    std::shared_ptr<CountingMedia> media = std::make_shared<CountingMedia>();

    // Every probe, frame and waveform the editor asks for goes through the counting media; a load
    // that does not finish in time is recorded as a failure, but the editor is still returned.
    std::unique_ptr<EditorModel> open(Project project)
    {
        EditorServices services;
        services.media = media;
        auto editor = std::make_unique<EditorModel>(std::move(project), nullptr, std::move(services));
        EXPECT_TRUE(QTest::qWaitFor([&] { return !editor->isLoading(); }, kWaitMs));
        return editor;
    }
};

// Clips of 2, 1.5 and 1 s at 30, 60 and 25 fps: the summed duration goes 2 → 3.5 → 4.5 s and the
// rate is the highest, 60, while one standard-range clip turns HDR off even though HDR was asked
// for.
TEST_F(EditorOnRealClips, TheVideoFactsAreThoseOfEveryClipEachProbedOnce)
{
    const auto hdr30 = video(dir, "hdr30", 30, true, 2);
    const auto sdr60 = video(dir, "sdr60", 60, false, 1.5);
    const auto sdr25 = video(dir, "sdr25", 25, false, 1);
    auto editor = open(projectOf({clipOf(hdr30, 2)}));
    EditorExportHost host(*editor, std::make_shared<CompositionExportComposer>());
    ExportAction action(host);
    ExportSettings wanted = action.exportSettings();
    wanted.hdr = true;
    action.setExportSettings(wanted);
    ASSERT_TRUE(editor->source());
    EXPECT_TRUE(editor->source()->isHDR);
    EXPECT_TRUE(action.resolvedExport().hdr);

    // A 60 fps standard-range clip after it: the export follows both.
    editor->addClip(sdr60.string());
    // Waits for both the clip count and the summed facts, since fps only passes 30 once the 60 fps
    // clip is counted.
    ASSERT_TRUE(QTest::qWaitFor([&] { return editor->project().clips->size() == 2 && editor->source()->fps > 30; }, kWaitMs));
    const SourceVideoInfo& facts = *editor->source();
    EXPECT_NEAR(facts.fps, 60, 0.01);
    EXPECT_FALSE(facts.isHDR);
    EXPECT_NEAR(facts.duration, editor->project().sourceDuration, 1e-9);
    EXPECT_NEAR(facts.duration, 3.5, 0.05);
    EXPECT_EQ(facts.naturalWidth, 128);
    EXPECT_EQ(action.resolvedExport().fps, 60);
    EXPECT_FALSE(action.resolvedExport().hdr);

    // More clip-list changes read only the new file.
    editor->addClip(sdr25.string(), 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return editor->project().clips->size() == 3 && editor->clipInfo().size() == 3; }, kWaitMs));
    int summedUp = 0;
    // Connected only after the add has settled, so only the move's reload counts.
    QObject::connect(editor.get(), &EditorModel::sourceChanged, [&] { ++summedUp; });
    editor->moveClip(editor->project().clips->front().id, 2);
    ASSERT_TRUE(QTest::qWaitFor([&] { return summedUp > 0; }, kWaitMs));  // the reload after the move
    EXPECT_EQ(editor->project().clips->back().path, sdr25.string());
    // Three clip-list changes, yet each file was probed exactly once.
    for (const auto& file : {hdr30, sdr60, sdr25}) EXPECT_EQ(media->probes(file), 1) << file;
    EXPECT_NEAR(editor->source()->duration, 4.5, 0.05);
    EXPECT_NEAR(editor->source()->fps, 60, 0.01);
}

TEST_F(EditorOnRealClips, AClipAddedWhileCleanupIsOnIsCleanedToo)
{
    const auto first = video(dir, "first", 30, false, 2, spokenWords(dir, "one", "Hello there.", 0));
    const auto second = video(dir, "second", 30, false, 2, spokenWords(dir, "two", "Good morning.", 0));
    Project project = projectOf({clipOf(first, 2)});
    project.audioCleanup = AudioCleanup{};
    auto editor = open(project);
    AudioCleanupJobs& cleanup = SoundPictureJobs::of(*editor).cleanup();
    // The first clip's cleaned audio is ready before the second clip is added, so the cleanup is
    // already on.
    ASSERT_TRUE(QTest::qWaitFor([&] { return cleanup.cleanAudioURL().has_value(); }, kWaitMs));

    editor->addClip(second.string());
    ASSERT_TRUE(QTest::qWaitFor([&] { return editor->project().clips->size() == 2; }, kWaitMs));
    const Uuid added = editor->project().clips->back().id;
    ASSERT_TRUE(QTest::qWaitFor([&] { return editor->cleanAudioURLs().contains(added); }, kWaitMs))
        << "the new clip would play and export its raw voice";
    EXPECT_TRUE(cleanup.cleanAudioURL());
    EXPECT_TRUE(std::filesystem::exists(editor->cleanAudioURLs().at(added)));
    EXPECT_FALSE(cleanup.error());
}

// The voice is mixed in at -24, quiet enough that the cleanup raises its level clearly.
TEST_F(EditorOnRealClips, AnExportStartedAsCleanupIsSwitchedOnCarriesTheCleanedVoice)
{
    const auto quiet = spokenWords(dir, "quiet", "Hello there, this is a test of the cleanup.", -24);
    const auto talk = video(dir, "talk", 30, false, 3, quiet);
    Project project = projectOf({clipOf(talk, 3)});
    project.words = {Word{}};
    project.words[0].text = "Hello";
    project.words[0].start = 0.05;
    project.words[0].end = 2.6;
    auto editor = open(project);
    AudioCleanupJobs& cleanup = SoundPictureJobs::of(*editor).cleanup();
    EditorExportHost host(*editor, std::make_shared<CompositionExportComposer>());
    ExportAction action(host);
    bool waited = false;
    // Latches true once any state change shows cleanup progress during the export.
    QObject::connect(&action, &ExportAction::stateChanged, [&] { waited = waited || action.cleanupProgress(); });

    cleanup.setAudioCleanup(AudioCleanup{});
    editor->setAudioBypass(true);  // listening to the raw voice in the editor: the file is still cleaned
    const auto out = dir / "out.mp4";
    // Started right after the cleanup is switched on, while it is still running.
    action.startExport(out);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !action.isExporting(); }, kWaitMs));
    ASSERT_FALSE(action.exportError()) << action.exportError()->toStdString();
    EXPECT_TRUE(waited) << "the export waits for the cleanup, showing it";

    const Uuid clip = editor->project().clips->front().id;
    ASSERT_TRUE(editor->cleanAudioURLs().contains(clip));
    const double cleaned = rms(samples(dir, editor->cleanAudioURLs().at(clip)));
    const double raw = rms(samples(dir, talk));
    const double exported = rms(samples(dir, out));
    // The cleaned file is over four times the raw RMS; the export must land within 30% of the
    // cleaned level, not near the raw one.
    ASSERT_GT(cleaned, 4 * raw) << "the cleanup brings the quiet voice up";
    EXPECT_NEAR(exported / cleaned, 1.0, 0.3) << "exported " << exported << ", cleaned " << cleaned << ", raw " << raw;
}

// A flat yellow photo fading in over a flat blue 30 fps talk from 5 s: the
// file shows, at each frame, as much of the photo as the fade has risen by
// that frame's own time (presence (t - start) x 4, dissolved in as
// 1 - (1 - presence)^3): none at 5 s, 0.784 at 5.1 s, where the presence is 0.4.
TEST_F(EditorOnRealClips, AnExportedFadeShowsThePhotoAsFarAsItHasRisenAtEachFrame)
{
    // A flat blue 6 s talk at 30 fps; the yellow photo is half its size.
    const auto talk = makeMedia(dir / "blue.mp4", "-f lavfi -i color=c=0x2846be:s=72x128:r=30:d=6 "
                                                  "-c:v libx264 -preset ultrafast -pix_fmt yuv420p");
    QImage yellow(36, 64, QImage::Format_RGB32);
    yellow.fill(QColor(210, 180, 50));
    const auto photoFile = dir / "yellow.png";
    ASSERT_TRUE(yellow.save(QString::fromStdString(photoFile.string())));
    Project project = projectOf({clipOf(talk, 6)});
    BRoll photo;
    photo.path = photoFile.string();
    photo.name = "yellow";
    photo.isImage = true;
    photo.entrance = BRollEntrance::fade;
    // The fade runs from 5.0 s; 5.4 s is past the point where presence reaches 1 (5.25 s).
    photo.start = 5.0;
    photo.length = 0.5;
    project.brolls = std::vector<BRoll>{photo};
    auto editor = open(project);
    ASSERT_TRUE(editor->source());

    EditorExportHost host(*editor, std::make_shared<CompositionExportComposer>());
    ExportCapture capture = host.capture(false);
    const ExportSettings::Resolved settings{{72, 128}, 30, 2, VideoCodec::h264, false, "128p"};
    const auto out = dir / "out.mp4";
    Exporter::exportVideo(*capture.video, capture.audio.get(), settings, out, {}, CancelToken());

    // Each frame is taken by its own time in the file, not by its place.
    const std::vector<Colour> frames = middleColours(out, 72, 128);
    // Frame times are read from the file, so each frame is matched to its timestamp rather than
    // its index.
    const std::vector<double> times = frameTimes(out);
    ASSERT_EQ(frames.size(), times.size());
    // Frames are 1/30 s (about 33 ms) apart, so at most one lies within 5 ms of a given time.
    auto shownAt = [&](double seconds) -> std::optional<Colour> {
        for (std::size_t i = 0; i < times.size(); ++i)
            if (std::abs(times[i] - seconds) < 0.005) return frames[i];
        return std::nullopt;
    };
    const auto talkColour = shownAt(4.5), photoColour = shownAt(5.4);  // 5.4 s: fully on
    ASSERT_TRUE(talkColour && photoColour);
    ASSERT_GT(std::hypot((*photoColour)[0] - (*talkColour)[0], (*photoColour)[1] - (*talkColour)[1],
                         (*photoColour)[2] - (*talkColour)[2]),
              100)
        << "the photo never showed";
    // At 5 + 1/30 s the presence is 4/30 ≈ 0.133, giving 1 - 0.867³ ≈ 0.349; at 5.1 s it is 0.4,
    // giving 0.784; at 5 s, 0.
    const std::pair<double, double> shown[] = {
        {5, 0}, {5 + 1.0 / 30, 1 - std::pow(1 - 4.0 / 30, 3)}, {5.1, 1 - std::pow(1 - 0.4, 3)}};
    for (auto [seconds, share] : shown) {
        const auto colour = shownAt(seconds);
        ASSERT_TRUE(colour) << "no frame at " << seconds << " s";
        // A tolerance of 0.06 covers encoding loss in the flat colours.
        EXPECT_NEAR(shareOfTheWay(*colour, *talkColour, *photoColour), share, 0.06) << "at " << seconds << " s";
    }
}

TEST(ExportWaitsForCleanup, CancellingWhileWaitingEndsAtOnceWithoutAFile)
{
    TempDir dir;
    SettingsSandbox settings;
    FakeExportHost host;
    // The fake host reports a cleanup running at 25%, so the export waits before taking anything.
    host.cleanup = 0.25;
    ExportAction action(host);
    action.startExport(dir / "a.mp4");
    EXPECT_EQ(action.exportProgress(), 0.0);
    EXPECT_EQ(action.cleanupProgress(), 0.25);
    host.cleanup = 0.5;
    // Progress changes on the host reach the action asynchronously, hence the wait.
    ASSERT_TRUE(QTest::qWaitFor([&] { return action.cleanupProgress() == 0.5; }, kWaitMs));
    EXPECT_EQ(host.captures, 0) << "nothing is taken while the cleanup runs";

    action.cancelExport();
    EXPECT_FALSE(action.isExporting());
    EXPECT_FALSE(action.exportProgress());
    EXPECT_FALSE(action.cleanupProgress());
    EXPECT_FALSE(action.exportError());
    // Gives anything still pending time to capture or write a file after the cancel.
    QTest::qWait(300);
    EXPECT_EQ(host.captures, 0);
    EXPECT_FALSE(std::filesystem::exists(dir / "a.mp4"));

    // Once the cleanup has ended, the next export goes on at once.
    host.cleanup.reset();
    action.startExport(dir / "b.mp4");
    EXPECT_EQ(host.captures, 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !action.isExporting(); }, kWaitMs));
    EXPECT_TRUE(std::filesystem::exists(dir / "b.mp4"));
}

}  // namespace
}  // namespace vt::test
