// Match-cut cards: frames, timing, cache keys and eviction, sounds.
#include "video/effects/MatchCutRenderer.h"

#include "video/effects/EditorialMatchCut.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace vt {
namespace {

// Builds a 2-second card at 7 cuts per second with ticks on, so it has 2 × 7 = 14 frames; the
// timing, tick and cache tests below rely on these numbers.
MatchCut card(MatchCut::Style style, std::string word = "coffee", std::int64_t seed = 0)
{
    MatchCut c;
    c.word = std::move(word);
    c.style = style;
    c.seed = seed;
    c.duration = 2;
    c.cutsPerSecond = 7;
    c.ticks = true;
    return c;
}

// A small portrait size keeps drawing fast while keeping the 9:16 shape.
const QSize kSmall(180, 320);

TEST(MatchCutRenderer, GeneratorAndHashAreStable)
{
    // Pinned hash values: the hash must stay fixed because frame generators build on it. The mask
    // keeps the low 31 bits of a 64-bit value, so results are never negative.
    EXPECT_EQ(hashStable(""), 69346085);
    EXPECT_GE(hashStable("Editorial"), 0);
    EXPECT_EQ(hashStable("a"), 0xAF63DC4C8601EC8CLL & 0x7FFFFFFF);
    // A frame's generator starts from the style, the seed and the index.
    MatchCut c = card(MatchCut::Style::retro, "x", 2);
    // The state is the hash of the style's name, plus seed × 7919, plus index × 104729, plus a
    // fixed constant; for seed 2 and frame 3 that adds 15838 and 314187 to hashStable("Retro").
    EXPECT_EQ(MatchCutRenderer::frameRandom(c, 3).state,
              static_cast<std::uint64_t>(hashStable("Retro")) + 2 * 7919 + 3 * 104729 + 0x9E3779B97F4A7C15ULL);
}

TEST(MatchCutRenderer, WordsAndFontsOfFrames)
{
    MatchCut e = card(MatchCut::Style::editorial, "hello");
    // Editorial cycles the casing by frame index: as typed, upper, title, as typed.
    const std::vector<std::string> casing{"hello", "HELLO", "Hello", "hello"};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(MatchCutRenderer::displayWord(e, i), casing[static_cast<std::size_t>(i)]);
    // A word already in capitals is left as it is in every frame.
    e.word = "NASA";
    for (int i = 0; i < 4; ++i) EXPECT_EQ(MatchCutRenderer::displayWord(e, i), "NASA");
    // Notes trims surrounding whitespace, the line break included; signs and newspaper upper-case
    // the word.
    EXPECT_EQ(MatchCutRenderer::displayWord(card(MatchCut::Style::notes, " coffee\n"), 1), "coffee");
    EXPECT_EQ(MatchCutRenderer::displayWord(card(MatchCut::Style::signs, "ok"), 2), "OK");
    EXPECT_EQ(MatchCutRenderer::displayWord(card(MatchCut::Style::newspaper, "ok"), 0), "OK");

    // In the fonts style the typeface depends on both seed and frame index, so seeds 1 and 0 start
    // on different faces.
    EXPECT_EQ(MatchCutRenderer::frameFont(card(MatchCut::Style::fonts, "a", 1), 0), "Georgia-Bold");
    EXPECT_EQ(MatchCutRenderer::frameFont(card(MatchCut::Style::fonts, "a", 1), 1), "Impact");
    EXPECT_EQ(MatchCutRenderer::frameFont(card(MatchCut::Style::fonts, "a", 0), 0), "Didot-Bold");
    // Each style's list size is pinned, so adding or removing a face fails here.
    const std::pair<MatchCut::Style, std::size_t> counts[] = {
        {MatchCut::Style::editorial, 16}, {MatchCut::Style::fonts, 30}, {MatchCut::Style::newspaper, 14},
        {MatchCut::Style::neon, 12},      {MatchCut::Style::signs, 10}, {MatchCut::Style::notes, 10},
        {MatchCut::Style::retro, 12}};
    for (const auto& [style, n] : counts) EXPECT_EQ(MatchCutRenderer::fonts(style).size(), n);
}

TEST(MatchCutRenderer, WordSizeFollowsTheFrameShape)
{
    // A short word fits easily: the cap height is the style's share of the
    // short side, centred.
    const auto portrait = MatchCutRenderer::Layout::make("a", {"Impact"}, QSizeF(1080, 1920), MatchCut::Style::neon);
    // The short side is 1080, so neon's cap height of 259.2 is 24% of it and editorial's 140.4 is
    // 13%. The word is centred at half the frame, (540, 960).
    EXPECT_NEAR(portrait.capHeight, 259.2, 1e-9);
    EXPECT_EQ(portrait.center, QPointF(540, 960));
    const auto editorial = MatchCutRenderer::Layout::make("a", {"Impact"}, QSizeF(1080, 1920), MatchCut::Style::editorial);
    EXPECT_NEAR(editorial.capHeight, 140.4, 1e-9);
    // A long word is shrunk until the widest font fits the style's width.
    const auto list = MatchCutRenderer::fonts(MatchCut::Style::signs);
    // The size is cut down until the widest face's line is 70% of the width, 0.7 × 1080 = 756
    // pixels.
    const auto wide = MatchCutRenderer::Layout::make("EXTRAORDINARILY", list, QSizeF(1080, 1920), MatchCut::Style::signs);
    double widest = 0;
    for (const auto& f : list) widest = std::max(widest, wide.line(f).width());
    EXPECT_NEAR(widest, 0.7 * 1080, 3);  // font sizes are cached in tenths
}

TEST(MatchCutRenderer, EveryStyleDrawsTheSamePixelsForTheSameFrame)
{
    // For each style, drawing the same frame twice gives identical pixels at the asked size, and a
    // different index gives different pixels.
    for (const auto& [style, name] : enumCases(MatchCut::Style{})) {
        const MatchCut c = card(style, "coffee", 3);
        const auto a = MatchCutRenderer::frame(c, 5, kSmall), b = MatchCutRenderer::frame(c, 5, kSmall);
        ASSERT_TRUE(a && b) << name;
        EXPECT_EQ(*a, *b) << name;
        EXPECT_EQ(a->size(), kSmall);
        EXPECT_NE(*a, *MatchCutRenderer::frame(c, 6, kSmall)) << name;
        // Every look covers the whole frame.
        EXPECT_EQ(qAlpha(a->pixel(0, 0)), 255) << name;
    }
    // A zero size gives no frame, in both the fonts and the editorial paths.
    EXPECT_FALSE(MatchCutRenderer::frame(card(MatchCut::Style::fonts), 0, QSize(0, 0)));
    EXPECT_FALSE(MatchCutRenderer::frame(card(MatchCut::Style::editorial), 0, QSize(0, 0)));
}

TEST(MatchCutRenderer, TypefacesFrameIsOneOfTheColourPairs)
{
    // These are the eight background colours a fonts frame may use; pixel (2, 2) sits near the
    // corner, clear of the word.
    const std::vector<QRgb> backgrounds{0xFFFFFFFF, 0xFF111111, 0xFFF4EFE6, 0xFFFF3B30,
                                        0xFF1F3FFF, 0xFFFFD60A, 0xFF0B0B0D, 0xFFE9E1FF};
    for (int i = 0; i < 6; ++i) {
        const auto f = MatchCutRenderer::frame(card(MatchCut::Style::fonts), i, kSmall);
        EXPECT_NE(std::find(backgrounds.begin(), backgrounds.end(), f->pixel(2, 2)), backgrounds.end()) << i;
    }
}

TEST(MatchCutRenderer, PictureAtATimeFollowsSlotsAndFades)
{
    // Times given to image count from the card's own start, not from the 10 it is placed at: 0.5 s
    // × 7 = 3.5 falls in slot 3, so the picture is frame 3.
    const PlacedMatchCut placed{card(MatchCut::Style::fonts), 10};
    const auto frame3 = *MatchCutRenderer::cachedFrame(placed.cut, 3, kSmall);
    EXPECT_EQ(*MatchCutRenderer::image(placed, 0.5, kSmall), frame3);
    // A time at or past the card's 2-second duration, before zero, or NaN gives no picture.
    EXPECT_FALSE(MatchCutRenderer::image(placed, 2, kSmall));
    EXPECT_FALSE(MatchCutRenderer::image(placed, -0.01, kSmall));
    EXPECT_FALSE(MatchCutRenderer::image(placed, NAN, kSmall));
    // The card fades out just before its end: fully opaque at 1.88 s and about half transparent at
    // 1.94 s.
    EXPECT_EQ(qAlpha(MatchCutRenderer::image(placed, 1.88, kSmall)->pixel(5, 5)), 255);
    EXPECT_NEAR(qAlpha(MatchCutRenderer::image(placed, 1.94, kSmall)->pixel(5, 5)), 128, 2);
    // Editorial cards push in across each slot.
    const PlacedMatchCut editorial{card(MatchCut::Style::editorial), 0};
    // At time 0 the editorial picture is frame 0 unchanged; at 0.14 s, still in slot 0 since 0.14
    // × 7 = 0.98, the push-in has already changed it.
    const QImage start = *MatchCutRenderer::image(editorial, 0, kSmall);
    EXPECT_EQ(start, *MatchCutRenderer::cachedFrame(editorial.cut, 0, kSmall));
    EXPECT_NE(*MatchCutRenderer::image(editorial, 0.14, kSmall), start);
    // Out of the renderer's domain it stays safe.
    MatchCut wild = card(MatchCut::Style::neon);
    // A negative seed and an infinite cut rate must still give a frame rather than fail.
    wild.seed = -5;
    wild.cutsPerSecond = INFINITY;
    EXPECT_TRUE(MatchCutRenderer::frame(wild, 0, kSmall));
}

TEST(MatchCutRenderer, CacheKeysHoldEveryInputUnambiguously)
{
    MatchCut a = card(MatchCut::Style::neon, "coffee", 3);
    // The key names the style and the size as width x height.
    const std::string key = MatchCutRenderer::frameKey(a, 5, QSize(1080, 1920));
    EXPECT_NE(key.find("Neon"), std::string::npos);
    EXPECT_NE(key.find("1080x1920"), std::string::npos);
    MatchCut b = a;
    // Editorial lines are part of the key.
    b.lines = std::vector<std::string>{"A line of the talk"};
    EXPECT_NE(MatchCutRenderer::frameKey(b, 5, QSize(1080, 1920)), key);
    MatchCut k1 = a, k2 = a;
    // Keyword lists whose letters join to the same string must still differ, so list items are
    // kept apart in the key.
    k1.keywords = std::vector<std::string>{"ab", "c"};
    k2.keywords = std::vector<std::string>{"a", "bc"};
    EXPECT_NE(MatchCutRenderer::frameKey(k1, 5, QSize(10, 10)), MatchCutRenderer::frameKey(k2, 5, QSize(10, 10)));
    MatchCut w1 = a, w2 = a;
    // A word holding a bar and a style name must not collide with a plain word.
    w1.word = "a|Neon";
    w2.word = "a";
    EXPECT_NE(MatchCutRenderer::frameKey(w1, 0, QSize(10, 10)), MatchCutRenderer::frameKey(w2, 0, QSize(10, 10)));
    // Different lines give different editorial pictures, so both are drawn.
    MatchCut e1 = card(MatchCut::Style::editorial), e2 = e1;
    e1.lines = std::vector<std::string>{"One two three", "Four five six", "Seven eight nine"};
    e2.lines = std::vector<std::string>{"Red green blue", "Cats and dogs", "Sun and moon"};
    // The lines reach the editorial drawing itself, so different lines give different frames.
    EXPECT_NE(*MatchCutRenderer::cachedFrame(e1, 0, kSmall), *MatchCutRenderer::cachedFrame(e2, 0, kSmall));
    // Cards that differ only in ticks or id share frames.
    MatchCut quiet = a;
    quiet.ticks = false;
    EXPECT_EQ(MatchCutRenderer::frameKey(quiet, 5, QSize(1080, 1920)), key);
}

TEST(MatchCutRenderer, LargeFramesAreDrawnAtTheShortSideLimitAndEnlarged)
{
    const MatchCut c = card(MatchCut::Style::fonts, "big");
    // A 4K portrait request still comes back at the full asked size.
    const auto big = MatchCutRenderer::cachedFrame(c, 0, QSize(2160, 3840));
    ASSERT_TRUE(big);
    EXPECT_EQ(big->size(), QSize(2160, 3840));
}

TEST(MatchCutRenderer, CacheKeepsThe120FramesLastUsed)
{
    MatchCut c = card(MatchCut::Style::signs, "evict");
    c.duration = 20;  // 140 frames
    const QSize tiny(16, 16);
    auto key = [&](int i) { return MatchCutRenderer::frameKey(c, i, tiny); };
    // Frames 0 to 119 fill the cache to its 120. Frame 0 is then used again, so frame 1 becomes
    // the least recently used and is the one evicted when frame 120 is added.
    MatchCutRenderer::cachedFrame(c, 0, tiny);
    const auto second = MatchCutRenderer::cachedFrame(c, 1, tiny);
    for (int i = 2; i < 120; ++i) MatchCutRenderer::cachedFrame(c, i, tiny);
    EXPECT_TRUE(MatchCutRenderer::cacheHolds(key(0)));
    MatchCutRenderer::cachedFrame(c, 0, tiny);  // a use keeps it
    MatchCutRenderer::cachedFrame(c, 120, tiny);
    EXPECT_TRUE(MatchCutRenderer::cacheHolds(key(0)));
    EXPECT_FALSE(MatchCutRenderer::cacheHolds(key(1))) << "not used since it was drawn";
    EXPECT_TRUE(MatchCutRenderer::cacheHolds(key(2)));
    EXPECT_TRUE(MatchCutRenderer::cacheHolds(key(120)));
    // Drawn again after eviction, it is the same picture.
    EXPECT_EQ(*MatchCutRenderer::cachedFrame(c, 1, tiny), *second);
    // previewFrames gives ten frames for this 140-frame card.
    EXPECT_EQ(MatchCutRenderer::previewFrames(c, tiny).size(), 10u);
}

TEST(MatchCutRenderer, WarmUpFillsTheCache)
{
    MatchCut c = card(MatchCut::Style::signs, "warm");
    c.duration = 0.5;  // 4 frames
    const QSize tiny(20, 36);
    // Prewarming draws every frame of each card into the cache at the given size: 0.5 × 7 = 3.5,
    // rounded up to 4 here.
    MatchCutRenderer::prewarm({c}, tiny);
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(MatchCutRenderer::cacheHolds(MatchCutRenderer::frameKey(c, i, tiny))) << i;
}

// The preview draws its pictures at the size it shows them, smaller than the
// render size the cards were drawn ahead at: a page drawn larger serves it,
// scaled down, and only a page drawn at another shape is drawn again.
TEST(MatchCutRenderer, ASmallerPageOfTheSameShapeComesFromTheLargerDrawing)
{
    const MatchCut c = card(MatchCut::Style::fonts, "scaled");
    // drawn and shown share the 9:16 shape, with shown at half the size; square is another shape.
    const QSize drawn(108, 192), shown(54, 96), square(54, 54);
    const auto large = MatchCutRenderer::cachedFrame(c, 2, drawn);
    ASSERT_TRUE(large);
    const auto small = MatchCutRenderer::cachedFrame(c, 2, shown);
    ASSERT_TRUE(small);
    EXPECT_EQ(small->size(), shown);
    EXPECT_FALSE(MatchCutRenderer::cacheHolds(MatchCutRenderer::frameKey(c, 2, shown))) << "not drawn again";
    // The larger drawing (kept as JPEG) scaled down.
    const QImage expected = large->scaled(shown, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // The mean grey difference per pixel must stay under 12 of 255, which allows for the JPEG loss
    // but still catches a different page.
    long long difference = 0;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x) difference += std::abs(qGray(small->pixel(x, y)) - qGray(expected.pixel(x, y)));
    EXPECT_LT(double(difference) / (shown.width() * shown.height()), 12) << "the same page";
    // A square request cannot come from the 9:16 drawing, so it is drawn and stored under its own
    // key.
    ASSERT_TRUE(MatchCutRenderer::cachedFrame(c, 2, square));
    EXPECT_TRUE(MatchCutRenderer::cacheHolds(MatchCutRenderer::frameKey(c, 2, square))) << "another shape is drawn";
}

TEST(MatchCutRenderer, TicksAtEveryFrameAndAHitAtTheEnd)
{
    MatchCut c = card(MatchCut::Style::retro);
    // A 2-second card at 7 per second gives 14 ticks at k/7 s, the last at 13/7, then one hit at
    // exactly 2 s: 15 events in all.
    const auto events = MatchCutRenderer::ticks(c);
    ASSERT_EQ(events.size(), 15u);
    EXPECT_NEAR(events[13].time, 13 / 7.0, 1e-12);
    EXPECT_EQ(events[13].kind, MatchCutRenderer::Tick::Kind::tick);
    EXPECT_EQ(events[14], (MatchCutRenderer::Tick{2, MatchCutRenderer::Tick::Kind::hit}));
    // With ticks off there are no events at all, the end hit included.
    c.ticks = false;
    EXPECT_TRUE(MatchCutRenderer::ticks(c).empty());
    // A 0.3-second card is expected to give five events.
    c.duration = 0.3;
    c.ticks = true;
    EXPECT_EQ(MatchCutRenderer::ticks(c).size(), 5u);
}

TEST(MatchCutRenderer, SuggestionsAndContextFromTheTranscript)
{
    // Deleted words are left out and the rest are joined with single spaces, punctuation kept.
    std::vector<Word> words(3);
    words[0].text = "Fresh";
    words[1].text = "cold";
    words[1].deleted = true;
    words[2].text = "coffee.";
    EXPECT_EQ(MatchCutRenderer::suggestionText(words), "Fresh coffee.");
    // The # is dropped and only the first two hashtags are used.
    EXPECT_EQ(MatchCutRenderer::suggestionsFromHashtags({"#coffee", "#beans", "#cup"}, 2),
              (std::vector<std::string>{"coffee", "beans"}));
    // Lines of three to nine words are kept, with final punctuation (the ellipsis included) and
    // surrounding whitespace removed; inner punctuation such as the comma stays. The two-word
    // lines and the ten-word one are dropped.
    std::vector<std::string> sentences{"Is this, really it?",  "Too short.", "Two words",
                                       "One two three four five six seven eight nine.",
                                       "One two three four five six seven eight nine ten.", "\tThree words here\u2026 "};
    EXPECT_EQ(MatchCutRenderer::contextLines(sentences),
              (std::vector<std::string>{"Is this, really it", "One two three four five six seven eight nine",
                                        "Three words here"}));
    // Every space character trims, the no-break space before a French "?" too; a line break does not.
    EXPECT_EQ(MatchCutRenderer::contextLines({"C'est vraiment quoi\u00A0?", "\u2009Three words here\u3000"}),
              (std::vector<std::string>{"C'est vraiment quoi", "Three words here"}));
    // A trailing line break stays part of the line.
    EXPECT_EQ(MatchCutRenderer::contextLines({"Three words here\n"}),
              (std::vector<std::string>{"Three words here\n"}));
    // Twenty qualifying lines yield only 14.
    const std::vector<std::string> many(20, "We keep this line.");
    EXPECT_EQ(MatchCutRenderer::contextLines(many).size(), 14u);
}

}  // namespace
}  // namespace vt
