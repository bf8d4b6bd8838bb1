// The word selection on the real window holds only words the transcript
// still has, whatever took the others out.
#include "ShellScreens.h"

#include "ui/editor/PreviewPanel.h"
#include "ui/editor/WordLookBar.h"

#include <QLabel>
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace vt {
namespace {

using test::Shell;

// Two takes of a second and a half: the first says "one two three", the
// second "four five".
Project twoTakes(const test::TempDir& dir)
{
    Project project;
    project.name = "Two takes";
    std::vector<VideoClip> clips;
    for (int i = 0; i < 2; ++i) {
        VideoClip clip;
        clip.path = test::makeClip(dir / ("take" + std::to_string(i + 1) + ".mp4"), std::nullopt, 1.5).string();
        clip.name = "Take " + std::to_string(i + 1);
        clip.duration = 1.5;
        clips.push_back(clip);
    }
    project.clips = clips;
    double t = 0.1;
    for (const char* text : {"one", "two", "three"}) project.words.push_back(test::timedWord(text, t, t + 0.3)), t += 0.45;
    t = 1.6;
    for (const char* text : {"four", "five"}) project.words.push_back(test::timedWord(text, t, t + 0.3)), t += 0.5;
    project.syncClips();
    ProjectStore::save(project);
    return project;
}

// Words selected, then a take removed with some of them: the word look bar
// counts the selected words left, and goes once none is left, as it does
// when the take held every selected word.
TEST(WordSelection, DropsTheWordsTheTranscriptNoLongerHas)
{
    struct Removal {
        const char* how;
        std::size_t selected;  // the first so many words are selected
        std::size_t take;      // the take removed
        const char* count;     // what the look bar reads after; none: it is gone
    };
    const Removal removals[] = {
        {"every word selected, the first take removed", 5, 0, "2 words"},
        {"every word selected, the second take removed", 5, 1, "3 words"},
        {"the first take's words selected, that take removed", 3, 0, nullptr},
    };
    Shell shell;
    const Project project = twoTakes(shell.home.dir);
    shell.app.open(project);
    ASSERT_EQ(shell.app.screen(), Screen::editor);
    EditorModel& editor = *shell.app.editor();
    ui::WordLookBar& bar = *shell.root.editorScreen()->preview()->lookBar();
    for (const Removal& removal : removals) {
        SCOPED_TRACE(removal.how);
        ASSERT_EQ(editor.transcript().size(), 5u);
        std::set<Uuid> chosen;
        for (std::size_t i = 0; i < removal.selected; ++i) chosen.insert(editor.transcript()[i].id);
        editor.setSelection(chosen);
        test::settle();
        ASSERT_EQ(bar.count()->fullText().toStdString(), std::to_string(removal.selected) + " words");
        editor.removeClip(project.clips->at(removal.take).id);
        test::settle();
        for (const Uuid& id : editor.selection())
            EXPECT_TRUE(std::any_of(editor.transcript().begin(), editor.transcript().end(), [&](const Word& w) { return w.id == id; }));
        if (removal.count) {
            EXPECT_TRUE(bar.isVisible());
            EXPECT_EQ(bar.count()->fullText().toStdString(), removal.count);
        } else {
            EXPECT_TRUE(editor.selection().empty());
            EXPECT_FALSE(bar.isVisible()) << "reads " << bar.count()->fullText().toStdString();
        }
        editor.undo();
        test::settle();
    }
}

}  // namespace
}  // namespace vt
