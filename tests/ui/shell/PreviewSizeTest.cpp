// The editor's preview on the program's own player: pictures are composed,
// and their sources decoded, at the size the preview shows them, and follow
// that size when the window or the full-screen player changes it.

#include "ShellRig.h"

#include "app/AppSettings.h"
#include "editor/PlayerService.h"
#include "support/TestVideos.h"
#include "support/Waits.h"
#include "ui/editor/EditorView.h"
#include "ui/editor/FullScreenPlayer.h"
#include "ui/editor/PlayerLayerView.h"
#include "ui/editor/PreviewPanel.h"
#include "ui/theme/Theme.h"
#include "video/MediaLoading.h"

#include <QElapsedTimer>
#include <QPixmap>
#include <QScreen>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace vt {
namespace {

using test::Shell;

// A phone's portrait recording: stored 1920 × 1080 with a quarter turn.
void openPortraitRecording(Shell& shell, double seconds, const std::filesystem::path& given = {})
{
    std::filesystem::path file = given;
    if (file.empty()) {
        const auto stored = test::makeMedia(shell.home.dir / "stored.mp4", "-f lavfi -i testsrc2=s=1920x1080:r=30:d=" + std::to_string(seconds) +
                                                                               " -c:v libx264 -preset ultrafast -pix_fmt yuv420p");
        file = test::withRotateTag(stored, 90);
    }
    Project project;
    project.name = "Portrait";
    project.videoPath = file.string();
    project.sourceDuration = given.empty() ? seconds : MediaLoading::loadSourceVideoInfo(file).duration;
    ProjectStore::save(project);
    shell.app.open(project);
    ASSERT_EQ(shell.app.screen(), Screen::editor);
    ASSERT_TRUE(shell.waitForPlayer());
}

// The device pixels a view shows pictures on.
QSize devicePixels(const QWidget& view)
{
    const double ratio = view.devicePixelRatioF();
    return {int(std::ceil(view.width() * ratio)), int(std::ceil(view.height() * ratio))};
}

// A picture drawn for `view`: no larger than it, and filling it one way.
bool madeFor(const QImage& picture, const QWidget& view)
{
    const QSize box = devicePixels(view);
    return !picture.isNull() && picture.width() <= box.width() && picture.height() <= box.height() &&
           (picture.width() >= box.width() - 1 || picture.height() >= box.height() - 1);
}

TEST(PreviewSize, PicturesAreMadeAtThePreviewsSizeAndFollowIt)
{
    Shell shell;
    openPortraitRecording(shell, 2);
    ui::EditorView* editor = shell.root.editorScreen();
    ASSERT_TRUE(editor);
    ui::PlayerLayerView& preview = *editor->preview()->playerView();
    ui::PlayerFrames& frames = *editor->playerFrames();
    PlayerService& player = *shell.app.player();

    ASSERT_TRUE(test::waitFor([&] { return madeFor(frames.frame(), preview); }));
    EXPECT_LT(frames.frame().height(), 1920) << "not composed at the render size";
    // Decoded no larger than filling that picture needs: the 1920 × 1080
    // recording shows upright at 1080 × 1920, so its long side is the picture's.
    const auto item = player.item();
    ASSERT_TRUE(item);
    EXPECT_GE(item->decodeEdge, frames.frame().height());
    EXPECT_LE(item->decodeEdge, frames.frame().height() + 1);

    const QSize before = frames.frame().size();
    shell.window.resize(shell.window.minimumSize());
    ASSERT_TRUE(test::waitFor([&] { return madeFor(frames.frame(), preview) && frames.frame().size() != before; }));
    const QSize smaller = frames.frame().size();
    EXPECT_LT(smaller.height(), before.height());

    // The full-screen player shows the same pictures larger; they follow it
    // there and back.
    ui::FullScreenPlayer::show(*shell.app.editor(), &frames, std::nullopt);
    ui::FullScreenPlayer* full = ui::FullScreenPlayer::current();
    ASSERT_TRUE(full);
    ui::PlayerLayerView& large = *full->view()->playerView();
    ASSERT_TRUE(test::waitFor([&] { return large.isVisible() && madeFor(frames.frame(), large) && frames.frame().height() > smaller.height(); }));
    ui::FullScreenPlayer::show(*shell.app.editor(), &frames, std::nullopt);
    ASSERT_TRUE(test::waitFor([&] { return !ui::FullScreenPlayer::current(); }));
    ASSERT_TRUE(test::waitFor([&] { return madeFor(frames.frame(), preview); }));
}

// With VT_PLAYBACK_SHOTS=<prefix>, plays VT_PLAYBACK_SOURCE (a video file;
// a generated portrait recording when unset) from VT_PLAYBACK_FROM seconds
// for VT_PLAYBACK_SECONDS, saving the preview about every 100 ms as
// <prefix>-NNN.png and printing how long each picture stood, for a person to
// look at a source crossing its keyframes. VT_PLAYBACK_LOOK ("light" or
// "dark") picks the appearance.
TEST(PreviewSize, PlaybackShots)
{
    const char* prefix = std::getenv("VT_PLAYBACK_SHOTS");
    if (!prefix) GTEST_SKIP() << "set VT_PLAYBACK_SHOTS to save the shots";
    const auto number = [](const char* name, double fallback) {
        const char* v = std::getenv(name);
        return v ? std::atof(v) : fallback;
    };
    const char* source = std::getenv("VT_PLAYBACK_SOURCE");
    const double from = number("VT_PLAYBACK_FROM", 0), seconds = number("VT_PLAYBACK_SECONDS", 3);
    Shell shell;
    if (const char* look = std::getenv("VT_PLAYBACK_LOOK")) Appearances::apply(look);
    AppSettings::set("editorTipsSeen", true);  // the first tip dims the preview
    shell.window.showMaximized();
    openPortraitRecording(shell, from + seconds + 1, source ? std::filesystem::path(source) : std::filesystem::path());
    EditorModel& editor = *shell.app.editor();
    ui::PlayerFrames& frames = *shell.root.editorScreen()->playerFrames();
    // The picture at the playhead is up: the decoders went from the
    // keyframe before it.
    const qint64 before = frames.frame().cacheKey();
    editor.seekExactly(from);
    ASSERT_TRUE(test::waitFor([&] { return frames.frame().cacheKey() != before; }));
    QTest::qWait(500);
    // The preview alone: grabbing the whole screen takes longer than the
    // interval between shots.
    const QWidget& preview = *shell.root.editorScreen()->preview();
    const QRect area(preview.mapToGlobal(QPoint(0, 0)), preview.size());
    QElapsedTimer clock;
    qint64 changed = 0, longest = 0;
    int pictures = 0;
    QObject::connect(&frames, &ui::PlayerFrames::frameChanged, [&] {
        if (!clock.isValid()) return;
        longest = std::max(longest, clock.elapsed() - changed);
        changed = clock.elapsed();
        ++pictures;
    });
    editor.togglePlay();
    clock.start();
    // Kept in memory while playing: writing a picture file takes longer
    // than the interval between shots.
    std::vector<std::pair<QPixmap, QString>> shots;
    for (int n = 0; clock.elapsed() < seconds * 1000; ++n) {
        QTest::qWait(100);
        shots.emplace_back(QGuiApplication::primaryScreen()->grabWindow(0, area.x(), area.y(), area.width(), area.height()),
                           QString("at %1 s: playhead %2 s, picture still for %3 ms")
                               .arg(clock.elapsed() / 1000.0, 0, 'f', 2)
                               .arg(editor.currentTime(), 0, 'f', 3)
                               .arg(clock.elapsed() - changed));
    }
    const qint64 elapsed = clock.elapsed();
    editor.togglePlay();
    for (std::size_t n = 0; n < shots.size(); ++n) {
        shots[n].first.save(QString("%1-%2.png").arg(prefix).arg(n, 3, 10, QChar('0')));
        std::printf("shot %03zu %s\n", n, qPrintable(shots[n].second));
    }
    std::printf("%d new pictures in %.1f s, longest still %lld ms\n", pictures, elapsed / 1000.0,
                static_cast<long long>(std::max(longest, elapsed - changed)));
}

}  // namespace
}  // namespace vt
