/*
 * Checks that StabilizeActions measures camera shake and turns it into a correction held by the
 * editor, with the analysis and correction steps replaced by fixture lambdas that read per-file
 * tables. Switching stabilization on starts a background analysis that the tests wait out by
 * polling until stabilizeProgress() is empty. The stored path and the correction are then checked.
 * Strength changes are driven by a manual clock advanced past EditorModel::refreshDelay. The last
 * test runs the built-in analysis on a shaky video generated with ffmpeg.
 */
#include "editor/StabilizeActions.h"

#include "EditorFakes.h"
#include "editor/ClipMediaService.h"
#include "support/TestSupport.h"
#include "support/Waits.h"

#include <QTest>

#include <gtest/gtest.h>

#include <stdexcept>

namespace vt::test {
namespace {

// Two clips of 10 s and 8 s, so on the joined timeline the second clip begins at 10 s, which is
// the offset the path test expects.
Project twoClips()
{
    Project p = sampleProject(4);
    p.clips = std::vector<VideoClip>{clip("/media/a.mov", 10), clip("/media/b.mov", 8)};
    p.syncClips();
    return p;
}

class StabilizeActionsTest : public EditorTest {
protected:
    // Counts calls to the fake correction, so a test can tell how many recomputations a burst of
    // strength changes caused.
    int corrections = 0;
    // Camera path returned by the fake analysis, keyed by the clip's file path string.
    std::map<std::string, CameraPath> paths;
    // File paths for which the fake analysis throws instead of answering.
    std::set<std::string> failing;
    std::vector<double> progressSeen;

    std::unique_ptr<StabilizeActions> actions(EditorRig& rig)
    {
        // The fake analysis reports half progress, then either throws with the message the error
        // test quotes or looks up the table. std::map::at throws for a file that has no entry.
        auto analyze = [this](const std::filesystem::path& file, const SourceVideoInfo&, const std::function<void(double)>& progress,
                              const CancelToken&) {
            progress(0.5);
            if (failing.contains(file.string())) throw std::runtime_error("The file could not be read.");
            return paths.at(file.string());
        };
        // The zoom depends only on strength as 1 + strength / 10, so a strength of 0.6 gives 1.06
        // and 2.0 gives 1.2. The times are copied from the path.
        auto correct = [this](const CameraPath& path, double strength) {
            ++corrections;
            StabilizationCorrection c;
            c.t = path.t;
            c.zoom = 1 + strength / 10;
            return c;
        };
        return std::make_unique<StabilizeActions>(*rig, rig.clock, analyze, correct);
    }
};

TEST_F(StabilizeActionsTest, MeasuresEveryClipOnceAndJoinsThePathsWithoutAJump)
{
    // Paths are given as times, x, then y. Clip a ends at x 0.2 and y 0.05, while clip b starts at
    // x 0.5 and y 1, so joining them without a jump has to shift b.
    paths["/media/a.mov"] = {{0, 5, 10}, {0, 0.1, 0.2}, {0, 0, 0.05}};
    paths["/media/b.mov"] = {{0, 8}, {0.5, 0.6}, {1, 1}};
    EditorRig rig(twoClips());
    auto stab = actions(rig);
    stab->setStabilize(true);
    // Right after switching on, progress is present and at zero, while the strength has already
    // taken its default of 0.6.
    EXPECT_EQ(rig->stabilizeProgress(), 0.0);
    EXPECT_EQ(rig->project().stabilization->strength, 0.6);
    ASSERT_TRUE(waitFor([&] { return !rig->stabilizeProgress(); }));
    const CameraPath& path = *rig->project().stabilization->path;
    // Clip b's times 0 and 8 are shifted by a's 10 s length to 10 and 18. The boundary time 10
    // appears twice, once as a's end and once as b's start.
    EXPECT_EQ(path.t, (std::vector<double>{0, 5, 10, 10, 18}));
    EXPECT_EQ(path.x[3], 0.2);
    // b's x of 0.6 minus its first value 0.5, plus a's last x of 0.2, gives 0.3. Its y of 1
    // becomes 0.05 the same way. The tolerance absorbs floating-point rounding.
    EXPECT_NEAR(path.x[4], 0.3, 1e-12);
    EXPECT_NEAR(path.y[3], 0.05, 1e-12);
    ASSERT_TRUE(rig->stabCorrection());
    EXPECT_DOUBLE_EQ(rig->stabCorrection()->zoom, 1.06);

    // Switching off only clears the enabled flag. The measured path stays, so switching on again
    // needs no new analysis and records no undo step.
    stab->setStabilize(false);
    EXPECT_FALSE(rig->project().stabilization->enabled);
    EXPECT_TRUE(rig->project().stabilization->path);
    stab->setStabilize(true);  // the stored path serves again
    EXPECT_FALSE(rig->stabilizeProgress());
    EXPECT_FALSE(rig->canUndo());
}

TEST_F(StabilizeActionsTest, ABurstOfStrengthChangesRecomputesTheCorrectionOnce)
{
    Project p = sampleProject();
    // A project as if reopened: it already has a measured path but has stabilization switched off.
    p.stabilization = Stabilization{true, 0.6, CameraPath{{0, 1, 2}, {0, 0.1, 0}, {0, 0, 0}}};
    p.stabilization->enabled = false;
    EditorRig rig(p);
    auto stab = actions(rig);
    ASSERT_TRUE(rig->stabCorrection());  // a reopened project needs no new analysis
    EXPECT_DOUBLE_EQ(rig->stabCorrection()->zoom, 1.06);
    stab->setStabilize(true);
    EXPECT_FALSE(rig->stabilizeProgress());
    corrections = 0;
    // Each strength is stored at once, but the correction is only recomputed after the clock has
    // run refreshDelay past the last change. The final value of 2.0 gives a zoom of 1 + 2.0 / 10 =
    // 1.2.
    for (double s : {0.65, 0.7, 0.75, 2.0}) stab->setStabilizeStrength(s);
    EXPECT_EQ(rig->project().stabilization->strength, 2.0);  // stored at once, unclamped
    EXPECT_EQ(corrections, 0);
    rig.clock->advance(EditorModel::refreshDelay);
    EXPECT_EQ(corrections, 1);
    EXPECT_DOUBLE_EQ(rig->stabCorrection()->zoom, 1.2);
}

TEST_F(StabilizeActionsTest, AFailedAnalysisSwitchesOffAndKeepsItsOwnMessage)
{
    // Clip a measures fine, but clip b throws, so the whole analysis fails.
    paths["/media/a.mov"] = {{0, 1}, {0, 0}, {0, 0}};
    failing.insert("/media/b.mov");
    EditorRig rig(twoClips());
    auto stab = actions(rig);
    stab->setStabilize(true);
    ASSERT_TRUE(waitFor([&] { return !rig->stabilizeProgress(); }));
    EXPECT_FALSE(rig->project().stabilization->enabled);
    EXPECT_FALSE(rig->project().stabilization->path);
    // The error is the exception text behind a fixed prefix. It stays on the actions object and
    // does not leak into the export error.
    EXPECT_EQ(stab->error(), "Stabilization failed: The file could not be read.");
    EXPECT_EQ(rig->exportError(), std::nullopt);

    failing.clear();
    paths["/media/b.mov"] = {{0, 1}, {0, 0}, {0, 0}};
    stab->setStabilize(true);
    EXPECT_EQ(stab->error(), std::nullopt);  // the next attempt clears it
}

// A clip whose video cannot be read leaves no hole in the path to be
// bridged by its neighbours' shake: the analysis fails and names it.
TEST_F(StabilizeActionsTest, AClipThatCannotBeReadFailsTheAnalysisByName)
{
    // Three clips with the middle one named, so the error message can be checked for the clip's
    // own name rather than its file.
    Project p = twoClips();
    p.clips->push_back(clip("/media/c.mov", 4));
    (*p.clips)[1].name = "Second take";
    p.syncClips();
    paths["/media/a.mov"] = {{0, 10}, {0, 0.1}, {0, 0}};
    paths["/media/c.mov"] = {{0, 4}, {0, 0.1}, {0, 0}};
    EditorRig rig(p, false);
    // Only a and c are given media info. Clip b's info never arrives, which is why the wait below
    // expects two entries in clipInfo.
    for (const char* readable : {"/media/a.mov", "/media/c.mov"}) rig.media->videos[readable] = SourceVideoInfo{};
    rig->moveClip(p.clips->back().id, 0);  // the clips are read again
    ASSERT_TRUE(QTest::qWaitFor([&] { return rig->clipInfo().size() == 2 && rig->source(); }, vt::test::kHangCapMs));
    auto stab = actions(rig);
    stab->setStabilize(true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !rig->stabilizeProgress(); }, vt::test::kHangCapMs));
    EXPECT_EQ(stab->error(), "Stabilization failed: The clip \u201cSecond take\u201d could not be read.");
    EXPECT_FALSE(rig->project().stabilization->enabled);
    EXPECT_FALSE(rig->project().stabilization->path);
}

TEST_F(StabilizeActionsTest, TheRealAnalysisMeasuresAShakyGeneratedVideo)
{
    // ffmpeg renders 2 s of a 15 fps test pattern and crops a 160x284 window whose offset swings
    // by up to 14 pixels with the sine and cosine of the frame number, giving the picture a real
    // shake.
    const auto file = dir.path() / "shaky.mp4";
    run("ffmpeg -v error -y -f lavfi -i testsrc2=s=220x340:r=15:d=2 -vf \"crop=160:284:30+14*sin(n):28+14*cos(n*1.3)\" "
        "-pix_fmt yuv420p " + shellQuote(file.string()));
    Project p = sampleProject(2);
    p.videoPath = file.string();
    p.sourceDuration = 2;
    auto clock = std::make_shared<ManualClock>();
    EditorModel model(p, nullptr, EditorServices{std::make_shared<FakePlayer>(), std::make_shared<ClipMediaService>(), nullptr, nullptr, clock});
    ASSERT_TRUE(waitFor([&] { return !model.isLoading(); }));
    // No analysis or correction is injected here, so the built-in ones run against the file read
    // through the real ClipMediaService.
    StabilizeActions stab(model, clock);
    stab.setStabilize(true);
    ASSERT_TRUE(waitFor([&] { return !model.stabilizeProgress(); }));
    ASSERT_TRUE(model.project().stabilization->path) << stab.error().value_or("");
    // 2 s at 15 fps is 30 frames, and the path must hold at least 25 samples.
    EXPECT_GE(model.project().stabilization->path->t.size(), 25u);
    ASSERT_TRUE(model.stabCorrection());
    EXPECT_GT(model.stabCorrection()->zoom, 1.0);
    EXPECT_TRUE(model.snapshot().stabilization);
}

}  // namespace
}  // namespace vt::test
