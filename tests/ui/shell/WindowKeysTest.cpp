#include "ShellRig.h"

#include "app/MenuCommands.h"
#include "ui/editor/EditorView.h"
#include "ui/editor/TranscriptDock.h"
#include "ui/editor/WordList.h"
#include "support/TimedWords.h"
#include "support/Waits.h"

#include <QScrollBar>

namespace vt {
namespace {

// A talk of `count` words, 0.3 s apart, in paragraphs of twelve.
Project talk(const test::TempDir& dir, int count)
{
    Project project;
    project.name = "Talk";
    project.videoPath = test::makeClip(dir / "talk.mp4", std::nullopt, count * 0.3 + 1).string();
    project.sourceDuration = count * 0.3 + 1;
    for (int i = 0; i < count; ++i)
        project.words.push_back(test::timedWord("word" + std::to_string(i) + (i % 12 == 11 ? "." : ""), i * 0.3, i * 0.3 + 0.25));
    ProjectStore::save(project);
    return project;
}

// The editor screen of a real window with the keyboard in the transcript
// dock, as after a click on the timeline; without words unless `words`.
struct KeysRig {
    test::Shell shell;
    EditorModel* editor = nullptr;
    ui::TranscriptDock* dock = nullptr;

    explicit KeysRig(int words = 0)
    {
        if (words > 0) shell.app.open(talk(shell.home.dir, words));
        else shell.openProject(4);
        editor = shell.app.editor();
        EXPECT_TRUE(shell.waitForPlayer());
        shell.window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&shell.window, vt::test::kHangCapMs));
        dock = shell.root.editorScreen()->dock();
        dock->focusPanel();
    }
    void key(Qt::Key key, Qt::KeyboardModifiers mods = {})
    {
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus ? focus : &shell.window, key, mods);
    }
    std::size_t moves() const { return editor->project().motions ? editor->project().motions->size() : 0; }
};

// Ctrl+D copies the picked timeline item wherever the keyboard is, and
// Delete in the timeline removes it; without a picked item neither acts.
TEST(WindowKeys, CtrlDDuplicatesAndDeleteRemovesThePickedItem)
{
    KeysRig r;
    r.editor->setTranscriptMode(TranscriptMode::timeline);
    r.dock->focusPanel();
    const Uuid move = r.editor->addMotion(MotionEffect::Kind::zoomIn, 1);
    r.editor->setTimelineSelection(std::nullopt);
    r.key(Qt::Key_D, Qt::ControlModifier);
    r.key(Qt::Key_Delete);
    EXPECT_EQ(r.moves(), 1u);

    const TimelineItem picked{TimelineItem::Kind::motion, move};
    r.editor->setTimelineSelection(picked);
    r.key(Qt::Key_D, Qt::ControlModifier);
    EXPECT_EQ(r.moves(), 2u);
    // In the transcript too: the key is the Timeline menu's.
    r.editor->setTranscriptMode(TranscriptMode::transcription);
    r.editor->setTimelineSelection(picked);
    r.key(Qt::Key_D, Qt::ControlModifier);
    EXPECT_EQ(r.moves(), 3u);

    r.editor->setTranscriptMode(TranscriptMode::timeline);
    r.dock->focusPanel();
    r.editor->setTimelineSelection(picked);
    r.key(Qt::Key_Backspace);
    ASSERT_EQ(r.moves(), 2u);
    for (const MotionEffect& m : *r.editor->project().motions) EXPECT_NE(m.id, move);
}

// L at the end of the video plays it again from the start; elsewhere it
// plays on from the playhead.
TEST(WindowKeys, LAtTheEndPlaysFromTheStart)
{
    KeysRig r;
    const double end = MenuCommands::endTime(r.editor->plan());
    r.editor->seekExactly(end);
    r.key(Qt::Key_L);
    EXPECT_TRUE(r.editor->isPlaying());
    EXPECT_LT(r.editor->currentTime(), 0.5);
    r.key(Qt::Key_K);
    EXPECT_FALSE(r.editor->isPlaying());

    r.editor->seekExactly(end - 0.5);  // 0.5 s before the end: plays on
    r.key(Qt::Key_L);
    EXPECT_TRUE(r.editor->isPlaying());
    EXPECT_GT(r.editor->currentTime(), end - 0.6);
    r.key(Qt::Key_K);
}

// Alt+Space plays from the transcript like Space: no button of the panels
// beside it ("Knockout & Blend" and the other style categories) takes it
// for its keyboard mnemonic.
TEST(WindowKeys, AltSpacePlaysFromTheTranscript)
{
    KeysRig r;
    ASSERT_EQ(r.editor->inspectorTab(), InspectorTab::styles);
    r.key(Qt::Key_Space, Qt::AltModifier);
    EXPECT_TRUE(r.editor->isPlaying());
    EXPECT_EQ(QApplication::focusWidget(), r.dock);
    r.key(Qt::Key_K);
}

// Stepping through the words with the arrow keys keeps the selected word in
// view, so the box that retypes it shows whole, far down the transcript or
// back at its top.
TEST(WindowKeys, ArrowsKeepTheSteppedWordInView)
{
    constexpr int count = 160;
    KeysRig r(count);
    ASSERT_EQ(r.editor->transcriptMode(), TranscriptMode::transcription);
    ui::WordList& list = *r.dock->wordList();
    ASSERT_GT(list.contentHeight(), 2.0 * list.viewport()->height()) << "the words run well past the view";
    const auto inView = [&](int index) {
        const auto rect = list.wordRect(std::size_t(index));
        const double top = list.verticalScrollBar()->value();
        return rect && rect->top() >= top && rect->bottom() <= top + list.viewport()->height();
    };
    r.editor->select(r.editor->transcript().front().id, {});
    for (int i = 1; i < count; ++i) {
        r.key(Qt::Key_Right);
        ASSERT_EQ(r.editor->selection(), std::set<Uuid>{r.editor->transcript()[std::size_t(i)].id});
        EXPECT_TRUE(inView(i)) << "word " << i << " stepped to off screen";
    }
    for (int i = count - 2; i >= 0; --i) {
        r.key(Qt::Key_Left);
        EXPECT_TRUE(inView(i)) << "word " << i << " stepped back to off screen";
    }
    for (int i = 0; i < count / 2; ++i) r.key(Qt::Key_Right);
    r.key(Qt::Key_X);  // typing retypes the word in place
    ASSERT_TRUE(list.field());
    EXPECT_TRUE(list.viewport()->rect().contains(list.field()->geometry())) << "the edit box is cut off";
    r.key(Qt::Key_Escape);
}

}  // namespace
}  // namespace vt
