// Selection and the commands on single words or the selected words.

#include "editor/EditorModel.h"
#include "editor/WordIndex.h"
#include "editor/WordTokens.h"

#include "platform/TextRules.h"

#include <algorithm>

namespace vt {

// Shift with an anchor selects every word from the anchor to the clicked word, both included, in
// transcript order, and leaves the anchor where it was. If either word is no longer in the
// transcript, the Ctrl or plain-click handling runs instead. Ctrl adds or removes the word and
// makes it the anchor without seeking. A plain click selects only that word, anchors it and seeks
// playback to it.
void EditorModel::select(Uuid id, Qt::KeyboardModifiers modifiers)
{
    const std::vector<Word>& words = transcript();
    if (modifiers.testFlag(Qt::ShiftModifier) && anchor_) {
        const auto from = WordIndex::of(words, *anchor_), to = WordIndex::of(words, id);
        if (from && to) {
            // The order of the two clicks does not matter: anchor at index 7 and click at 3 give
            // lo 3 and hi 7, so five words are selected.
            const auto [lo, hi] = std::minmax(*from, *to);
            std::set<Uuid> range;
            for (std::size_t i = lo; i <= hi; ++i) range.insert(words[i].id);
            setSelection(std::move(range));
            return;
        }
    }
    if (modifiers.testFlag(Qt::ControlModifier)) {
        std::set<Uuid> ids = selection_;
        // erase returns 0 when the word was not selected, and then the word is added instead.
        if (!ids.erase(id)) ids.insert(id);
        setSelection(std::move(ids));
        anchor_ = id;
        return;
    }
    setSelection({id});
    anchor_ = id;
    seekToWord(id);
}

// Ctrl can deselect the anchor and still leave it set, so the anchor only counts while it is
// selected. Otherwise the lowest id in the ordered set is used, and an empty selection gives none.
std::optional<Uuid> EditorModel::primarySelection() const
{
    if (anchor_ && selection_.contains(*anchor_)) return anchor_;
    if (selection_.empty()) return std::nullopt;
    return *selection_.begin();
}

// An id that is not in the transcript is ignored. Typed text becomes the whole draft, replacing
// the word; without it the draft starts as the word's current text. The editing id is set last, so
// the draft and the typing flag are already in place when editing begins.
void EditorModel::beginEdit(Uuid id, std::optional<std::string> typed)
{
    const std::vector<Word>& words = transcript();
    const auto at = WordIndex::of(words, id);
    if (!at) return;
    if (services_.player) services_.player->pause();
    setSelection({id});
    anchor_ = id;
    setEditStartedByTyping(typed.has_value());
    setEditDraft(typed ? std::move(*typed) : words[*at].text);
    setEditingWordID(id);
}

// The id, the draft and the word's index are taken before setText, because setText can split the
// word into several. The editing state is cleared before the text is written.
void EditorModel::commitEdit(bool moveNext)
{
    if (!editingWordID_) return;
    const Uuid id = *editingWordID_;
    const std::string draft = editDraft_;
    const auto at = WordIndex::of(transcript(), id);
    setEditingWordID(std::nullopt);
    setText(id, draft);
    if (!moveNext || !at) return;

    // Skip the words the draft became, then open the next uncut one.
    const std::size_t became = std::max<std::size_t>(WordTokens::split(draft).size(), 1);
    const std::vector<Word>& words = transcript();
    for (std::size_t i = std::min(*at + became, words.size()); i < words.size(); ++i)
        if (!words[i].deleted) {
            beginEdit(words[i].id);
            return;
        }
}

// With no tokens, the word's deletion is toggled. A single token equal to the old text under the
// text rules changes nothing and records no undo step. Otherwise the word is replaced in place by
// one word per token. The first keeps the old id, so a selection or anchor on it still matches,
// and the others get new ids. The old time span is divided among them, every piece copies the
// deleted and emphasized flags, and only the last piece keeps the line break.
void EditorModel::setText(const Uuid& id, const std::string& text)
{
    const std::vector<std::string> parts = WordTokens::split(text);
    const auto at = WordIndex::of(transcript(), id);
    if (!at) return;
    if (parts.empty()) {
        toggleDelete({id});
        return;
    }
    const Word old = transcript()[*at];
    if (parts.size() == 1 && text::canonicallyEqual(parts.front(), old.text)) return;

    pushUndo();
    const auto times = WordTokens::spread(old.start, old.end - old.start, parts);
    std::vector<Word> retyped;
    retyped.reserve(parts.size());
    for (std::size_t k = 0; k < parts.size(); ++k) {
        Word w;
        w.id = k == 0 ? old.id : Uuid::random();
        w.text = parts[k];
        w.start = times[k].first;
        w.end = times[k].second;
        w.deleted = old.deleted;
        w.emphasized = old.emphasized;
        w.breakAfter = k + 1 == parts.size() && old.breakAfter;
        retyped.push_back(std::move(w));
    }
    std::vector<Word> words = transcript();
    words.erase(words.begin() + static_cast<std::ptrdiff_t>(*at));
    words.insert(words.begin() + static_cast<std::ptrdiff_t>(*at), retyped.begin(), retyped.end());
    setTranscript(std::move(words));
    // One token keeps a single word, so only the look is refreshed; several tokens change the word
    // timing, so the timeline is rebuilt.
    if (parts.size() == 1)
        visualChanged();
    else
        timelineChanged();
}

// The all-or-none rule: a group where every word has the flag loses it,
// any other group gets it. False (and nothing recorded) when no id matches.
bool EditorModel::toggleFlag(const std::set<Uuid>& ids, bool Word::*flag)
{
    if (ids.empty()) return false;
    bool any = false, all = true;
    for (const Word& w : transcript())
        if (ids.contains(w.id)) {
            any = true;
            // Example: for ids {a, b} with only a emphasized, all ends false, so both get the
            // flag; a second call finds both set and clears both. Ids that are not in the
            // transcript are ignored.
            all = all && w.*flag;
        }
    if (!any) return false;
    // The undo step is pushed only after at least one matching word is found.
    pushUndo();
    editTranscript([&](std::vector<Word>& words) {
        for (Word& w : words)
            if (ids.contains(w.id)) w.*flag = !all;
    });
    return true;
}

void EditorModel::toggleDelete(const std::set<Uuid>& ids)
{
    if (toggleFlag(ids, &Word::deleted)) timelineChanged();
}

void EditorModel::toggleEmphasis(const std::set<Uuid>& ids)
{
    if (toggleFlag(ids, &Word::emphasized)) visualChanged();
}

void EditorModel::toggleBreak(const Uuid& id)
{
    const auto at = WordIndex::of(transcript(), id);
    if (!at) return;
    pushUndo();
    editTranscript([&](std::vector<Word>& words) { words[*at].breakAfter = !words[*at].breakAfter; });
    visualChanged();
}

void EditorModel::removeFillers()
{
    // The fillers fillerCount counts and no more: one in a clip that cannot
    // be read is not heard, and cutting it would stay hidden until its file
    // comes back.
    const auto& words = transcript();
    // The measures line up with the words index by index, so measures[i] belongs to words[i].
    const auto& measures = transcriptMeasures_.of(words);
    std::set<Uuid> fillers;
    for (std::size_t i = 0; i < words.size(); ++i)
        if (countedFiller(words[i], measures[i].filler)) fillers.insert(words[i].id);
    if (fillers.empty()) return;
    pushUndo();
    editTranscript([&](std::vector<Word>& list) {
        for (Word& w : list)
            if (fillers.contains(w.id)) w.deleted = true;
    });
    timelineChanged();
}

// Drops all undo and redo history and tells listeners. It clears the selection and ends any open
// edit without writing its draft; the anchor is kept.
void EditorModel::resetTranscriptEditing()
{
    undoStack_.clear();
    redoStack_.clear();
    emit historyChanged();
    setSelection({});
    setEditingWordID(std::nullopt);
}

void EditorModel::seekToWord(const Uuid& id)
{
    const std::vector<Word>& words = transcript();
    const auto at = WordIndex::of(words, id);
    if (!at) return;
    // Inside the word rather than on its boundary.
    const double t = outputTime(words[*at]) + 0.01;
    setCurrentTime(t);
    // The model's current time is set even when there is no player to seek.
    if (services_.player) services_.player->seek(t);
}

// outputIndex_ must be sorted by start. Example: with starts 0, 1.2 and 2.5, time 2.0 gives the
// word at 1.2. Any time from the last start on gives the last word, and a time before the first
// start gives none.
std::optional<Uuid> EditorModel::wordID(double outputTime) const
{
    // Word ends are not consulted: in a pause the word before it stays active.
    const auto after = std::upper_bound(outputIndex_.begin(), outputIndex_.end(), outputTime,
                                        [](double t, const OutputEntry& e) { return t < e.start; });
    if (after == outputIndex_.begin()) return std::nullopt;
    return std::prev(after)->id;
}

// Gives the first and last uncut words, in transcript order, that reach more than 0.02 s into the
// range from either side; none when no word does. Example: for 5 to 8, a word from 4.9 to 5.01 is
// skipped and one from 5.5 to 6 counts.
std::optional<std::pair<Uuid, Uuid>> EditorModel::anchors(const std::vector<Word>& words, double from, double to)
{
    std::optional<std::pair<Uuid, Uuid>> found;
    for (const Word& w : words) {
        if (w.deleted || w.end <= from + 0.02 || w.start >= to - 0.02) continue;
        if (!found)
            found = std::pair{w.id, w.id};
        else
            found->second = w.id;
    }
    return found;
}

}  // namespace vt
