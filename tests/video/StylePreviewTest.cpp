// Still previews of caption looks and the editor's preview caches: sample
// words, sizes, the darkest-band placement and the scrim, cache keys, and
// results of drawings begun before a cache was emptied being dropped.
#include "VideoTestSupport.h"

#include "video/StylePreview.h"
#include "video/StylePreviewCache.h"
#include "support/TestSupport.h"

#include <QCoreApplication>
#include <QPainter>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace vt {
namespace {

using test::captionLook;
using test::solidFrame;

// With a limit of two words the sample is a separate pair, not the first two words of the
// four-word sample. Its second word is timed 0.3–0.55 and alone ends a sentence, and the group's
// end is expected to be 2.
TEST(StylePreview, SampleWordsComeFromTheLook)
{
    CaptionStyle look = captionLook();
    look.maxWordsPerGroup = 2;
    CaptionGroup two = StylePreview::sampleGroup(look);
    ASSERT_EQ(two.words.size(), 2u);
    EXPECT_EQ(two.words[0].text, "point");
    EXPECT_EQ(two.words[1].text, "land");
    EXPECT_DOUBLE_EQ(two.words[1].start, 0.3);
    EXPECT_DOUBLE_EQ(two.words[1].end, 0.55);
    EXPECT_TRUE(two.words[1].endsSentence);
    EXPECT_FALSE(two.words[0].endsSentence);
    EXPECT_EQ(two.end, 2);

    // A limit above the sample's length only caps: nine gives the whole four-word sample, starting
    // at "Make".
    look.maxWordsPerGroup = 9;
    const CaptionGroup four = StylePreview::sampleGroup(look);
    ASSERT_EQ(four.words.size(), 4u);
    EXPECT_EQ(four.words[0].text, "Make");
    EXPECT_DOUBLE_EQ(four.words[3].start, 0.8);

    // Typed text replaces the sample. A run of spaces splits only once, a word wrapped in
    // asterisks loses them and is emphasized, and a bare "**" stays as a literal word. Timing
    // differs from the built-in sample's, with the second word at 0.125.
    look.sampleText = "so  *big* ** deal";
    const CaptionGroup typed = StylePreview::sampleGroup(look);
    ASSERT_EQ(typed.words.size(), 4u);
    EXPECT_EQ(typed.words[1].text, "big");
    EXPECT_TRUE(typed.words[1].emphasized);
    EXPECT_EQ(typed.words[2].text, "**");
    EXPECT_FALSE(typed.words[2].emphasized);
    EXPECT_DOUBLE_EQ(typed.words[1].start, 0.125);
}

// Counts exactly white pixels across the full width of rows fromRow up to, but not including,
// toRow; an empty range counts 0.
int whitePixels(const QImage& image, int fromRow, int toRow)
{
    int n = 0;
    for (int y = fromRow; y < toRow; ++y)
        for (int x = 0; x < image.width(); ++x) n += image.pixelColor(x, y) == QColor(Qt::white);
    return n;
}

TEST(StylePreview, IsExactlyTheCardSizeInEveryFormat)
{
    const QImage poster = test::quadrants(1920, 1080);
    // A landscape poster is rendered into portrait, near-4:5, square and landscape cards, and each
    // must come back at exactly the asked size whatever the poster's shape.
    for (QSize size : {QSize(270, 480), QSize(270, 338), QSize(270, 270), QSize(480, 270)}) {
        const auto card = StylePreview::render(captionLook(), poster, size, ReframeMode::fit, {0.5, 0.5});
        ASSERT_TRUE(card);
        EXPECT_EQ(card->size(), size);
    }
    // A null poster yields no card rather than a blank one.
    EXPECT_FALSE(StylePreview::render(captionLook(), QImage(), {270, 480}, ReframeMode::smart, {0.5, 0.5}));
}

TEST(StylePreview, MovesTheCaptionToAClearlyDarkerBand)
{
    // Black above, white below: the band 0.3 from the top is the darkest.
    QImage poster = solidFrame(1080, 1920, Qt::white);
    // The top 960 of 1920 rows are painted black, so the upper half of the card is dark.
    QPainter(&poster).fillRect(0, 0, 1080, 960, Qt::black);
    CaptionStyle look = captionLook();
    look.verticalPosition = 0.8;  // white on white down there
    const auto card = StylePreview::render(look, poster, {270, 480}, ReframeMode::center, {0.5, 0.5});
    ASSERT_TRUE(card);
    test::writeReference("preview-dark-band", *card);
    // Rows 0–349 cover about the upper 73% of the 480-row card; over 1000 white pixels there show
    // the caption left its asked 0.8 position for the black half.
    EXPECT_GT(whitePixels(*card, 0, 350), 1000);
}

TEST(StylePreview, BrightPostersGetADarkBandBehindTheCaption)
{
    CaptionStyle look = captionLook();
    const auto bright = StylePreview::render(look, solidFrame(1080, 1920, Qt::white), {270, 480}, ReframeMode::smart,
                                             {0.5, 0.5});
    ASSERT_TRUE(bright);
    test::writeReference("preview-bright-poster", *bright);
    EXPECT_LT(bright->pixelColor(3, 240).red(), 200);  // beside the caption, in the band
    // Row 2 at the top stays pure white, so the darkening is a band around the caption, not a tint
    // over the whole card.
    EXPECT_EQ(bright->pixelColor(3, 2), QColor(Qt::white));
    const auto grey = StylePreview::render(look, solidFrame(1080, 1920, Qt::darkGray), {270, 480}, ReframeMode::smart,
                                           {0.5, 0.5});
    ASSERT_TRUE(grey);
    test::writeReference("preview-grey-poster", *grey);
    // On a dark grey poster the same spot is untouched: the band is added only when the poster is
    // bright.
    EXPECT_EQ(grey->pixelColor(3, 240), QColor(Qt::darkGray));
}

TEST(CaptionStylePreview, CropsToTheCaptionWithItsMargins)
{
    CaptionStyle look = captionLook();
    // Renders the look alone, without a poster, cropped to the caption: much smaller than a
    // 1080-wide frame and with a transparent margin.
    const auto image = CaptionStylePreview::render(look, "one two three");
    ASSERT_TRUE(image);
    EXPECT_LT(image->width(), 1080);
    EXPECT_LT(image->height(), 400);
    EXPECT_EQ(image->pixelColor(0, 0).alpha(), 0);  // the 60-pixel margin
    // Over 500 white pixels show that the caption's text was drawn inside the crop.
    EXPECT_GT(whitePixels(*image, 0, image->height()), 500);
    // Empty or whitespace-only text gives no image.
    EXPECT_FALSE(CaptionStylePreview::render(look, ""));
    EXPECT_FALSE(CaptionStylePreview::render(look, "   "));
}

TEST(StylePreviewCache, KeysTellLooksAndScriptsApart)
{
    CaptionStyle look = captionLook();
    CaptionStyle recoloured = look;
    recoloured.textColor = {1, 0, 0, 1};
    // The key starts with the look's identifier and ends with a bar and the script; changing the
    // look, such as its text colour, or changing the script gives a different key.
    const std::string key = StylePreviewCache::previewKey(look, "latin");
    EXPECT_EQ(key.rfind("test-look|", 0), 0u);
    EXPECT_EQ(key.substr(key.size() - 6), "|latin");
    EXPECT_NE(key, StylePreviewCache::previewKey(recoloured, "latin"));
    EXPECT_NE(key, StylePreviewCache::previewKey(look, "devanagari"));
    // Pictures are 270 on the short side: 480x270 for landscape and 270 × 1.25 = 337.5 tall for
    // portrait, a 4:5 shape.
    EXPECT_EQ(StylePreviewCache::pictureSize(OutputAspect::landscape), QSizeF(480, 270));
    EXPECT_EQ(StylePreviewCache::pictureSize(OutputAspect::portrait), QSizeF(270, 337.5));
}

// The spy is declared after the cache because members are built in declaration order and it must
// connect to a cache that already exists.
struct PreviewCache : ::testing::Test {
    StylePreviewCache cache;
    QSignalSpy changed{&cache, &StylePreviewCache::stylePreviewsChanged};
    QImage poster = test::quadrants(640, 360);
    CaptionStyle look = captionLook();

    // Waits for running drawings first and then runs the event loop so anything they queued is
    // delivered; in the reverse order the loop could run before the drawings end.
    void settle()
    {
        cache.waitForDrawings();
        QCoreApplication::processEvents();
    }
};

TEST_F(PreviewCache, DrawsOncePerKeyAndNothingWithoutAPoster)
{
    // Without a poster nothing is drawn or stored.
    cache.ensurePreview(look, "k", QImage(), {});
    settle();
    EXPECT_TRUE(cache.stylePreviews().empty());

    StylePreviewCache::Project project;
    project.aspect = OutputAspect::square;
    cache.ensurePreview(look, "k", poster, project);
    settle();
    ASSERT_EQ(cache.stylePreviews().count("k"), 1u);
    // A square project gets a 270x270 preview.
    EXPECT_EQ(cache.stylePreviews().at("k").size(), QSize(270, 270));
    EXPECT_EQ(changed.count(), 1);
    // A second request for a stored key draws nothing and emits no further signal.
    cache.ensurePreview(look, "k", poster, project);
    settle();
    EXPECT_EQ(changed.count(), 1);
}

// Drawings run on as many threads as the cores this process can keep busy,
// a control group's quota included.
TEST(StylePreviewCache, DrawsOnTheUsableCores)
{
    // With the usable cores held to one, a cache built afterwards draws one preview at a time; the
    // quota must be set before the cache is built.
    const test::CoreQuota quota(1);
    const StylePreviewCache sized;
    EXPECT_EQ(sized.drawingsAtOnce(), 1);
}

TEST_F(PreviewCache, CancelledDrawingsAreNotStoredAndRunOnce)
{
    cache.ensurePreview(look, "k", poster, {});
    cache.ensurePreview(look, "k", poster, {});  // already on its way
    // The repeated request joins the pending one, so only one drawing is counted.
    EXPECT_EQ(cache.drawingsPending(), 1u);
    cache.cancelPreview("k");
    // Cancelling removes the pending drawing at once, and its result is neither stored nor
    // signalled when it finishes.
    EXPECT_EQ(cache.drawingsPending(), 0u);
    settle();
    EXPECT_TRUE(cache.stylePreviews().empty());
    EXPECT_EQ(changed.count(), 0);

    // Asked for again after a cancel: drawn anew, and the cancelled drawing cannot end its wait.
    cache.ensurePreview(look, "k", poster, {});
    cache.cancelPreview("k");
    // A cancel between two requests must not swallow the second: it is drawn, stored and signalled
    // once, and nothing is left pending.
    cache.ensurePreview(look, "k", poster, {});
    settle();
    EXPECT_EQ(cache.stylePreviews().count("k"), 1u);
    EXPECT_EQ(cache.drawingsPending(), 0u);
    EXPECT_EQ(changed.count(), 1);
}

TEST_F(PreviewCache, DropsResultsFromBeforeTheCacheWasEmptied)
{
    cache.ensurePreview(look, "old", poster, {});
    cache.clearAll();  // the format changed while drawing
    settle();
    // A drawing begun before clearAll is dropped when it ends.
    EXPECT_TRUE(cache.stylePreviews().empty());

    cache.ensurePreview(look, "old", poster, {});
    cache.clearStylePreviews();  // another look was applied
    cache.ensurePreview(look, "new", poster, {});
    settle();
    // clearStylePreviews drops only drawings begun before it; the request made afterwards is
    // stored.
    EXPECT_EQ(cache.stylePreviews().count("old"), 0u);
    EXPECT_EQ(cache.stylePreviews().count("new"), 1u);

    // A look preview is stored only with the generation current when it was drawn. clearAll
    // empties both maps and moves the generation on, so the stale "cool" is ignored while the same
    // image with the fresh generation is kept.
    const auto generation = cache.lookGeneration();
    cache.storeLookPreview("warm", poster, generation);
    EXPECT_EQ(cache.lookPreviews().size(), 1u);
    cache.clearAll();
    EXPECT_TRUE(cache.lookPreviews().empty());
    EXPECT_TRUE(cache.stylePreviews().empty());
    cache.storeLookPreview("cool", poster, generation);  // drawn for the old framing
    EXPECT_TRUE(cache.lookPreviews().empty());
    cache.storeLookPreview("cool", poster, cache.lookGeneration());
    EXPECT_EQ(cache.lookPreviews().size(), 1u);
}

}  // namespace
}  // namespace vt
