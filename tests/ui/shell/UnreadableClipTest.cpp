// A project whose clip file was spoiled after it was saved, opened on the
// real window: the clips that read play, and the user is told which one
// does not.

#include "ShellRig.h"

#include "export/ExportAction.h"
#include "export/ExportSettings.h"
#include "model/ProjectStore.h"
#include "platform/MediaProbe.h"
#include "support/TimedWords.h"
#include "support/Waits.h"
#include "ui/editor/EditorView.h"
#include "ui/editor/PlayerLayerView.h"
#include "ui/editor/PreviewPanel.h"
#include "ui/editor/SymbolButton.h"
#include "ui/editor/SymbolTextButton.h"
#include "ui/editor/TranscriptDock.h"
#include "ui/editor/TranscriptDockHeader.h"
#include "ui/theme/TextFitting.h"
#include "ui/inspector/ExportView.h"
#include "ui/inspector/PostPackage.h"
#include "ui/inspector/InlineButton.h"
#include "ui/inspector/TimeFormat.h"

#include <QLabel>
#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <random>

namespace vt {
namespace {

using test::Shell;

constexpr double clipSeconds = 1.5;

using Said = std::array<const char*, 8>;

// Four takes of the test pattern with two words in each; the last file is
// then overwritten with random bytes, as a copy gone wrong leaves it.
Project fourTakesWithTheLastSpoiled(const test::TempDir& dir,
                                    const Said& said = {"one", "two", "three", "four", "five", "six", "seven", "eight"})
{
    Project project;
    project.name = "Four takes";
    std::vector<VideoClip> clips;
    for (int i = 0; i < 4; ++i) {
        VideoClip clip;
        clip.path = test::makeClip(dir / ("take" + std::to_string(i + 1) + ".mp4"), std::nullopt, clipSeconds).string();
        clip.name = "Take " + std::to_string(i + 1);
        clip.duration = clipSeconds;
        clips.push_back(clip);
        const double at = i * clipSeconds;
        project.words.push_back(test::timedWord(said[2 * i], at + 0.2, at + 0.6));
        project.words.push_back(test::timedWord(said[2 * i + 1], at + 0.7, at + 1.2));
    }
    project.clips = clips;
    project.syncClips();
    ProjectStore::save(project);

    std::mt19937 random(44);
    std::string noise(64 * 1024, '\0');
    for (char& c : noise) c = static_cast<char>(random() & 0xff);
    std::ofstream(clips.back().path, std::ios::binary | std::ios::trunc) << noise;
    return project;
}

// Opens `project` on the real window; the editor once its clips are read
// and the one spoiled take is known, else none.
EditorModel* openWithTheSpoiledTakeKnown(Shell& shell, const Project& project)
{
    shell.app.open(project);
    if (shell.app.screen() != Screen::editor || !shell.waitForPlayer()) return nullptr;
    EditorModel* editor = shell.app.editor();
    return editor && editor->unreadableClips().size() == 1 ? editor : nullptr;
}

TEST(UnreadableClip, TheOtherClipsPlayWithCaptionsAndThePreviewNamesTheClip)
{
    Shell shell;
    const Project project = fourTakesWithTheLastSpoiled(shell.home.dir);
    shell.app.open(project);
    ASSERT_EQ(shell.app.screen(), Screen::editor);
    ASSERT_TRUE(shell.waitForPlayer());
    EditorModel& editor = *shell.app.editor();
    ui::EditorView& view = *shell.root.editorScreen();
    ui::PlayerFrames& frames = *view.playerFrames();

    // Told where the user looks first, by the clip's name.
    QLabel* note = view.preview()->unreadableNote();
    EXPECT_TRUE(note->isVisible());
    EXPECT_TRUE(note->text().contains("\xe2\x80\x9cTake 4\xe2\x80\x9d")) << note->text().toStdString();
    EXPECT_FALSE(note->text().contains("Take 3"));
    // ...and the project still holds it, for when the file comes back.
    ASSERT_TRUE(editor.project().clips);
    EXPECT_EQ(editor.project().clips->size(), 4u);

    // The timeline is three takes long.
    const double three = 3 * clipSeconds;
    EXPECT_NEAR(editor.plan().outputLength(), three, 0.05);
    EXPECT_TRUE(view.statsLabel()->fullText().startsWith(ui::formatTime(three))) << view.statsLabel()->fullText().toStdString();

    // A picture, and captions drawn into it.
    ASSERT_TRUE(shell.showPictureAt(0.4)) << "no picture at all";  // on "one"
    const QImage withCaptions = frames.frame();
    EXPECT_GT(test::meanLevel(withCaptions), 30) << "the preview is black";
    view.preview()->captionsToggle()->click();
    ASSERT_FALSE(editor.project().captionsVisible);
    ASSERT_TRUE(QTest::qWaitFor([&] { return frames.frame() != withCaptions; }, test::kHangCapMs))
        << "the captions were not in the picture";
    view.preview()->captionsToggle()->click();

    // Play moves the clock.
    const double before = editor.currentTime();
    shell.trigger("Play or Pause  (Space)");
    EXPECT_TRUE(QTest::qWaitFor([&] { return editor.isPlaying() && editor.currentTime() > before + 0.3; }, test::kHangCapMs))
        << "the clock stayed at " << editor.currentTime();
    shell.trigger("Play or Pause  (Space)");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !editor.isPlaying(); }, test::kHangCapMs));

    // The Export panel counts three takes, and so does the file it writes.
    shell.trigger("Export");
    auto* panel = shell.window.findChild<ui::ExportView*>();
    ASSERT_TRUE(panel);
    ExportAction& action = *shell.app.exportAction();
    EXPECT_EQ(panel->parts().includedValues.front()->fullText(), ui::formatTime(three))
        << "no part of the length is a cut the user made";
    EXPECT_TRUE(panel->parts().error->text().contains("Take 4")) << "the file will be without it";
    action.setExportMode(ExportSettings::Mode::manual);
    action.setManualExport(0, 0, std::nullopt);  // small and quick
    const double expectedBytes = estimatedExportBytes(editor.plan().outputLength(), action.exportSettings(), action.resolvedExport());
    EXPECT_LT(expectedBytes, estimatedExportBytes(4 * clipSeconds, action.exportSettings(), action.resolvedExport()));
    EXPECT_EQ(panel->parts().estimatedSize->fullText().toStdString(), ExportSettings::formatBytes(expectedBytes));
    const auto out = shell.home.dir / "out.mp4";
    action.startExport(out);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !action.isExporting(); }, 2 * vt::test::kHangCapMs));
    ASSERT_FALSE(action.exportError()) << action.exportError()->toStdString();
    const auto probed = test::probe(out);
    EXPECT_NEAR(std::stod(test::streamOf(probed, "video")["duration"].get<std::string>()), three, 0.15);
}

// The words of the spoiled take are in no preview and no export: the title
// bar, the dock's counts and its fillers leave them out, also after a cut.
TEST(UnreadableClip, ItsWordsAreCountedNowhere)
{
    Shell shell;
    const Said said{"um", "one", "two", "three", "four", "five", "uh", "six"};
    EditorModel* opened = openWithTheSpoiledTakeKnown(shell, fourTakesWithTheLastSpoiled(shell.home.dir, said));
    ASSERT_TRUE(opened);
    EditorModel& editor = *opened;
    ui::EditorView& view = *shell.root.editorScreen();
    ui::TranscriptDockHeader& header = *view.dock()->header();

    struct Shown {
        QString stats, counts, fillers;
        bool removable;
    };
    const Shown before{" · 6 words · ", "6 words · ", "1 fillers", true};
    const Shown after{" · 5 words · ", "5 words · ", "No fillers", false};
    for (const Shown& expected : {before, after}) {
        SCOPED_TRACE(expected.counts.toStdString());
        EXPECT_TRUE(view.statsLabel()->fullText().contains(expected.stats)) << view.statsLabel()->fullText().toStdString();
        EXPECT_TRUE(header.counts()->fullText().startsWith(expected.counts)) << header.counts()->fullText().toStdString();
        EXPECT_EQ(header.fillers()->text(), expected.fillers);
        EXPECT_EQ(header.fillers()->isEnabled(), expected.removable);
        EXPECT_EQ(shell.enabled("Remove Filler Words"), expected.removable);
        if (expected.removable) shell.trigger("Remove Filler Words");
    }
    EXPECT_FALSE(editor.transcript()[6].deleted) << "the filler of the spoiled take is not cut unheard";
}

// The only filler is in the spoiled take, whose facts arrive after the editor
// opened: the menu and the dock both find nothing to remove.
TEST(UnreadableClip, AFillerOnlyInTheSpoiledTakeLeavesNothingToRemove)
{
    Shell shell;
    const Said said{"one", "two", "three", "four", "five", "six", "um", "seven"};
    ASSERT_TRUE(openWithTheSpoiledTakeKnown(shell, fourTakesWithTheLastSpoiled(shell.home.dir, said)));
    ui::TranscriptDockHeader& header = *shell.root.editorScreen()->dock()->header();
    EXPECT_FALSE(shell.enabled("Remove Filler Words"));
    EXPECT_EQ(header.fillers()->text(), "No fillers");
    EXPECT_FALSE(header.fillers()->isEnabled());
}

// The Export panel's checklist follows the clips as they are read again: the
// spoiled take's filler is neither counted nor shown while it cannot be
// read, and is once its file is back.
TEST(UnreadableClip, TheChecklistFollowsTheClipsAsTheyAreReadAgain)
{
    Shell shell;
    const Said said{"one", "two", "three", "four", "five", "six", "um", "seven"};
    const Project project = fourTakesWithTheLastSpoiled(shell.home.dir, said);
    EditorModel* opened = openWithTheSpoiledTakeKnown(shell, project);
    ASSERT_TRUE(opened);
    EditorModel& editor = *opened;
    shell.trigger("Export");
    auto* checklist = shell.window.findChild<ui::PostPackage*>();
    ASSERT_TRUE(checklist);
    const auto& parts = checklist->parts();

    const VideoClip lastTake = project.clips->back();
    struct Shown {
        bool spoiled;     // the last take's file as the clips were read
        bool removable;   // "Remove 1 Fillers" is offered
        QString status;   // no hook and no thumbnail frames: only the fillers can be done
        QString firstChip;  // the words shown are those round the first filler
    };
    for (const Shown& expected : {Shown{true, false, "1 of 3 done", "one"}, Shown{false, true, "0 of 3 done", "four"}}) {
        SCOPED_TRACE(expected.spoiled ? "spoiled" : "readable");
        if (!expected.spoiled) {
            test::makeClip(lastTake.path, std::nullopt, clipSeconds);
            // Removing a clip and taking it back has the clips read again.
            editor.removeClip(project.clips->at(1).id);
            editor.undo();
            ASSERT_TRUE(QTest::qWaitFor([&] { return editor.unreadableClips().empty() && !editor.isRefreshing(); },
                                        test::kHangCapMs));
        }
        ASSERT_EQ(editor.fillerCount(), expected.removable ? 1 : 0);
        EXPECT_EQ(parts.removeFillers->isVisible(), expected.removable);
        if (expected.removable) {
            EXPECT_EQ(parts.removeFillers->text(), "Remove 1 Fillers");
        }
        EXPECT_EQ(parts.status->text(), expected.status);
        ASSERT_FALSE(parts.chipLabels.empty());
        EXPECT_EQ(parts.chipLabels.front()->text(), expected.firstChip);
    }
}

}  // namespace
}  // namespace vt
