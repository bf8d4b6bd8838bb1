/*
 * Turns timed caption words into SubRip or WebVTT subtitle text, or the transcript into plain
 * text. subtitleGroups groups the timed words with the first core style preset, capped at seven
 * words a group, drops groups that start at or after the video's end and clips the rest to it. srt
 * and vtt then write each group's words, joined by spaces, under a start --> end line. text picks
 * the format by extension and falls back to plain for any other.
 */
#include "export/SubtitleWriter.h"

#include "captions/CaptionGrouper.h"
#include "captions/presets/StylePresets.h"
#include "platform/TextRules.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>

namespace vt::SubtitleWriter {

namespace {

std::string stamp(double seconds, char separator)
{
    // Negative times clamp to 0, and rounding to whole milliseconds first keeps every field
    // consistent: 3725.4996 s gives 3725500 ms, printed as 01:02:05,500.
    auto ms = static_cast<std::int64_t>(std::round((seconds > 0 ? seconds : 0) * 1000));
    auto hours = ms / 3'600'000;
    auto minutes = ms / 60'000 - hours * 60;
    // Whole minutes times 60 are subtracted, leaving the seconds within the minute. Hours are not
    // wrapped, so 100 hours prints as 100.
    auto secs = ms / 1000 - (ms / 60'000) * 60;
    char out[64];
    std::snprintf(out, sizeof out, "%02lld:%02lld:%02lld%c%03lld", static_cast<long long>(hours),
                  static_cast<long long>(minutes), static_cast<long long>(secs), separator,
                  static_cast<long long>(ms % 1000));
    return out;
}

std::string lineText(const CaptionGroup& group)
{
    std::string out;
    for (std::size_t i = 0; i < group.words.size(); ++i) {
        if (i > 0) out += ' ';
        out += group.words[i].text;
    }
    return out;
}

std::string escapedForVtt(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        default: out += c;
        }
    }
    return out;
}

std::string timeLine(const CaptionGroup& group, char separator)
{
    return stamp(group.start, separator) + " --> " + stamp(group.end, separator) + "\n";
}

bool endsSentence(const std::string& wordText)
{
    std::string t = text::trimWhitespace(wordText);
    if (t.empty()) return false;
    // The ellipsis, written as its UTF-8 bytes, also ends a sentence.
    if (t.ends_with("\xE2\x80\xA6")) return true;  // …
    char last = t.back();
    return last == '.' || last == '?' || last == '!';
}

}  // namespace

std::string srt(const std::vector<CaptionGroup>& groups)
{
    std::string out;
    for (std::size_t i = 0; i < groups.size(); ++i) {
        // A blank line goes between cues, and none follows the last one.
        if (i > 0) out += '\n';
        out += std::to_string(i + 1) + "\n" + timeLine(groups[i], ',') + lineText(groups[i]) + "\n";
    }
    return out;
}

std::string vtt(const std::vector<CaptionGroup>& groups)
{
    std::string out = "WEBVTT\n\n";
    for (std::size_t i = 0; i < groups.size(); ++i) {
        if (i > 0) out += '\n';
        out += timeLine(groups[i], '.') + escapedForVtt(lineText(groups[i])) + "\n";
    }
    return out;
}

std::string plain(const std::vector<Word>& words)
{
    std::string out;
    for (const auto& word : words) {
        if (word.deleted) continue;
        // No space is added after a line break, so each sentence starts a fresh line. Deleted
        // words are skipped entirely.
        if (!out.empty() && out.back() != '\n') out += ' ';
        out += word.text;
        if (endsSentence(word.text)) out += '\n';
    }
    return out;
}

std::vector<CaptionGroup> subtitleGroups(const std::vector<TimedWord>& timedWords, double videoEnd)
{
    CaptionStyle look = StylePresets::core().front();
    look.maxWordsPerGroup = 7;
    std::vector<CaptionGroup> groups = CaptionGrouper::groups(timedWords, look);
    // A group starting exactly at videoEnd is dropped, since it would show for no time.
    std::erase_if(groups, [videoEnd](const CaptionGroup& g) { return g.start >= videoEnd; });
    for (auto& g : groups) g.end = std::min(g.end, videoEnd);
    return groups;
}

std::string text(std::string_view extension, const std::vector<TimedWord>& timedWords,
                 const std::vector<Word>& transcript, double videoEnd)
{
    if (extension == "srt") return srt(subtitleGroups(timedWords, videoEnd));
    if (extension == "vtt") return vtt(subtitleGroups(timedWords, videoEnd));
    return plain(transcript);
}

}  // namespace vt::SubtitleWriter
