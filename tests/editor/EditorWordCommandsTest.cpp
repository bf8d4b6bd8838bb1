// Selecting words, retyping one word, cutting, emphasis, breaks, fillers,
// and the lookups by time and by range.

#include "CommandProbe.h"

#include "editor/WordLookEdits.h"

namespace vt {
namespace {

using namespace vt::test;

// Fixture with no members of its own; each test builds an EditorRig over a project and drives the
// model through it.
class EditorWords : public EditorTest {};

TEST_F(EditorWords, ClicksWithShiftAndCtrlPickWordsAroundTheAnchor)
{
    Project project = sampleProject(12);
    project.words[5].deleted = true;
    EditorRig rig(project);
    // Maps a transcript index to that word's id, read from the rig's live transcript.
    auto id = [&](int i) { return rig->transcript()[static_cast<std::size_t>(i)].id; };
    // Builds the inclusive id set for indices from..to, the form in which a range selection is
    // compared.
    auto ids = [&](int from, int to) {
        std::set<Uuid> out;
        for (int i = from; i <= to; ++i) out.insert(id(i));
        return out;
    };

    // With no anchor yet, Shift+Ctrl behaves as Ctrl: word 4 is added alone and the playhead does
    // not move.
    rig->select(id(4), Qt::ShiftModifier | Qt::ControlModifier);  // no anchor yet: a Ctrl-click
    EXPECT_EQ(rig->selection(), ids(4, 4));
    EXPECT_TRUE(rig.player->playheadSeeks.empty()) << "a Ctrl-click does not seek";
    // Ctrl-clicking a word that is already selected removes it, leaving the selection empty.
    rig->select(id(4), Qt::ControlModifier);
    EXPECT_TRUE(rig->selection().empty());

    // A plain click seeks once, to the word's output time plus 0.01 s, and the model's current
    // time follows that seek.
    rig->select(id(7), Qt::NoModifier);
    ASSERT_EQ(rig.player->playheadSeeks.size(), 1u);
    EXPECT_DOUBLE_EQ(rig.player->playheadSeeks.back(), rig->outputTime(rig->transcript()[7]) + 0.01);
    EXPECT_DOUBLE_EQ(rig->currentTime(), rig.player->playheadSeeks.back());

    // Shift selects by transcript index from the anchor (word 7) to word 3, so the range 3..7 also
    // holds the cut word 5.
    rig->select(id(3), Qt::ShiftModifier);
    EXPECT_EQ(rig->selection(), ids(3, 7)) << "the cut word 5 is included";
    // A second Shift-click replaces the range instead of growing it: 7..9, with the anchor
    // unchanged.
    rig->select(id(9), Qt::ShiftModifier);
    EXPECT_EQ(rig->selection(), ids(7, 9)) << "the anchor stayed on word 7";
    EXPECT_EQ(rig.player->playheadSeeks.size(), 1u) << "Shift-clicks do not seek";

    // Ctrl-clicking the anchor drops it from the selection, so primarySelection must name some
    // word that is still selected.
    rig->select(id(7), Qt::ControlModifier);
    EXPECT_EQ(rig->selection(), ids(8, 9));
    ASSERT_TRUE(rig->primarySelection());
    EXPECT_TRUE(rig->selection().contains(*rig->primarySelection()))
        << "the anchor is not selected: another selected word stands in";
    // Toggling word 8 off and on again must leave it primary, so a Ctrl-click that adds a word
    // makes that word primary.
    rig->select(id(8), Qt::ControlModifier);
    rig->select(id(8), Qt::ControlModifier);
    EXPECT_EQ(rig->primarySelection(), id(8));
}

// A click on a word of the selection passes an id that lives in the
// selection the click replaces.
TEST_F(EditorWords, ClickingAWordOfTheSelectionByItsOwnEntry)
{
    EditorRig rig(sampleProject(4));
    const Uuid first = rig->transcript()[0].id, second = rig->transcript()[1].id;
    rig->setSelection({first, second});
    // The argument is an element of the very set the click replaces; the result must still be that
    // word alone, the larger id, since std::set keeps its ids ordered.
    rig->select(*rig->selection().rbegin(), Qt::NoModifier);
    EXPECT_EQ(rig->selection(), std::set<Uuid>{std::max(first, second)});
    rig->setSelection({first, second});
    // beginEdit gets the smaller id from the selection in the same way, and both the edit and the
    // primary selection must land on it.
    rig->beginEdit(*rig->selection().begin());
    EXPECT_EQ(rig->editingWordID(), std::min(first, second));
    EXPECT_EQ(rig->primarySelection(), std::min(first, second));
}

TEST_F(EditorWords, AFreshEditorTreatsShiftClickAsAPlainClick)
{
    EditorRig rig(sampleProject(4));
    const Uuid w2 = rig->transcript()[2].id;
    // There is no anchor yet, so Shift acts like a plain click: one word selected, made primary,
    // and one seek.
    rig->select(w2, Qt::ShiftModifier);
    EXPECT_EQ(rig->selection(), std::set<Uuid>{w2});
    EXPECT_EQ(rig->primarySelection(), w2);
    EXPECT_EQ(rig.player->playheadSeeks.size(), 1u);
}

// Retyping one word of 1.0–2.0 s.
TEST_F(EditorWords, RetypingAWordSplitsItsTimeByCharacters)
{
    // Each case gives the typed text, the expected word texts and end times, the undo steps
    // recorded and the refresh level reported.
    struct Case {
        std::string typed;
        std::vector<std::string> texts;
        std::vector<double> ends;
        int undoSteps;
        Refresh refresh;
    };
    // Time is shared by letters, not spaces: "a bcd" has 1+3 letters, so "a" gets 1/4 of the 1 s
    // and ends at 1.25. Trimmed whitespace leaves one word and needs only a visual refresh, and
    // identical text records no step.
    const std::vector<Case> cases{
        {"hello world", {"hello", "world"}, {1.5, 2.0}, 1, Refresh::timeline},
        {"a bcd", {"a", "bcd"}, {1.25, 2.0}, 1, Refresh::timeline},
        {"  héllo\t", {"héllo"}, {2.0}, 1, Refresh::visual},
        {"Hello", {"Hello"}, {2.0}, 1, Refresh::visual},
        {"hello", {"hello"}, {2.0}, 0, Refresh::none},
    };
    for (const Case& c : cases) {
        Project project = projectOf({"hello", "next"});
        Word& w = project.words[0];
        // Every per-word attribute is set so the checks can tell what survives: emphasis stays on
        // all pieces, the break moves to the last piece, and native text, look and style are
        // dropped once a step is recorded.
        w.emphasized = w.breakAfter = true;
        w.native = "हेलो";
        w.look = WordLook{2, std::nullopt, 0, 0};
        w.styleID = "other";
        EditorRig rig(project);
        // observe runs the command and reports the undo steps, the refresh level and whether the
        // project was written.
        const Outcome out = observe(rig, [&] { rig->setText(w.id, c.typed); });
        EXPECT_EQ(out.undoSteps, c.undoSteps) << c.typed;
        EXPECT_EQ(out.refresh, c.refresh) << c.typed;

        const auto& words = rig->transcript();
        // The untouched "next" word stays at the end, hence the +1.
        ASSERT_EQ(words.size(), c.texts.size() + 1) << c.typed;
        double start = 1.0;
        for (std::size_t k = 0; k < c.texts.size(); ++k) {
            EXPECT_EQ(words[k].text, c.texts[k]) << c.typed;
            EXPECT_DOUBLE_EQ(words[k].start, start) << c.typed;
            EXPECT_DOUBLE_EQ(words[k].end, c.ends[k]) << c.typed;
            // Only the first piece keeps the original id; any further pieces are new words.
            EXPECT_EQ(words[k].id == w.id, k == 0) << c.typed;
            EXPECT_TRUE(words[k].emphasized) << c.typed;
            EXPECT_EQ(words[k].breakAfter, k + 1 == c.texts.size()) << c.typed;
            // With no step recorded the word is left as built, so its native text, look and style
            // are not checked.
            if (c.undoSteps) {
                EXPECT_FALSE(words[k].native || words[k].look || words[k].styleID) << c.typed;
            }
            // Each piece starts where the one before ended, so the pieces tile 1.0–2.0 s without
            // gaps.
            start = c.ends[k];
        }
    }
}

TEST_F(EditorWords, CommittingABlankDraftCutsTheWordAndMovesToTheNextUncutOne)
{
    Project project = projectOf({"one", "two", "three", "four"});
    project.words[1].deleted = true;
    EditorRig rig(project);
    // Ids are taken before any edit, because splitting a word shifts the indices of the words
    // after it.
    const auto ids = [&] {
        std::vector<Uuid> out;
        for (const Word& w : rig->transcript()) out.push_back(w.id);
        return out;
    }();

    // Starting an edit pauses the player once and seeds the draft from the word's own text.
    rig->beginEdit(ids[0]);
    EXPECT_EQ(rig.player->pauses, 1);
    EXPECT_EQ(rig->editDraft(), "one");
    EXPECT_FALSE(rig->editStartedByTyping());
    // A whitespace-only draft cuts the word, and commitEdit(true) then opens the next uncut word,
    // skipping the already cut index 1.
    rig->setEditDraft("   ");
    rig->commitEdit(true);
    EXPECT_TRUE(rig->transcript()[0].deleted);
    EXPECT_EQ(rig->editingWordID(), ids[2]) << "the cut word two is skipped";
    EXPECT_EQ(rig->selection(), std::set<Uuid>{ids[2]});

    // A draft of two words moves past both.
    rig->setEditDraft("three and");
    // "three and" splits word 2, inserting "and" at index 3 and pushing the original fourth word
    // to index 4; the edit moves past both pieces to that word, ids[3].
    rig->commitEdit(true);
    EXPECT_EQ(rig->editingWordID(), ids[3]);
    EXPECT_EQ(rig->transcript()[3].text, "and");

    // A second argument starts the edit as if by typing, so the draft is that text instead of the
    // word's.
    rig->beginEdit(ids[3], "fo");
    EXPECT_TRUE(rig->editStartedByTyping());
    EXPECT_EQ(rig->editDraft(), "fo");
    rig->commitEdit(true);
    EXPECT_FALSE(rig->editingWordID()) << "no word follows the last";
    EXPECT_EQ(rig->transcript().back().text, "fo");

    // An unknown id opens no edit.
    rig->beginEdit(Uuid::random());
    EXPECT_FALSE(rig->editingWordID());
}

TEST_F(EditorWords, TogglingSetsAMixedGroupAndClearsAFullOne)
{
    Project project = sampleProject(3);
    project.words[0].emphasized = true;
    EditorRig rig(project);
    const std::set<Uuid> both{rig->transcript()[0].id, rig->transcript()[1].id};
    // Reads the given bool member of words 0 and 1 through a pointer-to-member, so one helper
    // serves both emphasis and deletion.
    auto flags = [&](bool Word::*flag) { return std::vector<bool>{rig->transcript()[0].*flag, rig->transcript()[1].*flag}; };

    // Word 0 is emphasized and word 1 is not; this mixed group is set on both, as one undo step
    // with a visual refresh.
    Outcome out = observe(rig, [&] { rig->toggleEmphasis(both); });
    EXPECT_EQ(flags(&Word::emphasized), (std::vector<bool>{true, true}));
    EXPECT_EQ(out.undoSteps, 1);
    EXPECT_EQ(out.refresh, Refresh::visual);
    // Now both are set, so the same toggle clears both.
    rig->toggleEmphasis(both);
    EXPECT_EQ(flags(&Word::emphasized), (std::vector<bool>{false, false}));

    // Cutting changes the timing, hence a timeline refresh rather than a visual one.
    out = observe(rig, [&] { rig->toggleDelete(both); });
    EXPECT_EQ(flags(&Word::deleted), (std::vector<bool>{true, true}));
    EXPECT_EQ(out.refresh, Refresh::timeline);

    out = observe(rig, [&] { rig->toggleBreak(rig->transcript()[2].id); });
    EXPECT_TRUE(rig->transcript()[2].breakAfter);
    EXPECT_EQ(out.undoSteps, 1);
    EXPECT_EQ(out.refresh, Refresh::visual);
}

TEST_F(EditorWords, RemovingFillersCutsEveryUncutFillerAndRestoresNothing)
{
    Project project = projectOf({"Um,", "so", "uh", "UH...", "like"});
    // The already cut "uh" must stay cut: the command only cuts and never restores.
    project.words[2].deleted = true;
    EditorRig rig(project);
    const Outcome out = observe(rig, [&] { rig->removeFillers(); });
    std::vector<bool> cut;
    for (const Word& w : rig->transcript()) cut.push_back(w.deleted);
    // "Um," and "UH..." count as fillers despite their case and punctuation, while "so" and "like"
    // do not.
    EXPECT_EQ(cut, (std::vector<bool>{true, false, true, true, false}));
    EXPECT_EQ(out.undoSteps, 1);
    EXPECT_EQ(out.refresh, Refresh::timeline);
    EXPECT_EQ(rig->fillerCount(), 0);
}

// The words of a clip that cannot be read are not heard: the counts leave
// them out as the captions do, and removing fillers cuts only the fillers it
// counted, so nothing cut stays hidden until the file comes back.
TEST_F(EditorWords, FillersInAClipThatCannotBeReadAreNeitherCountedNorCut)
{
    Project project = sampleProject(0);
    project.sourceDuration = 8;
    // The clips run back to back over the 8 s source: good.mov over 0–4 s and lost.mov over 4–8 s.
    project.clips = std::vector<VideoClip>{clip("good.mov", 4), clip("lost.mov", 4)};
    // "so" has its midpoint on the start of the lost clip.
    project.words = {word("Um,", 1, 1.4), word("hello", 2, 2.5), word("so", 3.8, 4.2), word("uh", 5, 5.4), word("there", 6, 6.5)};
    // The third argument names lost.mov as a clip the rig's media cannot read.
    EditorRig rig(project, true, {"lost.mov"});
    ASSERT_EQ(rig->unreadableClips().size(), 1u);
    EXPECT_EQ(rig->keptWordCount(), static_cast<int>(rig->timedWords().size())) << "the counts and the captions agree";
    // Only "Um," and "hello" lie in the readable clip; "so" at 3.8–4.2 s has its midpoint at 4.0,
    // the lost clip's start, so it is not counted.
    EXPECT_EQ(rig->keptWordCount(), 2);
    EXPECT_EQ(rig->fillerCount(), 1);

    const Outcome out = observe(rig, [&] { rig->removeFillers(); });
    std::vector<bool> cut;
    for (const Word& w : rig->transcript()) cut.push_back(w.deleted);
    // Only "Um," is cut; "uh" at 5.0–5.4 s lies in the lost clip and stays uncut.
    EXPECT_EQ(cut, (std::vector<bool>{true, false, false, false, false}));
    EXPECT_EQ(out.undoSteps, 1);
    EXPECT_EQ(out.refresh, Refresh::timeline);
    EXPECT_EQ(rig->fillerCount(), 0);

    // The file comes back (the clips are read again after a removal is
    // undone): its filler is heard, uncut, and counted by the time listeners
    // are told.
    rig.media->videos["lost.mov"] = SourceVideoInfo{};
    // Stores the filler count at the moment unreadableClipsChanged fires, to show the count is
    // already updated when listeners are told.
    std::optional<int> countWhenTold;
    QObject::connect(rig.model.get(), &EditorModel::unreadableClipsChanged, [&] { countWhenTold = rig->fillerCount(); });
    // Removing a clip and undoing it makes the model read the clips again, and this time lost.mov
    // is found.
    rig->removeClip((*rig->project().clips)[0].id);
    rig->undo();
    // The clips are read again asynchronously, so the test waits for the unreadable list to empty.
    ASSERT_TRUE(waitFor([&] { return rig->unreadableClips().empty(); }));
    EXPECT_EQ(countWhenTold, 1);
    EXPECT_EQ(rig->fillerCount(), 1);
    EXPECT_FALSE(rig->transcript()[3].deleted);
    // Four words are kept: everything except the cut "Um,".
    EXPECT_EQ(rig->keptWordCount(), 4);
}

// A command that changes nothing must not record an undo step: that would
// wipe the redo history for nothing.
TEST_F(EditorWords, CommandsThatChangeNothingKeepTheRedoHistory)
{
    Project project = projectOf({"Hi", "there.", "How", "are", "you?"});
    EditorRig rig(project);
    const Uuid first = rig->transcript()[0].id;
    CaptionStyle newLook = project.style;
    newLook.id = "another";
    // Each command here changes nothing on this project: unknown ids, empty sets, text equal after
    // trimming, the base look on words already on it, or a look edit that leaves the look as it
    // is.
    const std::vector<std::pair<const char*, std::function<void()>>> commands{
        {"toggleDelete of unknown ids", [&] { rig->toggleDelete({Uuid::random()}); }},
        {"toggleEmphasis of no ids", [&] { rig->toggleEmphasis({}); }},
        {"toggleBreak of an unknown id", [&] { rig->toggleBreak(Uuid::random()); }},
        {"removeFillers without fillers", [&] { rig->removeFillers(); }},
        {"restoreAll without cut words", [&] { rig->restoreAll(); }},
        {"setText with the same text", [&] { rig->setText(first, " Hi "); }},
        {"applyTextEdit of the text as it is", [&] { rig->applyTextEdit(rig->editableText()); }},
        {"setLineText with the line's text", [&] { rig->setLineText(0, "Hi there."); }},
        {"setLineText of an unknown line", [&] { rig->setLineText(99, "x"); }},
        {"applyStyle to no words", [&] { rig->applyStyle(std::nullopt, {}); }},
        {"applyStyle of a new look to unknown words", [&] { rig->applyStyle(newLook, {Uuid::random()}); }},
        {"applyStyle of the base look to words on it", [&] { rig->applyStyle(std::nullopt, {first}); }},
        {"updateLook of unknown words", [&] { rig->updateLook({Uuid::random()}, true, WordLookEdits::larger); }},
        {"updateLook that leaves the look", [&] { rig->updateLook({first}, true, WordLookEdits::clearColor); }},
    };
    // Emphasizing and then undoing leaves one redo step, which each command below must preserve.
    rig->toggleEmphasis({first});
    rig->undo();
    ASSERT_TRUE(rig->canRedo());
    // A copy of the words, to compare with after each command.
    const auto words = rig->transcript();
    for (const auto& [name, command] : commands) {
        const Outcome out = observe(rig, command);
        EXPECT_EQ(out.undoSteps, 0) << name;
        EXPECT_EQ(out.refresh, Refresh::none) << name;
        EXPECT_TRUE(rig->canRedo()) << name;
        EXPECT_EQ(rig->transcript(), words) << name;
        // A command that changes nothing must also leave the project unwritten.
        EXPECT_FALSE(out.projectWritten) << name;
    }
}

TEST_F(EditorWords, TheActiveWordIsTheLastToStartByThen)
{
    EditorRig rig(sampleProject(3));  // words at 0.5, 1.0 and 1.5 s, 0.4 s long
    const auto& index = rig->outputIndex();
    ASSERT_EQ(index.size(), 3u);
    // Before the first word starts, no word is active.
    EXPECT_FALSE(rig->wordID(index[0].start - 0.001));
    EXPECT_EQ(rig->wordID(index[1].start), index[1].id);
    EXPECT_EQ(rig->wordID((index[1].end + index[2].start) / 2), index[1].id) << "in a pause the word before stays";
    // Long after the end, the last word stays active.
    EXPECT_EQ(rig->wordID(1000), index[2].id);

    // The model has handed the fake player a callback for its time reports.
    ASSERT_TRUE(rig.player->report);
    rig.player->report(index[1].start + 0.01, 1);
    EXPECT_EQ(rig->activeWordID(), index[1].id) << "the player's time reports move the active word";
}

TEST_F(EditorWords, AnchorsAreTheFirstAndLastUncutWordsOverlappingTheRange)
{
    std::vector<Word> words = evenWords(6);  // [0.5, 0.9], [1.0, 1.4], ... [3.0, 3.4]
    words[1].deleted = true;
    struct Case {
        double from, to;
        std::optional<std::pair<int, int>> expected;
    };
    // For 0.89–2.01, words 0 and 3 each overlap by 0.01 s and are left out, but for 0.87–2.03 they
    // overlap by 0.03 s and are kept, so the overlap needed lies between those two.
    const std::vector<Case> cases{
        {0.0, 10.0, std::pair{0, 5}},
        {0.89, 2.01, std::pair{2, 2}},  // word 0 overlaps by 0.01 only, 1 is cut, 3 starts 0.01 before the end
        {0.87, 2.03, std::pair{0, 3}},
        {1.0, 1.4, std::nullopt},       // only the cut word
        {3.5, 4.0, std::nullopt},
    };
    for (const Case& c : cases) {
        // anchors is static and works on a plain word list, giving the first and last ids or
        // nullopt.
        const auto found = EditorModel::anchors(words, c.from, c.to);
        ASSERT_EQ(found.has_value(), c.expected.has_value()) << c.from;
        if (found) {
            EXPECT_EQ(found->first, words[static_cast<std::size_t>(c.expected->first)].id) << c.from;
            EXPECT_EQ(found->second, words[static_cast<std::size_t>(c.expected->second)].id) << c.from;
        }
    }
}

TEST_F(EditorWords, ResettingTheEditingStateForgetsHistorySelectionAndTheOpenEdit)
{
    EditorRig rig(sampleProject(3));
    const Uuid w = rig->transcript()[1].id;
    // Two steps with one undone, so undo and redo are both available before the reset.
    rig->toggleEmphasis({w});
    rig->toggleEmphasis({w});
    rig->undo();
    // An edit is left open so the reset can be seen to close it.
    rig->beginEdit(w);
    rig->resetTranscriptEditing();
    EXPECT_FALSE(rig->canUndo());
    EXPECT_FALSE(rig->canRedo());
    EXPECT_TRUE(rig->selection().empty());
    EXPECT_FALSE(rig->editingWordID());
}

}  // namespace
}  // namespace vt
