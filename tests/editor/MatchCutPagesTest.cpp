// A match cut's pages drawn ahead of playback by the editor on the real
// picture engine: on opening, when a card is added and after an edit of its
// pages, and the player is told once they are in.

#include "EditorFakes.h"

#include "editor/EnginePictures.h"
#include "video/effects/MatchCutRenderer.h"

namespace vt {
namespace {

using namespace vt::test;

class MatchCutPages : public EditorTest {};

// Every page of `cut` at the size the vertical project's pages are drawn.
bool allKept(const MatchCut& cut)
{
    for (std::int64_t i = 0; i < cut.frameCount(); ++i)
        if (!MatchCutRenderer::cacheHolds(MatchCutRenderer::frameKey(cut, i, QSize(1080, 1920)))) return false;
    return true;
}

TEST_F(MatchCutPages, AreDrawnAheadWhenACardIsAddedAndAfterItsWordChanges)
{
    auto clock = std::make_shared<ManualClock>();
    auto player = std::make_shared<FakePlayer>();
    auto media = std::make_shared<FakeMedia>();
    Project project = sampleProject(20);
    media->videos[project.videoPath] = SourceVideoInfo{};
    EditorModel editor(project, nullptr,
                       EditorServices{player, media, std::make_shared<FakeAudio>(), std::make_shared<EnginePictures>(), clock});
    ASSERT_TRUE(waitFor([&] { return !editor.isLoading(); }));

    MatchCut card;
    card.word = "Ahead";
    card.style = MatchCut::Style::signs;
    card.seed = 11;
    card.duration = 0.5;  // four pages
    const Uuid id = editor.addMatchCut(card, 2);
    const auto stored = [&] { return editor.project().matchCuts->back(); };
    EXPECT_TRUE(waitFor([&] { return allKept(stored()) && player->drawnAhead == 1; }));

    editor.updateMatchCut(id, true, [](MatchCut& c) { c.word = "Again"; });
    clock->advance(0.3);  // the edit's pages follow once a burst of edits settles
    EXPECT_TRUE(waitFor([&] { return allKept(stored()) && player->drawnAhead == 2; }));
}

// Which of a card's pages the cache holds at the vertical render size, one
// character a page: "1" kept, "0" not.
std::string keptPages(const MatchCut& cut)
{
    std::string kept;
    for (std::int64_t i = 0; i < cut.frameCount(); ++i)
        kept += MatchCutRenderer::cacheHolds(MatchCutRenderer::frameKey(cut, i, QSize(1080, 1920))) ? '1' : '0';
    return kept;
}

TEST_F(MatchCutPages, OnOpeningThosePlaybackReachesFirstAreDrawnAheadAsManyAsTheCacheHolds)
{
    // Ten cards of 14 pages, 140 against a cache of 120, listed in the
    // project in the reverse of their order on the timeline. Playback from
    // the start reaches them in timeline order: the 120 pages it needs first
    // are drawn ahead, and no more, so none of them is pushed out.
    std::vector<MatchCut> onTimeline;
    for (int i = 0; i < 10; ++i) {
        MatchCut card;
        card.id = Uuid::random();
        card.word = "Card" + std::to_string(i);
        card.style = MatchCut::Style::signs;
        card.duration = 2;
        card.cutsPerSecond = 7;  // 14 pages
        card.start = 0.5 + 2.0 * i;
        onTimeline.push_back(card);
    }
    Project project = sampleProject(40);
    project.matchCuts = std::vector(onTimeline.rbegin(), onTimeline.rend());
    auto player = std::make_shared<FakePlayer>();
    auto media = std::make_shared<FakeMedia>();
    media->videos[project.videoPath] = SourceVideoInfo{};
    EditorModel editor(project, nullptr,
                       EditorServices{player, media, std::make_shared<FakeAudio>(), std::make_shared<EnginePictures>(),
                                      std::make_shared<ManualClock>()});
    const std::string all(14, '1'), none(14, '0');
    // Drawn in one go, then the player is told.
    ASSERT_TRUE(waitFor([&] { return player->drawnAhead >= 1 && keptPages(onTimeline[0]) == all; }));
    for (int i = 0; i < 8; ++i) EXPECT_EQ(keptPages(onTimeline[i]), all) << "card " << i;
    EXPECT_EQ(keptPages(onTimeline[8]), "11111111000000") << "as far as the cache holds";
    EXPECT_EQ(keptPages(onTimeline[9]), none);

    // Played on, the last card's pages are drawn as they are reached. Room is
    // made from the pages drawn ahead for the cards playback reaches last,
    // but a page used since stays.
    const QSize render(1080, 1920);
    ASSERT_TRUE(MatchCutRenderer::cachedFrame(onTimeline[8], 7, render));
    for (int page = 0; page < 14; ++page) ASSERT_TRUE(MatchCutRenderer::cachedFrame(onTimeline[9], page, render));
    EXPECT_EQ(keptPages(onTimeline[9]), all);
    EXPECT_EQ(keptPages(onTimeline[8]), "00000001000000");
    EXPECT_EQ(keptPages(onTimeline[7]), "11111110000000");
    for (int i = 0; i < 7; ++i) EXPECT_EQ(keptPages(onTimeline[i]), all) << "card " << i;
}

}  // namespace
}  // namespace vt
