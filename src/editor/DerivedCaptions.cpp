/*
 * Holds the caption rules, with no state shared between calls. captionWords rewrites a copy of the
 * transcript into the caption script. liesIn and keptByPlan place a word by its midpoint.
 * voiceTimedWord sets a minimum duration on a voiceover word. paragraphs splits the words into
 * half-open index ranges; its one-argument form measures each text and then defers to the
 * two-argument form.
 */
#include "editor/DerivedCaptions.h"

#include "platform/TextRules.h"
#include "speech/Transliterator.h"

#include <algorithm>
#include <cmath>

namespace vt::DerivedCaptions {

namespace {

// A code point of the Indic blocks, U+0900 to U+0D7F.
bool hasIndicScalar(const std::string& text)
{
    // The bound `i + 2 < size` only looks at starts of full three-byte sequences, so a text
    // shorter than three bytes gives false without reading past its end.
    for (std::size_t i = 0; i + 2 < text.size(); ++i) {
        const auto lead = static_cast<unsigned char>(text[i]);
        if (lead != 0xE0) continue;
        const auto next = static_cast<unsigned char>(text[i + 1]);
        // U+0900…U+0D7F encode as E0 A4 80 … E0 B5 BF.
        if (next >= 0xA4 && next <= 0xB5) return true;
    }
    return false;
}

double midpoint(const Word& word) { return (word.start + word.end) * 0.5; }

}  // namespace

std::optional<std::vector<Word>> captionWords(const std::vector<Word>& transcript, CaptionScript script)
{
    if (script != CaptionScript::latin) {
        std::vector<Word> out = transcript;
        for (Word& w : out)
            if (w.native) w.text = Transliterator::display(*w.native, w.text, script);
        return out;
    }
    // Latin needs rewriting only while some word's native text still equals its text; otherwise
    // nullopt means the transcript shows unchanged.
    const bool unromanised = std::any_of(transcript.begin(), transcript.end(), [](const Word& w) {
        return w.native && text::canonicallyEqual(*w.native, w.text);
    });
    if (!unromanised) return std::nullopt;
    std::vector<Word> out = transcript;
    for (Word& w : out)
        if (hasIndicScalar(w.text)) w.text = Transliterator::romanize(w.text);
    return out;
}

bool liesIn(const Word& word, double start, double end)
{
    // Comparisons with a midpoint that is not a number are all false.
    const double mid = midpoint(word);
    return start <= mid && mid < end;
}

bool keptByPlan(const EditPlan& plan, const Word& word, std::size_t& hint)
{
    const double mid = midpoint(word);
    // The plan's own search would take a midpoint that is not a number as 0.
    if (std::isnan(mid)) return false;
    // An index at or past the segment count means no segment was found, so the word counts as cut;
    // otherwise the found segment's bounds decide.
    const std::size_t i = plan.segmentAfter(mid, hint);
    return i < plan.segments.size() && liesIn(word, plan.segments[i].sourceStart, plan.segments[i].sourceEnd);
}

TimedWord voiceTimedWord(const Word& w, bool endsSentence)
{
    std::optional<WordLook> look;
    // A default look is dropped, so the timed word carries no look at all.
    if (w.look && !w.look->isDefault()) look = w.look;
    // A word from 3.00 to 3.01 s ends at 3.05 s; an end before its start becomes start + 0.05 too.
    return {w.text, w.start, std::max(w.end, w.start + 0.05), w.emphasized, w.breakAfter,
            endsSentence, w.id, std::move(look), w.styleID};
}

std::vector<Paragraph> paragraphs(const std::vector<Word>& words)
{
    std::vector<WordMeasures::Measure> measures;
    measures.reserve(words.size());
    for (const Word& w : words) measures.push_back(WordMeasures::measure(w.text));
    return paragraphs(words, measures);
}

std::vector<Paragraph> paragraphs(const std::vector<Word>& words, const std::vector<WordMeasures::Measure>& measures)
{
    std::vector<Paragraph> out;
    std::size_t first = 0;
    for (std::size_t i = 0; i < words.size(); ++i) {
        const std::size_t n = i - first + 1;
        const bool last = i + 1 == words.size();
        // Word ends at 10.0 s, next starts at 12.5 s: the 2.5 s gap exceeds 2.0 and closes here.
        const bool gap = !last && words[i + 1].start - words[i].end > 2.0;
        // `measures` must hold at least words.size() entries. A sentence end at the 27th word of a
        // paragraph does not close it; at the 28th it does.
        const bool close = last || gap || n >= 60 || (n >= 28 && measures[i].endsSentence);
        if (!close) continue;
        // Keyed by the first word's id; the range [first, i + 1) excludes its end.
        out.emplace_back(words[first].id, Paragraph::Range{first, i + 1});
        first = i + 1;
    }
    return out;
}

}  // namespace vt::DerivedCaptions
