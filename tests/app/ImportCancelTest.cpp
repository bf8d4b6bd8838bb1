#include "AppTestSupport.h"

#include "model/ProjectStore.h"
#include "support/HeldJob.h"
#include "support/StandInModel.h"
#include "support/Waits.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <thread>

namespace vt {
namespace {

// An import that waits for a running model download stops as soon as it is
// cancelled, and leaves the download running.
TEST(ImportCancel, CancellingWhileWaitingForTheDownloadGoesHomeAtOnce)
{
    test::IsolatedHome home;
    const auto video = test::makeClip(home.dir / "clip.mp4", std::nullopt, 1);
    std::atomic<bool> release{false};
    AppModel::Services services;
    services.downloadModel = [&](const std::function<void(double)>& progress, const CancelToken& cancel) {
        progress(0.4);
        while (!release && !cancel.isCancelled()) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        throw std::runtime_error("stopped");
    };
    AppModel app(services);
    app.finishOnboarding();
    app.setEngine(TranscriptionEngine::whisper);
    app.downloadWhisperModel();
    app.importVideo(video);
    ASSERT_TRUE(test::waitFor([&] { return app.processing() && app.processing()->phase == "Downloading Whisper model (one time)"; }));

    app.task()->cancel();
    EXPECT_TRUE(test::waitForImport(app));
    EXPECT_EQ(app.screen(), Screen::home);
    EXPECT_FALSE(app.errorMessage());
    EXPECT_TRUE(app.modelDownloadProgress());  // the download goes on
    EXPECT_TRUE(ProjectStore::loadAll().empty());

    // The end of the download does not bring the cancelled import back.
    release = true;
    ASSERT_TRUE(test::waitFor([&] { return !app.modelDownloadProgress(); }));
    QTest::qWait(300);
    EXPECT_EQ(app.screen(), Screen::home);
    EXPECT_FALSE(app.processing());
    EXPECT_TRUE(ProjectStore::loadAll().empty());
}

// Listening for the language before the transcription stops where it is on
// Cancel and on quitting: the model waits for its pool when it goes, so a
// listening left running would keep the process after its window closed.
TEST(ImportCancel, TheListeningForTheLanguageStopsOnCancelAndOnQuitting)
{
    for (const bool quitting : {false, true}) {
        SCOPED_TRACE(quitting ? "quitting" : "Cancel");
        test::IsolatedHome home;
        const auto video = test::makeClip(home.dir / "clip.mp4", std::nullopt, 1);
        const test::StandInModel model(test::writeModelLookalike(home.dir / "lookalike.bin"));
        model.install();
        auto held = std::make_shared<test::HeldJob>();
        auto stopped = std::make_shared<std::promise<void>>();
        auto cancelled = std::make_shared<std::atomic<bool>>(false);
        AppModel::Services services = AppModel::defaultServices();
        services.detectLanguage = [held, stopped, cancelled](const std::filesystem::path&, const CancelToken& cancel) {
            try {
                held->run([&] { cancel.throwIfCancelled(); });
            } catch (const CancellationError&) {
                *cancelled = true;
                stopped->set_value();
                throw;
            }
            return std::optional(HeardLanguage{"de", 0.9, {{"de", 0.9}}});
        };
        auto app = std::make_unique<AppModel>(services);
        app->finishOnboarding();
        app->setEngine(TranscriptionEngine::whisper);
        app->importVideo(video);
        ASSERT_TRUE(held->waitRunning());
        // Quitting waits for the listening on this thread: one that does not
        // stop is let go after the hang cap, so that the test fails, not hangs.
        std::thread watchdog([held, ended = stopped->get_future()] {
            ended.wait_for(test::kHangCap);
            held->letGo();
        });

        if (quitting) {
            app.reset();
        } else {
            app->task()->cancel();
            EXPECT_TRUE(test::waitForImport(*app));
            EXPECT_EQ(app->screen(), Screen::home);
            EXPECT_FALSE(app->errorMessage());
        }
        ASSERT_TRUE(held->waitEnded());
        watchdog.join();
        EXPECT_TRUE(*cancelled) << "the listening ran on after the import ended";
        app.reset();
        EXPECT_TRUE(ProjectStore::loadAll().empty());
    }
}

}  // namespace
}  // namespace vt
