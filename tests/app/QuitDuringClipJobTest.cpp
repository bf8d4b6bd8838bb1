#include "AppTestSupport.h"

#include "model/ProjectStore.h"
#include "platform/HandedOver.h"
#include "support/HeldJob.h"

#include <gtest/gtest.h>

namespace vt {
namespace {

// Closing the project, or quitting (the model goes), while a clip added in
// the editor has its faces tracked stops the tracker at its next frame; the
// project on disk holds the clip and no half of its work.
TEST(QuitDuringClipJob, TheClipsFaceTrackingStops)
{
    for (const bool quitting : {false, true}) {
        SCOPED_TRACE(quitting ? "quitting" : "closing the project");
        test::IsolatedHome home;
        auto held = std::make_shared<test::HeldJob>();
        AppModel::Services services = AppModel::defaultServices();
        services.trackFaces = [held](const std::filesystem::path&, double, const std::function<void(double)>& progress) {
            held->run([&] { progress(0.5); });
            FaceTrack track;
            FaceTrack::Sample sample;
            sample.t = 0.5;
            track.samples.push_back(sample);
            return std::optional<FaceTrack>(track);
        };
        auto app = std::make_unique<AppModel>(services);
        Project project;
        project.name = "Trip";
        project.videoPath = test::makeClip(home.dir / "trip.mp4", std::nullopt, 1).string();
        project.sourceDuration = 1;
        ASSERT_EQ(ProjectStore::save(project), ProjectStore::SaveResult::saved);
        app->open(project);
        ASSERT_TRUE(app->editor());
        app->editor()->addClip(test::makeClip(home.dir / "more.mp4", std::nullopt, 1).string());
        ASSERT_TRUE(held->waitRunning());
        const std::size_t clips = app->editor()->project().videoClips().size();
        ASSERT_EQ(clips, 2u);

        if (quitting)
            app.reset();
        else
            app->closeEditor();
        EXPECT_TRUE(held->waitEnded()) << "the tracker ran on after the editor closed";
        held->letGo();
        ASSERT_TRUE(held->waitEnded());
        EXPECT_TRUE(longJobPool().waitForDone(test::kHangCapMs));
        QCoreApplication::processEvents();

        const auto stored = ProjectStore::loadAll();
        ASSERT_EQ(stored.size(), 1u);
        EXPECT_EQ(stored.front().videoClips().size(), clips);
        EXPECT_FALSE(stored.front().faceTrack);
    }
}

}  // namespace
}  // namespace vt
