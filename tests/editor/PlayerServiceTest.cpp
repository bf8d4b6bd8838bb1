// The editor on its real player and media reading, on generated videos.

#include "EditorFakes.h"
#include "editor/ClipMediaService.h"
#include "editor/PlayerService.h"
#include "support/TestVideos.h"
#include "support/ThreadNice.h"

#include <atomic>

namespace vt {
namespace {

using namespace vt::test;

// The fixture behind every test in this file: open() starts an editor on a real PlayerService and
// real clip reading. The speech and face-tracking hooks stay null unless a test sets them before
// calling open().
class PlayerServiceTest : public EditorTest {
protected:
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    // The player draws at 54×96, which is the size the first test expects its first frame to have.
    std::shared_ptr<PlayerService> player = std::make_shared<PlayerService>(QSize(54, 96), false);
    SpeechEngine speech;       // null: the installed engines
    FaceTracking trackFaces;   // null: the face tracker

    // The hooks are copied into the services when open() is called, so setting them afterwards has
    // no effect. The wait also ends on an export error, so a failed first rebuild is reported
    // instead of stalling until the cap.
    std::unique_ptr<EditorModel> open(Project project)
    {
        EditorServices services{player, std::make_shared<ClipMediaService>(), std::make_shared<FakeAudio>(), nullptr, clock};
        services.speech = speech;
        services.trackFaces = trackFaces;
        auto model = std::make_unique<EditorModel>(std::move(project), nullptr, std::move(services));
        // The first item comes from the set-up's rebuild, unless it failed.
        EXPECT_TRUE(waitFor([&] { return !model->isLoading() && (player->player().duration() > 0 || model->exportError()); }));
        return model;
    }

    // Keeps sampleProject's six words, and points the project at the generated file and its
    // length.
    Project projectOn(const std::filesystem::path& video, double duration)
    {
        Project p = sampleProject(6);  // words from 0.5 s to 3.4 s
        p.videoPath = video.string();
        p.sourceDuration = duration;
        return p;
    }
};

TEST_F(PlayerServiceTest, OpeningBuildsAndPlaysTheCutAndACutRebuildsIt)
{
    auto video = makeCountingVideo(dir, "talk.mov", {.rate = 5, .frames = 20, .sound = true});
    // 20 frames at 5 frames a second make a 4 s video, which matches the duration handed to
    // projectOn.
    auto model = open(projectOn(video, 4));
    EXPECT_FALSE(model->exportError());
    EXPECT_NEAR(player->player().duration(), model->plan().outputLength(), 1e-3);
    const QImage picture = player->player().waitForFrame();
    EXPECT_EQ(picture.size(), QSize(54, 96));

    std::vector<Word> words = model->transcript();
    words[1].deleted = words[2].deleted = true;
    model->setTranscript(words);
    model->timelineChanged();
    // Deleting two words goes through timelineChanged, whose rebuild waits on the manual clock.
    // Moving the clock 0.12 s lets it run, and the test then waits for the refresh to end.
    clock->advance(0.12);
    ASSERT_TRUE(waitFor([&] { return !model->isRefreshing(); }));
    EXPECT_NEAR(player->player().duration(), model->plan().outputLength(), 1e-3) << "the newest cut plays";

    player->play();
    // 4800 samples pulled move the playhead to exactly 0.1 s, so the player's sound runs at 48000
    // samples a second.
    player->player().pullSound(4800);
    EXPECT_NEAR(player->player().currentTime(), 0.1, 1e-9);
}

TEST_F(PlayerServiceTest, OnlyTheNewestOfOverlappingRebuildsIsInstalled)
{
    auto video = makeCountingVideo(dir, "talk.mov", {.rate = 5, .frames = 20, .sound = true});
    auto model = open(projectOn(video, 4));
    const double whole = model->plan().outputLength();
    int finished = 0;
    // This rebuild and the one below overlap. Both callbacks must run, but the player's duration
    // must end up at the shorter cut, not the whole one.
    player->rebuild(*model, [&](std::optional<std::string> error) {
        EXPECT_FALSE(error);
        ++finished;
    });
    std::vector<Word> words = model->transcript();
    // Cutting words 1 to 4 has to shorten the output by more than a second, or the duration check
    // below could not tell the two rebuilds apart.
    for (int i = 1; i < 5; ++i) words[std::size_t(i)].deleted = true;
    model->setTranscript(words);
    model->visualChanged();  // re-derives the cut without a debounced rebuild of its own
    const double cut = model->plan().outputLength();
    ASSERT_LT(cut, whole - 1);
    player->rebuild(*model, [&](std::optional<std::string>) { ++finished; });
    ASSERT_TRUE(waitFor([&] { return finished == 2; }));
    EXPECT_NEAR(player->player().duration(), cut, 1e-3);
}

// The picture for the playhead gives way to the window, and a new clip's
// transcription and face tracking give way to it, each read on its own
// thread. Threads of the same rank would share the processor evenly.
TEST_F(PlayerServiceTest, ASeeksPictureRanksBetweenTheWindowAndANewClipsTranscription)
{
    // A value below any nice level, so the waits can tell whether a hook has run and recorded its
    // thread.
    constexpr int unread = -100;
    std::atomic<int> speechNice = unread, facesNice = unread;
    // The composer may go on to pictures ahead after the test body ends.
    auto pictureNice = std::make_shared<std::atomic<int>>(unread);
    speech = [&](const std::string&, const std::string&, double, const std::function<void(const std::string&, double)>&,
                 const CancelToken&) {
        speechNice = threadNice();
        return std::vector<Word>{};
    };
    trackFaces = [&](const std::filesystem::path&, double, const std::function<void(double)>&) {
        facesNice = threadNice();
        return std::optional<FaceTrack>();
    };
    auto video = makeCountingVideo(dir, "talk.mov", {.rate = 5, .frames = 20, .sound = true});
    auto model = open(projectOn(video, 4));

    // What plays, watched on the thread that composes its pictures.
    auto watched = std::make_shared<PlayerItem>(*player->item());
    watched->composed = [pictureNice](double) { *pictureNice = threadNice(); };
    player->player().replaceItem(watched);
    model->seekExactly(1.3);
    ASSERT_TRUE(waitFor([&] { return *pictureNice != unread; }));

    model->addClip(makeCountingVideo(dir, "added.mov", {.rate = 5, .frames = 10, .sound = true}).string());
    ASSERT_TRUE(waitFor([&] { return facesNice != unread; }));

    // A lower nice value means a higher priority, so the expected order is window, then seek
    // picture, then the new clip's speech and face work.
    const int window = threadNice();
    const int picture = *pictureNice;
    EXPECT_LT(window, picture) << "the picture is composed as the window's own work";
    EXPECT_LT(picture, speechNice) << "the transcription competes with the picture";
    EXPECT_LT(picture, facesNice) << "the face tracking competes with the picture";
}

TEST_F(PlayerServiceTest, AClipThatCannotBeReadIsLeftOutNamedAndTheRestIsBuilt)
{
    auto good = makeCountingVideo(dir, "good.mov", {.rate = 5, .frames = 20});
    auto broken = dir / "broken.mov";
    writeFile(broken, "not a video at all");
    // Two clips of 4 s each join into an 8 s source, and the unreadable one comes first.
    Project p = projectOn(broken, 8);
    // The unreadable clip first: what follows it plays from the start.
    p.clips = std::vector<VideoClip>{clip(broken.string(), 4), clip(good.string(), 4)};
    (*p.clips)[0].name = "Broken take";
    // "lost" lies inside the broken clip. "kept" starts 5 s into the joined source, which is 1 s
    // into the good clip, so once the broken clip is left out it starts at 1 s of the output.
    p.words = {word("lost", 1, 2), word("kept", 5, 6)};
    auto model = open(p);
    EXPECT_FALSE(model->exportError()) << *model->exportError();
    ASSERT_TRUE(model->unreadableClipsNotice());
    EXPECT_NE(model->unreadableClipsNotice()->find("Broken take"), std::string::npos) << *model->unreadableClipsNotice();
    EXPECT_NEAR(model->plan().outputLength(), 4, 1e-6) << "only the clip that reads";
    EXPECT_NEAR(player->player().duration(), model->plan().outputLength(), 1e-3);
    ASSERT_EQ(model->timedWords().size(), 1u);
    EXPECT_EQ(model->timedWords()[0].text, "kept");
    EXPECT_NEAR(model->timedWords()[0].start, 1, 1e-6);
    model->seekExactly(0.7);  // before the caption, which would cover the middle
    // At 5 frames a second, 0.7 s falls on frame 3.
    EXPECT_EQ(countedFrame(player->player().waitForFrame()), 3) << "the good clip's frame at 0.7 s";
}

TEST_F(PlayerServiceTest, ALeftOutClipKeepsEveryStoredTimeAndPlaysAgainOnceItsFileReads)
{
    auto good = makeCountingVideo(dir, "good.mov", {.rate = 5, .frames = 20, .sound = true});
    auto middle = dir / "middle.mov";
    writeFile(middle, "not a video at all");
    // Three 4 s clips make 12 s. With the middle one unreadable, 8 s are played.
    Project p = projectOn(good, 12);
    p.clips = std::vector<VideoClip>{clip(good.string(), 4), clip(middle.string(), 4), clip(good.string(), 4)};
    p.words = {word("first", 1, 2), word("middle", 5, 6), word("cut", 9, 10), word("last", 11, 11.5)};
    auto model = open(p);
    ASSERT_EQ(model->unreadableClips().size(), 1u);
    ASSERT_NEAR(model->plan().outputLength(), 8, 1e-6);

    // Edits made meanwhile are stored on the whole joined source: a sound put
    // 5 s into the cut lies 1 s into the last clip.
    model->addSound(good.string(), 5);
    ASSERT_TRUE(waitFor([&] { return model->project().sounds && !model->project().sounds->empty(); }));
    EXPECT_NEAR(model->project().sounds->front().start, 9, 1e-6);
    std::vector<Word> words = model->transcript();
    words[2].deleted = true;
    // An undo step, a cut, then undo and redo and a save: the stored words must come out in
    // joined-source times, with the cut kept.
    model->pushUndo();
    model->setTranscript(words);
    model->timelineChanged();
    model->undo();
    model->redo();
    model->saveNow();

    const auto saved = stored(p);
    ASSERT_TRUE(saved && saved->clips);
    ASSERT_EQ(saved->clips->size(), 3u) << "the unreadable clip stays in the project";
    EXPECT_EQ((*saved->clips)[1].path, middle.string());
    EXPECT_DOUBLE_EQ(saved->sourceDuration, 12);
    ASSERT_EQ(saved->words.size(), 4u);
    const double starts[] = {1, 5, 9, 11};
    for (std::size_t i = 0; i < 4; ++i) EXPECT_DOUBLE_EQ(saved->words[i].start, starts[i]) << saved->words[i].text;
    EXPECT_TRUE(saved->words[2].deleted);
    ASSERT_TRUE(saved->sounds && saved->sounds->size() == 1u);
    EXPECT_NEAR(saved->sounds->front().start, 9, 1e-6);

    // The file comes back: the next read of the clips (here after a clip is
    // removed and the removal undone) takes it up again, every time in place.
    std::filesystem::copy_file(good, middle, std::filesystem::copy_options::overwrite_existing);
    model->removeClip((*model->project().clips)[2].id);
    model->undo();
    ASSERT_TRUE(waitFor([&] { return model->unreadableClips().empty(); }));
    EXPECT_FALSE(model->unreadableClipsNotice());
    // The whole joined source again, less the cut word.
    const Project& now = model->project();
    // The expected length is worked out from the full 12 s source, with the project's current
    // words, pauses and kept ranges.
    const double whole = EditPlan::make(now.words, 12, now.trimPauses, now.maxPause, std::nullopt, now.keptRanges()).outputLength();
    EXPECT_NEAR(model->plan().outputLength(), whole, 1e-6);
    ASSERT_EQ(model->timedWords().size(), 3u);
    EXPECT_EQ(model->timedWords()[1].text, "middle");
    EXPECT_NEAR(model->timedWords()[1].start, 5, 1e-6);
    EXPECT_NEAR(model->project().sounds->front().start, 9, 1e-6);
    // Lets the debounced rebuild run, so the player catches up with the plan.
    clock->advance(0.12);
    ASSERT_TRUE(waitFor([&] { return std::abs(player->player().duration() - whole) < 1e-3; })) << player->player().duration();
    // Closes the first editor before the saved project is opened again.
    model.reset();

    // Opened again from the saved file, all three clips play.
    auto reopened = open(*stored(p));
    EXPECT_TRUE(reopened->unreadableClips().empty());
    EXPECT_NEAR(reopened->plan().outputLength(), whole, 1e-6);
}

TEST_F(PlayerServiceTest, ClipsStillBeingReadStopTheRebuildQuietlyAndAStaleFailureIsDropped)
{
    auto good = makeCountingVideo(dir, "good.mov", {.rate = 5, .frames = 20});
    auto more = makeCountingVideo(dir, "more.mov", {.rate = 5, .frames = 10});
    auto broken = dir / "broken.mov";
    writeFile(broken, "not a video at all");
    auto model = open(projectOn(good, 4));
    const double before = player->player().duration();

    // Clips whose facts the model has not read yet, though their files read.
    model->updateProject([&](Project& p) { p.clips = std::vector<VideoClip>{clip(good.string(), 4), clip(more.string(), 2)}; });
    std::optional<std::optional<std::string>> loading;
    player->rebuild(*model, [&](std::optional<std::string> error) { loading = error; });
    ASSERT_TRUE(waitFor([&] { return loading.has_value(); }));
    EXPECT_FALSE(*loading) << **loading;
    EXPECT_DOUBLE_EQ(player->player().duration(), before) << "nothing was built";

    // A rebuild with an unreadable clip that a newer rebuild overtook.
    model->updateProject([&](Project& p) { p.clips = std::vector<VideoClip>{clip(broken.string(), 4)}; });
    std::optional<std::optional<std::string>> stale;
    player->rebuild(*model, [&](std::optional<std::string> error) { stale = error; });
    model->updateProject([&](Project& p) { p.clips.reset(); });
    int newest = 0;
    player->rebuild(*model, [&](std::optional<std::string>) { ++newest; });
    ASSERT_TRUE(waitFor([&] { return stale.has_value() && newest == 1; }));
    EXPECT_FALSE(*stale) << "the failure of an older cut is not reported";
}

}  // namespace
}  // namespace vt

namespace vt {
namespace {

// Runs the media service on a rotated video, a sine wave, a PNG and a missing path.
TEST(ClipMediaService, ReadsFactsLengthsFramesAndThumbnails)
{
    using namespace vt::test;
    TempDir dir;
    // The 90° rotate tag makes the 640×480 frames come out as 480×640, which the frame size check
    // below expects.
    auto video = withRotateTag(makeCountingVideo(dir, "clip.mp4", {.rate = 10, .frames = 20, .width = 640, .height = 480}), 90);
    auto sound = dir / "sound.wav";
    ASSERT_EQ(run("ffmpeg -v error -y -f lavfi -i sine=d=1.5 " + shellQuote(sound.string())), 0);
    auto photo = dir / "photo.png";
    QImage still(40, 30, QImage::Format_RGB32);
    still.fill(Qt::red);
    ASSERT_TRUE(still.save(QString::fromStdString(photo.string())));
    ClipMediaService media;

    EXPECT_TRUE(media.probeVideo(video.string()));
    // A sound-only file is not taken as a video, though its duration still reads.
    EXPECT_FALSE(media.probeVideo(sound.string()));
    EXPECT_NEAR(media.duration(video.string()).value_or(0), 2, 0.05);
    EXPECT_NEAR(media.duration(sound.string()).value_or(0), 1.5, 0.05);
    EXPECT_FALSE(media.duration((dir / "missing.wav").string()));

    const auto frame = media.frame(video.string(), 1.05);
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->size(), QSize(480, 640)) << "upright";
    // At 10 frames a second, 1.05 s falls on frame 10.
    EXPECT_EQ(countedFrame(*frame), 10);

    BRoll item;
    item.path = video.string();
    item.sourceOffset = 1;
    const auto thumb = media.thumbnail(item);
    ASSERT_TRUE(thumb);
    // Half the upright frame's size on each side, so the portrait shape is kept.
    EXPECT_EQ(thumb->size(), QSize(240, 320));
    EXPECT_EQ(countedFrame(*thumb), 15);
    item.path = photo.string();
    item.isImage = true;
    // A still image gives back its own 40×30 size, while a sound file gives no thumbnail.
    EXPECT_EQ(media.thumbnail(item)->size(), QSize(40, 30));
    item.path = sound.string();
    EXPECT_FALSE(media.thumbnail(item));
}

}  // namespace
}  // namespace vt
