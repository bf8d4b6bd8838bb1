// The program's own editor in the real window, paused: a change to the
// picture made at the playhead shows in the preview without the playhead
// moving, also when the playhead sits on the first frame of what changed.
// With VT_WINDOW_SHOTS set, the window is saved with a photo just put on top
// at the playhead.

#include "ShellRig.h"

#include "editor/EditorFakes.h"
#include "support/TestVideos.h"
#include "support/Waits.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace vt {
namespace {

using test::Shell;

constexpr double kLength = 30;

// The red of the picture's middle: the talk is green, what is put over it red.
int middleRed(const QImage& picture)
{
    return picture.isNull() ? 0 : picture.pixelColor(picture.width() / 2, picture.height() / 2).red();
}

// A paused editor on half a minute of green talk, with words every half
// second, and a red photo and a red clip at hand.
struct PausedEditor {
    Shell shell;
    std::filesystem::path redPhoto = shell.home.dir / "red.png";
    std::filesystem::path redClip;
    EditorModel* editor = nullptr;

    PausedEditor()
    {
        QImage red(64, 48, QImage::Format_RGB32);
        red.fill(QColor(220, 20, 20));
        red.save(QString::fromStdString(redPhoto.string()));
        const auto green = test::makeMedia(shell.home.dir / "green.mp4",
                                           "-f lavfi -i color=c=0x30c030:s=96x64:r=30:d=30 -c:v libx264 -preset ultrafast -pix_fmt yuv420p");
        redClip = test::makeMedia(shell.home.dir / "red.mp4",
                                  "-f lavfi -i color=c=0xdc1414:s=96x64:r=30:d=4 -c:v libx264 -preset ultrafast -pix_fmt yuv420p");
        Project project;
        project.name = "Talk";
        project.videoPath = green.string();
        project.sourceDuration = kLength;
        project.words = test::evenWords(58);  // 0.5 s to 29.4 s
        ProjectStore::save(project);
        shell.app.open(project);
        if (shell.app.screen() == Screen::editor && shell.app.player() && shell.waitForPlayer()) editor = shell.app.editor();
    }

    // The picture in the preview now.
    QImage shown() { return shell.root.editorScreen()->playerFrames()->frame(); }
};

TEST(PausedPreviewEdits, AChangeAtThePlayheadShowsAtOnce)
{
    struct Case {
        const char* name;
        double playhead;  // output seconds
        std::function<void(PausedEditor&)> change;
    };
    const Case cases[] = {
        // Put on top from the playhead: on a frame's start and between two.
        {"photo on top, on a frame", 14.3,
         [](PausedEditor& p) { p.editor->addOverlay(p.redPhoto.string(), p.editor->currentTime()); }},
        {"photo on top, between frames", 14.31,
         [](PausedEditor& p) { p.editor->addOverlay(p.redPhoto.string(), p.editor->currentTime()); }},
        {"video on top", 9.2,
         [](PausedEditor& p) { p.editor->addOverlay(p.redClip.string(), p.editor->currentTime()); }},
        // Over word 20 (from 10.5 s), whose B-roll starts a tenth of a
        // second before it: at the playhead.
        {"B-roll over a word", 10.4,
         [](PausedEditor& p) { p.editor->addBRoll(p.redPhoto.string(), std::set<Uuid>{p.editor->transcript()[20].id}); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PausedEditor p;
        ASSERT_TRUE(p.editor);
        ASSERT_TRUE(p.shell.showPictureAt(c.playhead));
        ASSERT_FALSE(p.editor->isPlaying());
        const int before = middleRed(p.shown());
        ASSERT_LT(before, 100) << "red before the change";
        c.change(p);
        // On its first frame an entrance has only begun: the red shows in
        // part over the green.
        EXPECT_TRUE(test::waitFor([&] { return middleRed(p.shown()) > before + 40; }))
            << "the paused preview did not show the change";
        EXPECT_FALSE(p.editor->isPlaying());
        if (std::string(c.name) == "photo on top, on a frame") test::shoot("photo-on-top-at-playhead");
    }
}

}  // namespace
}  // namespace vt
