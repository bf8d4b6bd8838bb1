// The model starts with guesses that background checks correct: the
// system's locale, which the recognizer may lack, and a model file taken for
// the model by its size. An import started before they end (a file opened
// with the program at start) must not go by the guesses. Each check is held
// back here until the test lets it go, so both orders are tried.

#include "AppTestSupport.h"
#include "HeldBack.h"

#include "model/ProjectStore.h"
#include "speech/Transcriber.h"
#include "speech/WhisperTranscriber.h"
#include "support/StandInModel.h"

#include <QLocale>
#include <gtest/gtest.h>

#include <optional>

namespace vt {
namespace {

using test::HeldBack;
using test::IsolatedHome;

enum class Order { checkFirst, importFirst };

// The model made as the program makes it, its locale look-up held by `held`.
AppModel& withLocalesHeld(std::optional<AppModel>& made, const HeldBack& held)
{
    AppModel::Services services = AppModel::defaultServices();
    services.supportedLocales = held.wrap<std::vector<std::string>>([] { return Transcriber::supportedLocales(); });
    return made.emplace(services);
}

// Starts importing `video`; true once the probe is in, which is as far as
// the import goes without the checks.
bool importUntilProbed(AppModel& app, const std::filesystem::path& video)
{
    app.importVideo(video);
    return test::waitFor([&] { return !app.processing() || app.processing()->poster; });
}

// Imports `video` with the check of `held` ending before or after the
// import has its probe; true when it ended.
bool importAround(AppModel& app, HeldBack& held, const std::filesystem::path& video, Order order,
                  const std::function<bool()>& checked)
{
    app.finishOnboarding();
    if (order == Order::checkFirst) {
        held.letGo();
        if (!test::waitFor(checked)) return false;
    }
    if (!importUntilProbed(app, video)) return false;
    held.letGo();
    return test::waitForImport(app);
}

std::filesystem::path spokenClip(const IsolatedHome& home)
{
    return test::makeClip(home.dir / "talk.mp4", test::speak(home.dir / "voice.wav", "Hello there. This is a short test."), 2);
}

TEST(StartupChecks, AnImportTranscribesWithASupportedLocaleWhicheverEndsFirst)
{
    ASSERT_EQ(QLocale::system().name(), "C") << "the test program runs under the C locale";
    for (const Order order : {Order::importFirst, Order::checkFirst}) {
        SCOPED_TRACE(order == Order::importFirst ? "import first" : "locales first");
        IsolatedHome home;
        const auto video = spokenClip(home);
        std::optional<AppModel> made;
        HeldBack held;
        AppModel& app = withLocalesHeld(made, held);
        EXPECT_EQ(app.localeID(), "C");
        ASSERT_TRUE(importAround(app, held, video, order, [&] { return !app.locales().empty(); }));
        EXPECT_FALSE(app.errorMessage()) << *app.errorMessage();
        ASSERT_EQ(app.screen(), Screen::editor);
        const Project& project = app.editor()->project();
        EXPECT_FALSE(project.words.empty());
        EXPECT_NE(std::find(app.locales().begin(), app.locales().end(), project.localeID), app.locales().end()) << project.localeID;
    }
}

// The model check may read a whole model file, seconds on a slow disk: an
// import cancelled while it waits for the checks ends then, not when they do,
// and stays ended once they have.
TEST(StartupChecks, CancelEndsAnImportWaitingForTheChecksAtOnce)
{
    IsolatedHome home;
    const auto video = spokenClip(home);
    std::optional<AppModel> made;
    HeldBack held;
    AppModel& app = withLocalesHeld(made, held);
    app.finishOnboarding();
    ASSERT_TRUE(importUntilProbed(app, video));
    ASSERT_TRUE(app.task());
    app.task()->cancel();
    ASSERT_TRUE(test::waitForImport(app)) << "the import waited for the held check";
    EXPECT_TRUE(app.locales().empty()) << "the check was still held";
    EXPECT_EQ(app.screen(), Screen::home);
    held.letGo();
    ASSERT_TRUE(test::waitFor([&] { return !app.locales().empty(); }));
    QCoreApplication::processEvents();
    EXPECT_EQ(app.screen(), Screen::home);
    EXPECT_FALSE(app.errorMessage()) << *app.errorMessage();
    EXPECT_TRUE(app.projects().empty());
}

// A model file of the model's size and header is taken for the model (so
// whisper.cpp) until its whole read says it is damaged: the import then
// goes on-device, as it would have had the read ended first, instead of
// fetching the model again.
TEST(StartupChecks, AnImportChoosesItsEngineOnceTheModelFileIsChecked)
{
    test::TempDir dir;
    const std::string genuine = test::modelLookalikeBytes(std::string(4000, 'g'));
    std::string damaged = genuine;
    damaged[2000] = 'x';
    test::writeFile(dir / "model.bin", genuine);
    test::StandInModel model(dir / "model.bin");  // fetched from nowhere
    for (const Order order : {Order::importFirst, Order::checkFirst}) {
        SCOPED_TRACE(order == Order::importFirst ? "import first" : "check first");
        IsolatedHome home;
        const auto video = spokenClip(home);
        std::filesystem::create_directories(WhisperTranscriber::modelPath().parent_path());
        test::writeFile(WhisperTranscriber::modelPath(), damaged);  // copied by hand: not checked yet
        std::optional<AppModel> made;
        HeldBack held;
        AppModel::Services services = AppModel::defaultServices();
        services.checkModel = held.wrap<bool>([] { return WhisperTranscriber::isModelInstalled(); });
        AppModel& app = made.emplace(services);
        EXPECT_EQ(app.engine(), TranscriptionEngine::whisper);  // the guess
        ASSERT_TRUE(importAround(app, held, video, order, [&] { return app.engine() == TranscriptionEngine::apple; }));
        EXPECT_FALSE(app.errorMessage()) << *app.errorMessage();
        ASSERT_EQ(app.screen(), Screen::editor);
        EXPECT_FALSE(app.editor()->project().words.empty());
        EXPECT_FALSE(app.editor()->project().localeID.starts_with("whisper:")) << app.editor()->project().localeID;
        EXPECT_EQ(app.engine(), TranscriptionEngine::apple);
    }
}

}  // namespace
}  // namespace vt
