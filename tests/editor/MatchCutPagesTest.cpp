// A match cut's pages drawn ahead of playback by the editor on the real
// picture engine: when a card is added and after an edit of its pages,
// and the player is told once they are in.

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

}  // namespace
}  // namespace vt
