// Sources as they were recorded, on the real window: the preview shows a
// phone's BT.709 picture in the colours the exported file has, a recording
// cut off part-way is as long as it holds, with the preview saying once
// where it ends, and a picture track stored before the recording is passed
// over for it, as players do.

#include "ShellRig.h"

#include "app/AppSettings.h"
#include "export/ExportAction.h"
#include "model/TimeFormat.h"
#include "platform/MediaProbe.h"
#include "platform/media/VideoFile.h"
#include "support/ColourCharts.h"
#include "support/TestVideos.h"
#include "support/Waits.h"
#include "ui/editor/EditorView.h"
#include "ui/editor/PlayerLayerView.h"
#include "ui/editor/PreviewPanel.h"
#include "ui/inspector/ExportView.h"
#include "ui/inspector/RowNote.h"

#include <QLabel>
#include <QPainter>
#include <QTest>
#include <gtest/gtest.h>

#include <cmath>

namespace vt {
namespace {

using test::Shell;

// Opens a project of one whole file on the real window and waits for its
// player. The editor's tips are taken as seen: their scrim would dim the
// picture on the screen shots.
EditorModel* openOn(Shell& shell, const std::filesystem::path& file, double seconds)
{
    AppSettings::set("editorTipsSeen", true);
    Project project;
    project.name = "Chart";
    project.videoPath = file.string();
    project.sourceDuration = seconds;
    ProjectStore::save(project);
    shell.app.open(project);
    if (shell.app.screen() != Screen::editor || !shell.waitForPlayer()) return nullptr;
    return shell.app.editor();
}

// The open project exported small and quick: the file, or nothing when the
// export failed (a failure of the test, with the reason).
std::optional<std::filesystem::path> exportedSmall(Shell& shell, const std::string& name)
{
    ExportAction& action = *shell.app.exportAction();
    action.setExportMode(ExportSettings::Mode::manual);
    action.setManualExport(0, 0, std::nullopt);
    const auto out = shell.home.dir / (name + "-out.mp4");
    action.startExport(out);
    if (!QTest::qWaitFor([&] { return !action.isExporting(); }, 2 * vt::test::kHangCapMs)) {
        ADD_FAILURE() << "the export is still running";
        return std::nullopt;
    }
    if (action.exportError()) {
        ADD_FAILURE() << action.exportError()->toStdString();
        return std::nullopt;
    }
    return out;
}

QRect scaled(const QRect& r, double k)
{
    return QRect(int(std::lround(r.x() * k)), int(std::lround(r.y() * k)), int(std::lround(r.width() * k)),
                 int(std::lround(r.height() * k)));
}

// With VT_WINDOW_SHOTS, the exported frame is saved beside the screen shots.
void saveBeside(const char* name, const QImage& exported)
{
    if (const char* prefix = std::getenv("VT_WINDOW_SHOTS")) exported.save(QString("%1-%2-export.png").arg(prefix, name));
}

TEST(SourceOnScreen, ThePreviewShowsTheColoursTheExportHas)
{
    Shell shell;
    const test::Coding coding = test::standardCodings().front();  // BT.709 video range, 9:16
    const auto source = test::makeChartVideo(shell.home.dir, coding);
    EditorModel* opened = openOn(shell, source, 1);
    ASSERT_TRUE(opened);
    EditorModel& editor = *opened;
    ui::PlayerFrames& frames = *shell.root.editorScreen()->playerFrames();
    editor.seekExactly(0.5);
    ASSERT_TRUE(QTest::qWaitFor([&] { return std::abs(editor.currentTime() - 0.5) < 0.01; }, test::kHangCapMs));
    bool composed = false;
    shell.app.player()->whenPictureReady([&] { composed = true; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return composed; }, test::kHangCapMs)) << "no picture at all";
    frames.poll();  // the picture for 0.5 s, as the next display tick takes it
    const QImage preview = frames.frame().convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(preview.isNull());

    const auto out = exportedSmall(shell, "chart");
    ASSERT_TRUE(out);
    const QImage exported = test::decodedRgb(*out, 0.5, "bt709", "tv");
    const QImage read = test::decodedRgb(source, 0.5, coding.matrix, coding.range);

    for (const test::Patch& patch : test::chartPatches(coding.size)) {
        const QRect middle = test::middleHalf(patch.where);
        const QColor want = test::meanColour(read, middle);
        const QColor shown = test::meanColour(preview, scaled(middle, double(preview.width()) / coding.size.width()));
        const QColor written = test::meanColour(exported, scaled(middle, double(exported.width()) / coding.size.width()));
        EXPECT_LE(test::channelDifference(shown, written), 3)
            << patch.name << ": shown " << shown.name().toStdString() << ", exported " << written.name().toStdString();
        EXPECT_LE(test::channelDifference(shown, want), 3)
            << patch.name << ": shown " << shown.name().toStdString() << ", recorded " << want.name().toStdString();
    }
    test::shoot("bt709-chart");
    saveBeside("bt709-chart", exported);
}

// The import reads the length a file holds; opened, the editor is that
// long and the preview says where the file ends, and that it states more.
TEST(SourceOnScreen, ARecordingCutShortSaysWhereItEnds)
{
    Shell shell;
    const auto whole = test::makeMedia(shell.home.dir / "whole.mkv", "-f lavfi -i testsrc2=s=160x96:r=25:d=10 -f lavfi -i sine=d=10 "
                                                                     "-c:v libx264 -preset ultrafast -g 25 -c:a aac");
    const std::string bytes = test::readFile(whole);
    const auto cut = shell.home.dir / "Interview.mkv";
    test::writeFile(cut, std::string_view(bytes).substr(0, bytes.size() * 6 / 10));
    const double held = media::VideoFile(cut).facts().duration;
    ASSERT_LT(held, 8);

    EditorModel* opened = openOn(shell, cut, held);
    ASSERT_TRUE(opened);
    EXPECT_NEAR(opened->plan().outputLength(), held, 0.01);
    QLabel* note = shell.root.editorScreen()->preview()->unreadableNote();
    ASSERT_TRUE(QTest::qWaitFor([&] { return note->isVisible(); }, test::kHangCapMs));
    const QString text = note->text();
    EXPECT_TRUE(text.contains("ends early")) << text.toStdString();
    EXPECT_TRUE(text.contains(QString::fromStdString(formatTimecode(held)))) << text.toStdString();
    EXPECT_TRUE(text.contains("0:10.0")) << text.toStdString();
    EXPECT_EQ(text.count("ends early"), 1) << "said once";
    test::shoot("cut-short");
}

// A file whose first video track is a one-picture cover, and whose second,
// the one marked to show, is the recording: the preview, the Export panel's
// match and the exported file are all the recording's, start to end.
TEST(SourceOnScreen, TheRecordingIsReadNotAPictureTrackBeforeIt)
{
    Shell shell;
    const auto file = test::makeMedia(shell.home.dir / "Covered.mkv",
                                      "-f lavfi -i color=c=red:s=600x600:r=25:d=0.04 -f lavfi -i color=c=blue:s=1080x1920:r=30:d=2 "
                                      "-map 0 -map 1 -c:v libx264 -preset ultrafast -pix_fmt yuv420p "
                                      "-disposition:v:0 0 -disposition:v:1 default");
    const auto isBlue = [](const QImage& picture) {
        const QColor c = test::meanColour(picture, test::middleHalf(picture.rect()));
        return c.blue() > 200 && c.red() < 60 && c.green() < 60;
    };
    EditorModel* opened = openOn(shell, file, 2);
    ASSERT_TRUE(opened);
    EXPECT_NEAR(opened->plan().outputLength(), 2, 0.05);
    ASSERT_TRUE(shell.showPictureAt(1.0));
    EXPECT_TRUE(isBlue(shell.root.editorScreen()->playerFrames()->frame())) << "the preview shows the recording";

    // The export choice is remembered between windows: an earlier one may
    // have left manual settings, which would not be matched to the video.
    shell.app.exportAction()->setExportMode(ExportSettings::Mode::automatic);
    shell.trigger("Export");
    auto* panel = shell.window.findChild<ui::ExportView*>();
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->parts().summary->text().toStdString(), "1080p / 30fps");
    const QString note = panel->parts().automaticNote->text();
    EXPECT_TRUE(note.startsWith(QString::fromUtf8("Matched to your video: 1080×1920,"))) << note.toStdString();
    test::shoot("covered-export");

    const auto out = exportedSmall(shell, "covered");
    ASSERT_TRUE(out);
    for (const double at : {0.1, 1.0, 1.8})
        EXPECT_TRUE(isBlue(test::decodedRgb(*out, at, "bt709", "tv"))) << "the export at " << at << " s is the recording";
}

}  // namespace
}  // namespace vt
