// The open editor runs on the real engines: its player keeps time and its
// export command writes a file.

#include "AppTestSupport.h"

#include "platform/MediaProbe.h"
#include "support/TestVideos.h"
#include "support/Waits.h"

#include <gtest/gtest.h>

using namespace vt;
using test::IsolatedHome;

namespace {

// The loudest moment of a file's sound, in dB below full scale, as ffmpeg
// measures it.
double loudestDB(const std::filesystem::path& file)
{
    const std::string out = test::commandOutput("ffmpeg -hide_banner -nostats -i " + test::shellQuote(file.string()) +
                                                " -map 0:a -af volumedetect -f null - 2>&1");
    const auto at = out.find("max_volume:");
    return at == std::string::npos ? -200 : std::stod(out.substr(at + 11));
}

// Exports the open project to `out`, to the export's end.
testing::AssertionResult exportTo(AppModel& app, const std::filesystem::path& out)
{
    ExportAction& action = *app.exportAction();
    action.startExport(out);
    if (!action.isExporting()) return testing::AssertionFailure() << "the export did not start";
    if (!test::waitFor([&] { return !action.isExporting(); })) return testing::AssertionFailure() << "the export did not end";
    if (action.exportError()) return testing::AssertionFailure() << action.exportError()->toStdString();
    return testing::AssertionSuccess();
}

}  // namespace

TEST(EditorEngines, AnImportedProjectPlaysAndExports)
{
    IsolatedHome home;
    const auto voice = test::speak(home.dir / "voice.wav", "Hello there, this is a test.");
    const auto video = test::makeClip(home.dir / "Talk.mp4", voice, 2);
    AppModel app;
    app.finishOnboarding();
    app.importVideo(video);
    ASSERT_TRUE(test::waitForImport(app));
    ASSERT_FALSE(app.errorMessage()) << *app.errorMessage();
    EditorModel* editor = app.editor();
    ASSERT_TRUE(editor && app.player() && app.exportAction());
    ASSERT_TRUE(test::waitFor([&] { return editor->source() && !editor->isLoading(); }));

    // Seen as it happens: a stalled test could otherwise look only after the
    // two seconds have played out.
    bool playedOn = false;
    const auto watch = QObject::connect(editor, &EditorModel::currentTimeChanged, editor,
                                        [&] { playedOn = playedOn || (editor->isPlaying() && editor->currentTime() > 0.2); });
    app.player()->play();
    EXPECT_TRUE(test::waitFor([&] { return playedOn; }));
    QObject::disconnect(watch);
    app.player()->pause();

    ASSERT_TRUE(exportTo(app, home.dir / "out.mp4"));
    const auto probed = test::probe(home.dir / "out.mp4");
    EXPECT_EQ(test::streamOf(probed, "video")["codec_name"], "h264");
    EXPECT_EQ(test::streamOf(probed, "audio")["codec_name"], "aac");
    EXPECT_NEAR(std::stod(test::streamOf(probed, "video")["duration"].get<std::string>()), editor->plan().outputLength(), 0.1);
}

// A recording whose first sound track is silent and whose second, marked as
// the one to play, holds the voice (as with a muted camera track or a second
// language): the voice is what is transcribed, and what the export carries.
TEST(EditorEngines, TheSoundTranscribedAndExportedIsTheTrackAPlayerPlays)
{
    IsolatedHome home;
    const auto voice = test::speak(home.dir / "voice.wav", "Hello there. This is my short test video about captions.");
    const auto video = test::makeMedia(home.dir / "Two Tracks.mp4",
                                       "-f lavfi -i testsrc2=s=96x64:r=10:d=3 -f lavfi -i anullsrc=r=22050:cl=mono -i " +
                                           test::shellQuote(voice.string()) +
                                           " -map 0 -map 1 -map 2 -c:v libx264 -preset ultrafast -pix_fmt yuv420p -c:a aac -t 3 "
                                           "-disposition:a:0 0 -disposition:a:1 default");
    AppModel app;
    app.finishOnboarding();
    app.importVideo(video);
    ASSERT_TRUE(test::waitForImport(app));
    ASSERT_FALSE(app.errorMessage()) << *app.errorMessage();
    ASSERT_TRUE(app.editor());
    EXPECT_GE(app.editor()->project().words.size(), 3u);
    ASSERT_TRUE(test::waitFor([&] { return app.editor()->source() && !app.editor()->isLoading(); }));

    ASSERT_TRUE(exportTo(app, home.dir / "out.mp4"));
    EXPECT_GT(loudestDB(home.dir / "out.mp4"), -20) << "the export carries the voice, not the silent track";
}
