/*
 * Checks the caption writers against exact expected text: SubRip and WebVTT blocks built from
 * caption groups, WebVTT escaping, the plain transcript broken at sentence ends, the choice of
 * form by file extension, and cue ends kept within the video. The helpers build words and groups
 * by hand so that every expected time can be traced back to its input.
 */
#include "export/SubtitleWriter.h"

#include <gtest/gtest.h>

using namespace vt;

namespace {

TimedWord timed(std::string text, double start, double end)
{
    TimedWord w;
    w.text = std::move(text);
    w.start = start;
    w.end = end;
    return w;
}

// Every word gets the group's own start and end, so only the group's times show in the cues.
CaptionGroup group(std::vector<std::string> texts, double start, double end)
{
    CaptionGroup g;
    for (auto& t : texts) g.words.push_back(timed(std::move(t), start, end));
    g.start = start;
    g.end = end;
    return g;
}

// A transcript word timed 0 to 1; in these tests only its deleted flag varies.
Word word(std::string text, bool deleted = false)
{
    return {Uuid::random(), std::move(text), 0, 1, deleted, false, false, {}, {}, {}};
}

}  // namespace

TEST(SubtitleWriter, SubRipAndWebVTTBlocks)
{
    // 1.2346 s rounds to 1,235 ms; the start of -0.2 s comes out as zero; 3725.0004 s is 1 h 2 min
    // 5 s once the 0.4 ms rounds away.
    std::vector<CaptionGroup> two{group({"Hello", "there"}, 1.2346, 2.0), group({"again"}, -0.2, 3725.0004)};
    EXPECT_EQ(SubtitleWriter::srt(two),
              "1\n00:00:01,235 --> 00:00:02,000\nHello there\n\n"
              "2\n00:00:00,000 --> 01:02:05,000\nagain\n");
    EXPECT_EQ(SubtitleWriter::vtt(two),
              "WEBVTT\n\n00:00:01.235 --> 00:00:02.000\nHello there\n\n"
              "00:00:00.000 --> 01:02:05.000\nagain\n");
    // With no groups SubRip is empty, while WebVTT still writes its header and blank line.
    EXPECT_EQ(SubtitleWriter::srt({}), "");
    EXPECT_EQ(SubtitleWriter::vtt({}), "WEBVTT\n\n");
    // Hours are not held to two digits: 360000 s is 100 hours.
    EXPECT_EQ(SubtitleWriter::srt({group({"x"}, 360000, 360001)}), "1\n100:00:00,000 --> 100:00:01,000\nx\n");
}

TEST(SubtitleWriter, WebVTTEscapesWhatWouldBreakACue)
{
    std::vector<CaptionGroup> g{group({"R&D", "<b>bold</b>", "a-->b"}, 0, 1)};
    // &, < and > become entities, so "a-->b" can no longer read as a timing arrow inside the cue.
    EXPECT_EQ(SubtitleWriter::vtt(g), "WEBVTT\n\n00:00:00.000 --> 00:00:01.000\nR&amp;D &lt;b&gt;bold&lt;/b&gt; a--&gt;b\n");
    // SubRip keeps the words as they are.
    EXPECT_NE(SubtitleWriter::srt(g).find("R&D <b>bold</b> a-->b"), std::string::npos);
}

TEST(SubtitleWriter, PlainTranscriptBreaksAtSentenceEnds)
{
    struct Case {
        const char* name;
        std::vector<Word> words;
        std::string expected;
    };
    // A word ending in a full stop, question mark, exclamation mark or ellipsis ends a line. The
    // break goes after the word as written, so trailing blanks stay before it. Text that ends
    // mid-sentence gets no final newline. Words are joined by one space: "a", "  " and "b" give
    // four spaces.
    const Case cases[] = {
        {"two sentences", {word("Hello"), word("world."), word("How"), word("are"), word("you?")},
         "Hello world.\nHow are you?\n"},
        {"deleted words skipped", {word("Um", true), word("so"), word("yes!"), word("no", true)}, "so yes!\n"},
        {"ellipsis and trailing blanks", {word("well\xE2\x80\xA6 "), word("ok")}, "well\xE2\x80\xA6 \nok"},
        {"whitespace-only word never breaks", {word("a"), word("  "), word("b")}, "a    b"},
        {"nothing", {}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SubtitleWriter::plain(c.words), c.expected);
    }
}

TEST(SubtitleWriter, TextChoosesTheFormByExtension)
{
    std::vector<TimedWord> timedWords;
    // Nine words 0.3 s apart with 0.05 s gaps, so pauses never split them and only the word limit
    // does.
    for (int i = 0; i < 9; ++i) timedWords.push_back(timed("w" + std::to_string(i), i * 0.3, i * 0.3 + 0.25));
    std::vector<Word> transcript{word("Only"), word("this.")};

    std::string srt = SubtitleWriter::text("srt", timedWords, transcript, 60);
    // Seven words at most a caption, whatever the project's look says.
    EXPECT_NE(srt.find("w0 w1 w2 w3 w4 w5 w6\n"), std::string::npos);
    // The two words beyond the first seven make a second block, numbered 2.
    EXPECT_NE(srt.find("\n2\n"), std::string::npos);
    EXPECT_EQ(SubtitleWriter::text("vtt", timedWords, transcript, 60).rfind("WEBVTT\n\n", 0), 0u);
    // "txt" gives the plain transcript, not the timed words.
    EXPECT_EQ(SubtitleWriter::text("txt", timedWords, transcript, 60), "Only this.\n");
    // Matching is case-sensitive: "SRT" falls through to the plain form.
    EXPECT_EQ(SubtitleWriter::text("SRT", timedWords, transcript, 60), "Only this.\n");
    // With no timed words SRT is empty, even though a transcript exists.
    EXPECT_EQ(SubtitleWriter::text("srt", {}, transcript, 60), "");
}

// A line stays half a second after its last word unless the next line
// starts first, and never past the end of the video it goes with, in either
// subtitle form.
TEST(SubtitleWriter, NoCueEndsAfterTheVideo)
{
    // A pause of a second between the two lines.
    const std::vector<TimedWord> words{timed("First", 0.2, 0.6), timed("line", 0.6, 1.0), timed("Last", 2.0, 2.5),
                                       timed("one", 2.5, 2.9)};
    struct Case {
        const char* name;
        double videoEnd;
        const char* srt;
    };
    // "First line" ends at 1.0, so its cue runs to 1.5, well before the next line at 2.0. "Last
    // one" ends at 2.9 and would run to 3.4, but a video ending at 3.0 cuts it there. With a 1.3 s
    // video, the first cue stops at 1.3 and "Last" at 2.0 is dropped.
    const Case cases[] = {
        {"the last word ends 0.1 s before the video",
         3.0, "1\n00:00:00,200 --> 00:00:01,500\nFirst line\n\n2\n00:00:02,000 --> 00:00:03,000\nLast one\n"},
        {"a longer video keeps the half second",
         10.0, "1\n00:00:00,200 --> 00:00:01,500\nFirst line\n\n2\n00:00:02,000 --> 00:00:03,400\nLast one\n"},
        {"a line that starts after the video is left out",
         1.3, "1\n00:00:00,200 --> 00:00:01,300\nFirst line\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SubtitleWriter::text("srt", words, {}, c.videoEnd), c.srt);
        const auto groups = SubtitleWriter::subtitleGroups(words, c.videoEnd);
        ASSERT_FALSE(groups.empty());
        const std::string vtt = SubtitleWriter::text("vtt", words, {}, c.videoEnd);
        // The WebVTT text must match the one built from the same groups, so both forms share the
        // capping.
        EXPECT_EQ(vtt, SubtitleWriter::vtt(groups));
        for (const auto& g : groups) EXPECT_LE(g.end, c.videoEnd);
    }
}
