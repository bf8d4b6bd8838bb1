// What the program's own editor shows, on its own engines in the real
// window: a title card's pages drawn before playback reaches the card, and a
// clip whose sound runs past its picture holding its last picture, in the
// preview and in the exported file. With VT_WINDOW_SHOTS set, the preview is
// saved at moments of both for a person to look at.

#include "ShellRig.h"

#include "export/ExportAction.h"
#include "support/TestVideos.h"
#include "support/Waits.h"
#include "video/MediaLoading.h"
#include "video/effects/MatchCutRenderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace vt {
namespace {

using test::Shell;

constexpr double cardStart = 3, cardLength = 2, fps = 30;

// How far a picture's mean colour is from the plain video's green (the sum
// of the channels' differences, 0 to 765).
int offGreen(const QImage& picture)
{
    const QColor mean = picture.scaled(1, 1, Qt::IgnoreAspectRatio, Qt::SmoothTransformation).pixelColor(0, 0);
    return std::abs(mean.red() - 0x30) + std::abs(mean.green() - 0xc0) + std::abs(mean.blue() - 0x30);
}

// Six seconds of plain green with sound, and an editorial card from 3 s to 5 s.
Project cardProject(const test::TempDir& dir)
{
    Project project;
    project.name = "Card";
    project.videoPath =
        test::makeMedia(dir / "green.mp4", "-f lavfi -i color=c=0x30c030:s=96x64:r=30:d=6 -f lavfi -i sine=f=220:r=48000:d=6 "
                                           "-c:v libx264 -preset ultrafast -pix_fmt yuv420p -c:a aac")
            .string();
    project.sourceDuration = 6;
    MatchCut card;
    card.word = "Coffee";
    card.style = MatchCut::Style::editorial;
    card.seed = 4;
    card.duration = cardLength;
    card.cutsPerSecond = 7;
    card.id = Uuid::random();
    card.start = cardStart;
    project.matchCuts = std::vector<MatchCut>{card};
    ProjectStore::save(project);
    return project;
}

bool allPagesKept(const MatchCut& card)
{
    for (std::int64_t i = 0; i < card.frameCount(); ++i)
        if (!MatchCutRenderer::cacheHolds(MatchCutRenderer::frameKey(card, i, QSize(1080, 1920)))) return false;
    return true;
}

// The open editor with its media read and its first player built.
EditorModel* opened(Shell& shell, const Project& project)
{
    shell.app.open(project);
    return shell.app.screen() == Screen::editor && shell.app.player() && shell.waitForPlayer() ? shell.app.editor() : nullptr;
}

// Pauses the preview at `seconds` and saves the window once the picture for
// that moment is on screen.
void shootAt(Shell& shell, double seconds, const char* name)
{
    if (!std::getenv("VT_WINDOW_SHOTS")) return;
    ASSERT_TRUE(shell.showPictureAt(seconds));
    test::shoot(name);
}

TEST(PreviewPictures, ACardsPagesAreDrawnBeforePlaybackReachesIt)
{
    Shell shell;
    const Project project = cardProject(shell.home.dir);
    const MatchCut& card = project.matchCuts->front();
    EditorModel* editor = opened(shell, project);
    ASSERT_TRUE(editor);
    ASSERT_FALSE(editor->isPlaying());
    EXPECT_TRUE(test::waitFor([&] { return allPagesKept(card); })) << "the pages were not drawn ahead";

    // Played through, a picture for each frame in turn (the clock waits for
    // each): the card's pages show while it lasts, seven a second, and are
    // gone once it ends.
    Player& player = shell.app.player()->player();
    player.seek(cardStart - 0.5);
    player.setRate(1);
    int cardPictures = 0;
    while (player.rate() > 0 && player.currentTime() < cardStart + cardLength + 0.5) {
        player.pullSound(static_cast<std::int64_t>(48000 / fps));
        const QImage picture = player.waitForFrame();
        ASSERT_FALSE(picture.isNull());
        const double t = player.currentTime();
        const bool showsCard = offGreen(picture) > 40;
        if (t < cardStart - 1e-6 || t >= cardStart + cardLength + 2 / fps - 1e-6) {
            EXPECT_FALSE(showsCard) << "at " << t;
        }
        // The card fades out over its last 0.12 s.
        if (t >= cardStart + 1e-6 && t < cardStart + cardLength - 0.12) {
            EXPECT_TRUE(showsCard) << "at " << t;
            ++cardPictures;
        }
    }
    player.setRate(0);
    EXPECT_GE(cardPictures, 50);

    shootAt(shell, cardStart + 0.3, "card-early");
    shootAt(shell, cardStart + 1.2, "card-middle");
    shootAt(shell, cardStart + cardLength + 0.1, "card-after");
}

TEST(PreviewPictures, AClipWhoseSoundRunsOnHoldsItsLastPicture)
{
    // Two seconds of picture (60 frames at 30 fps) and three frames more of
    // sound, as phones record: the project runs as long as the sound. Also
    // as a phone stores it: HEVC 10-bit with B-frames, turned.
    struct Source {
        const char* name;
        const char* video;
        int turned;
    };
    for (const Source& source :
         {Source{"plain.mp4", "-c:v libx264 -preset ultrafast -pix_fmt yuv420p", 0},
          Source{"phone.mp4", "-c:v libx265 -preset ultrafast -x265-params log-level=error:bframes=3 -pix_fmt yuv420p10le -tag:v hvc1", 90}}) {
        SCOPED_TRACE(source.name);
        Shell shell;
        auto clip = test::makeMedia(shell.home.dir / source.name, std::string("-f lavfi -i testsrc2=s=96x64:r=30:d=2 "
                                                                               "-f lavfi -i sine=f=330:r=48000:d=2.1 ") +
                                                                       source.video + " -c:a aac");
        if (source.turned) clip = test::withRotateTag(clip, source.turned);
        Project project;
        project.name = "Phone";
        project.videoPath = clip.string();
        project.sourceDuration = MediaLoading::loadSourceVideoInfo(clip).duration;
        ASSERT_GT(project.sourceDuration, 2.05);
        ProjectStore::save(project);
        EditorModel* editor = opened(shell, project);
        ASSERT_TRUE(editor);
        const double length = editor->plan().outputLength();
        ASSERT_GT(length, 2.05);

        Player& player = shell.app.player()->player();
        for (double t : {2.0, length - 0.01, length}) {
            player.seek(t);
            EXPECT_GT(test::meanLevel(player.waitForFrame()), 40) << "the preview is black at " << t;
        }
        if (!source.turned) shootAt(shell, length, "sound-past-picture-end");

        ExportAction& action = *shell.app.exportAction();
        const auto out = shell.home.dir / "out.mp4";
        action.startExport(out);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !action.isExporting(); }, 2 * vt::test::kHangCapMs));
        ASSERT_FALSE(action.exportError()) << action.exportError()->toStdString();
        // The mean luma of every frame (video range: black is 16).
        const std::string raw = test::commandOutput("ffmpeg -v error -i " + test::shellQuote(out.string()) +
                                                    " -vf scale=2:2:flags=area -pix_fmt yuv420p -f rawvideo -");
        std::vector<int> lumas;
        for (std::size_t at = 0; at + 6 <= raw.size(); at += 6) lumas.push_back(static_cast<unsigned char>(raw[at]));
        ASSERT_GE(lumas.size(), static_cast<std::size_t>(std::ceil(2.05 * fps)));
        for (std::size_t k = 0; k < lumas.size(); ++k)
            EXPECT_GT(lumas[k], 40) << "frame " << k << " of " << lumas.size() << " is black";
    }
}

}  // namespace
}  // namespace vt
