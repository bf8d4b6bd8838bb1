/*
 * Tests the style browser against StyleRig's editor and style library: category pills and search,
 * a grid that builds cards only near the visible area and draws their previews off the main
 * thread, and applying a look to the whole video or to selected words. Further tests cover
 * deleting saved looks, colourway swatches, the popular star's position, and the caption writing
 * and translation controls. Each fixture test builds its view with `open` unless it needs the view
 * constructed differently, as the writing-request test does. Most checks read the widgets through
 * `parts()`.
 */
#include "ui/inspector/StyleBrowserView.h"

#include "StyleRig.h"
#include "captions/look/StyleVariants.h"
#include "speech/CaptionLanguage.h"
#include "ui/inspector/ColorwayRow.h"
#include "ui/inspector/CompactButton.h"
#include "ui/inspector/LineStyleMenu.h"
#include "ui/inspector/PopularTag.h"
#include "ui/inspector/StyleCard.h"
#include "ui/inspector/StyleGrid.h"
#include "ui/inspector/TranslationStatusRow.h"
#include "platform/Translator.h"
#include "support/SilentTranslator.h"
#include "support/Waits.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace vt;
using namespace vt::ui;

namespace {

struct BrowserTest : ::testing::Test {
    test::StyleRig rig;
    std::unique_ptr<StyleBrowserView> view;

    void open(QSize size = {360, 900})
    {
        // The view is shown and events processed so that the layout and the first cards exist
        // before the test reads them.
        view = std::make_unique<StyleBrowserView>(rig.editor());
        view->resize(size);
        view->show();
        QCoreApplication::processEvents();
    }
    // Finds a card only among those the grid has built, so a style scrolled far off the screen
    // gives null.
    StyleCard* card(const std::string& id)
    {
        for (auto& [index, c] : view->parts().grid->cards())
            if (c->style().id == id) return c;
        return nullptr;
    }
    // Ids of the project's first `n` words, used as a selection; `n` must not exceed the word
    // count.
    std::set<Uuid> firstWords(int n)
    {
        std::set<Uuid> ids;
        for (int i = 0; i < n; ++i) ids.insert(rig.editor().project().words[i].id);
        return ids;
    }
    // Null when no category pill has this title, which is how tests check that a pill is absent.
    QPushButton* pill(const QString& title)
    {
        for (auto* p : view->pills())
            if (p->text() == title) return p;
        return nullptr;
    }
};

TEST_F(BrowserTest, OpensOnPopularAndFiltersByCategoryAndSearch)
{
    open();
    const auto& p = view->parts();
    EXPECT_TRUE(pill("Popular")->property("selected").toBool());
    EXPECT_EQ(p.title->text(), QString("Popular"));
    EXPECT_EQ(p.blurb->toolTip(), QString("Community favourites and trending looks."));
    EXPECT_EQ(p.count->text(), QString("16"));
    EXPECT_EQ(p.grid->styles().front().id, std::string(StylePresets::popularIDs().front()));
    // No "My Styles" pill while the library holds no saved looks.
    EXPECT_FALSE(pill("My Styles"));
    EXPECT_TRUE(p.aiBadge->isHidden());

    pill("All")->click();
    EXPECT_EQ(p.title->text(), QString("All styles"));
    EXPECT_EQ(p.blurb->toolTip(), QString("Every look, in one place."));
    EXPECT_EQ(p.count->text(), QString::number(StylePresets::all().size()));
    // The search hint carries the same total as the count label.
    EXPECT_EQ(p.search->placeholderText(), QString("Search %1 styles, fonts, effects").arg(StylePresets::all().size()));
    pill("Multiline")->click();
    EXPECT_FALSE(p.aiBadge->isHidden());

    // No category lists every style, so the search below runs over all of them.
    view->setCategory(std::nullopt);
    QTest::keyClicks(p.search, "zzzz-nothing");
    EXPECT_EQ(p.looks->currentWidget(), p.noResults);
    EXPECT_TRUE(p.noResults->text().contains("zzzz-nothing"));
    EXPECT_EQ(p.count->text(), QString("0"));
    // The clear button only shows while the field holds text; clearing it brings the grid back.
    ASSERT_FALSE(p.clearSearch->isHidden());
    p.clearSearch->click();
    EXPECT_TRUE(p.search->text().isEmpty());
    EXPECT_NE(p.looks->currentWidget(), p.noResults);
    EXPECT_TRUE(p.clearSearch->isHidden());
}

TEST_F(BrowserTest, CardsExistOnlyNearTheScreenAndPreviewWhenShown)
{
    // A 700-pixel-tall view shows only part of a grid of more than 100 styles, so fewer than 40
    // cards should exist.
    open({360, 700});
    view->setCategory(std::nullopt);
    QCoreApplication::processEvents();
    StyleGrid* grid = view->parts().grid;
    const std::size_t total = grid->styles().size();
    ASSERT_GT(total, 100u);
    EXPECT_LT(grid->cards().size(), 40u);
    EXPECT_EQ(grid->cards().begin()->first, 0u);

    // Previews come for the cards on screen, drawn off the main thread.
    auto* first = grid->cards().begin()->second;
    ASSERT_TRUE(test::waitFor([&] { return first->hasPreview(); }));

    // The view holds more than one scroll area; the one whose content is the grid is the one that
    // scrolls the looks.
    QScrollArea* scroll = nullptr;  // the looks', not the category pills'
    for (auto* area : view->findChildren<QScrollArea*>())
        if (area->widget() == grid) scroll = area;
    ASSERT_TRUE(scroll);
    scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
    QCoreApplication::processEvents();
    // At the bottom, the first card has been dropped and the last one built, and the number of
    // built cards stays bounded.
    EXPECT_EQ(grid->cards().count(0), 0u);
    EXPECT_EQ(grid->cards().count(total - 1), 1u);
    EXPECT_LT(grid->cards().size(), 40u);
    // The previews of cards that left were cancelled, not left running.
    rig.editor().previewCache().waitForDrawings();
    QCoreApplication::processEvents();
    // The cache stays at 60 or fewer previews after a scroll through the whole grid, because
    // drawings for cards that left were cancelled before they were stored.
    EXPECT_LE(rig.editor().previewCache().stylePreviews().size(), 60u);
}

TEST_F(BrowserTest, WithoutAPosterFrameCardsWait)
{
    // The second argument gives a rig whose editor has no poster frame, as the check below shows.
    test::EditorRig unreadable(test::styledProject(), false);
    StyleCard card(*unreadable, StylePresets::all().front(), false);
    card.resize(120, 260);
    card.show();
    QTest::qWait(50);
    EXPECT_FALSE(unreadable->posterFrame());
    EXPECT_FALSE(card.hasPreview());
    // With no poster frame the card queues no drawing at all, rather than one that could never
    // finish.
    EXPECT_EQ(unreadable->previewCache().drawingsPending(), 0u);
    // The task ID still records the card's settings, including its 9:16 picture, though no drawing
    // was queued.
    EXPECT_TRUE(card.taskID().find("|false|9:16|") != std::string::npos);
}

TEST_F(BrowserTest, ACardThatGoesCancelsItsPreview)
{
    auto card = std::make_unique<StyleCard>(rig.editor(), StylePresets::all()[7], false);
    card->resize(120, 260);
    card->show();
    ASSERT_TRUE(rig.editor().posterFrame());
    auto* cache = &rig.editor().previewCache();
    // Showing one card queues exactly one drawing, and destroying the card withdraws it, so
    // nothing is stored afterwards.
    EXPECT_EQ(cache->drawingsPending(), 1u);
    card.reset();
    EXPECT_EQ(cache->drawingsPending(), 0u);
    cache->waitForDrawings();
    QCoreApplication::processEvents();
    EXPECT_TRUE(cache->stylePreviews().empty());

    // A card going after its editor touches nothing.
    auto late = std::make_unique<StyleCard>(rig.editor(), StylePresets::all()[8], false);
    late->show();
    // The model goes before the card; the card's destructor must then leave the destroyed editor
    // alone, and the test passes by not crashing.
    rig.rig.model.reset();
    late.reset();
}

TEST_F(BrowserTest, ApplyToTheVideoOrToTheSelectedWords)
{
    open();
    const auto& p = view->parts();
    const CaptionStyle target = *rig.library.style(std::string(StylePresets::popularIDs()[3]));
    EXPECT_TRUE(p.applyBox->isHidden());
    // With no words selected, "only selected" still applies to the whole video, and changing the
    // base style adds no undo step.
    view->setOnlySelected(true);  // no words: still the whole video
    view->apply(target);
    EXPECT_EQ(rig.editor().project().baseStyleID, target.id);
    EXPECT_EQ(rig.editor().undoDepth(), 0u);
    ASSERT_TRUE(card(target.id));
    EXPECT_TRUE(card(target.id)->selected());

    // Any selection shows the apply box, whose wording counts the words: one word is singular,
    // three are plural.
    rig.editor().setSelection(firstWords(1));
    EXPECT_FALSE(p.applyBox->isHidden());
    EXPECT_EQ(p.justSelected->text(), QString("Just the selected word"));
    rig.editor().setSelection(firstWords(3));
    EXPECT_EQ(p.justSelected->text(), QString("Just the 3 selected words"));
    EXPECT_EQ(p.applyNote->text(), QString("Pick a style for these words; the rest keep the video's style."));
    EXPECT_TRUE(p.sameAsVideo->isHidden());

    const CaptionStyle other = *rig.library.style(std::string(StylePresets::popularIDs()[5]));
    // Applying to selected words adds an undo step, names the look in the note, moves the selected
    // mark to its card, and offers a way back to the video's style.
    view->apply(other);
    EXPECT_EQ(rig.editor().undoDepth(), 1u);
    EXPECT_EQ(p.applyNote->text(), QString::fromStdString("These words use " + other.name + "."));
    EXPECT_FALSE(p.sameAsVideo->isHidden());
    EXPECT_TRUE(card(other.id)->selected());
    EXPECT_FALSE(card(target.id)->selected());
    // Going back to the video's style clears the words' shared look and is its own undo step.
    p.sameAsVideo->click();
    EXPECT_FALSE(rig.editor().sharedStyle(firstWords(3)));
    EXPECT_EQ(rig.editor().undoDepth(), 2u);
}

TEST_F(BrowserTest, SavedLooksHaveTheirPillAndCanBeDeleted)
{
    open();
    // Saving a custom look adds the "My Styles" pill straight away.
    const CaptionStyle saved = rig.library.saveCustom(rig.look(), "Mine");
    ASSERT_TRUE(pill("My Styles"));
    pill("My Styles")->click();
    EXPECT_EQ(view->parts().count->text(), QString("1"));
    // Built-in looks have no menu; a saved look's menu holds only "Delete Style".
    EXPECT_FALSE(view->menuFor(*rig.library.style(std::string(StylePresets::popularIDs()[0]))));
    QMenu* menu = view->menuFor(saved);
    ASSERT_TRUE(menu);
    ASSERT_EQ(menu->actions().size(), 1);
    EXPECT_EQ(menu->actions()[0]->text(), QString("Delete Style"));
    menu->actions()[0]->trigger();
    EXPECT_TRUE(rig.library.custom().empty());
    EXPECT_FALSE(pill("My Styles"));
    // The category stays on saved looks after the last one is deleted, even though its pill is
    // gone.
    EXPECT_EQ(view->category(), StyleCategory::mine);  // kept though its pill is gone
}

TEST_F(BrowserTest, SelectedCardShowsColourwaysThatRecolourTheVideo)
{
    open();
    const std::string id = rig.editor().project().baseStyleID;
    StyleCard* selected = card(id);
    ASSERT_TRUE(selected);
    // Only the selected card shows colourways, and only for a look that can be recoloured.
    ASSERT_TRUE(StyleVariants::canRecolor(selected->style()));
    ASSERT_TRUE(selected->colorways());
    for (auto& [i, c] : view->parts().grid->cards())
        if (c != selected) {
            EXPECT_FALSE(c->colorways());
        }
    auto dots = [&] { return selected->colorways()->findChildren<QAbstractButton*>(); };
    auto ringed = [&] {
        QStringList out;
        for (auto* d : dots())
            if (d->property("selected").toBool()) out << d->toolTip();
        return out;
    };
    const RGBA accent = StyleVariants::accent(selected->style());
    for (auto* d : dots())
        for (const auto& s : StyleVariants::swatches())
            if (d->toolTip() == QString::fromStdString(s.name)) {
                // No offered swatch matches the look's current accent, so the row never offers the
                // colour the look already has.
                EXPECT_FALSE(ColorwayRow::matches(s.color, accent));
            }
    EXPECT_EQ(ringed(), QStringList{"Original colors"});

    const std::string keyBefore = selected->previewKey();
    QAbstractButton* swatch = nullptr;
    // Takes the last dot that is not "Original colors", whichever swatch that is.
    for (auto* d : dots())
        if (d->toolTip() != "Original colors") swatch = d;
    const QString name = swatch->toolTip();
    swatch->click();
    QCoreApplication::processEvents();
    EXPECT_EQ(ringed(), QStringList{name});
    // A swatch changes what is previewed but keeps the look's id, so the card stays the selected
    // one.
    EXPECT_NE(selected->previewKey(), keyBefore);  // the recoloured look is previewed
    EXPECT_EQ(selected->style().id, id);

    // Recoloured by hand to a colour of no swatch: no ring.
    rig.change([](CaptionStyle& s) { s = StyleVariants::recolor(s, RGBA{0.5, 0.45, 0.4, 1}); });
    QCoreApplication::processEvents();
    EXPECT_TRUE(ringed().isEmpty());

    for (auto* d : dots())
        if (d->toolTip() == "Original colors") d->click();
    QCoreApplication::processEvents();
    EXPECT_EQ(ringed(), QStringList{"Original colors"});
}

TEST_F(BrowserTest, PopularLooksCarryTheirStar)
{
    open();
    for (auto& [i, c] : view->parts().grid->cards()) {
        ASSERT_TRUE(c->popularTag()) << c->style().id;
        EXPECT_TRUE(c->popularTag()->testAttribute(Qt::WA_TransparentForMouseEvents));
        // At the picture's top corner; a short panel narrows the picture
        // and centres it in its card, and the star goes with it.
        const int inset = c->selected() ? 9 : 6;
        const double pictureHeight = c->height() - StyleCard::textRoom(c->font());
        // The picture's width is capped by the card's width, and otherwise follows the height left
        // above the text times the editor's aspect ratio.
        const double picture = std::min<double>(c->width(), pictureHeight * StyleCard::ratio(rig.editor()));
        const QRect tag = c->popularTag()->geometry();
        EXPECT_EQ(tag.top(), inset);
        EXPECT_NEAR(tag.left(), (c->width() - picture) / 2 + inset, 1) << c->style().id;
    }
    // Going through another category and back to all looks rebuilds the grid; fewer stars than
    // cards shows that only some looks carry one.
    view->setCategory(StyleCategory::mine);
    view->setCategory(std::nullopt);
    int stars = 0;
    for (auto& [i, c] : view->parts().grid->cards()) stars += c->popularTag() != nullptr;
    EXPECT_LT(stars, static_cast<int>(view->parts().grid->cards().size()));
}

TEST_F(BrowserTest, CaptionWritingShowsAndSwitchesTheScript)
{
    open();
    const auto& p = view->parts();
    EXPECT_EQ(p.writingGlyph->text(), QString("abc"));
    EXPECT_EQ(p.writingName->fullText(), QString("English letters (ABC)"));
    // The preview key depends on the caption script, so switching to Hindi must change it and
    // redraw previews.
    const std::string latinKey = rig.editor().previewKey(rig.look());
    rig.editor().setCaptionLanguage("hindi");
    EXPECT_EQ(p.writingName->fullText(), QString::fromStdString(CaptionLanguage::find("hindi").name));
    EXPECT_NE(rig.editor().previewKey(rig.look()), latinKey);
    // Switching to English needs a stored translation or a translator; with neither, the language
    // stays Hindi and the translation row shows the editor's reason.
    rig.editor().setCaptionLanguage("english");  // no translation stored and no translator: refused
    EXPECT_EQ(rig.editor().project().captionLanguageID, "hindi");
    EXPECT_EQ(p.translation->text()->text(), QString::fromStdString(*rig.editor().translationUnavailableReason()));
    p.translation->button()->click();
    // Choosing Latin clears the caption language altogether, and the translation row hides.
    rig.editor().setCaptionLanguage("latin");
    EXPECT_FALSE(rig.editor().project().captionLanguageID);
    EXPECT_TRUE(p.translation->isHidden());
}

TEST_F(BrowserTest, CaptionWritingButtonAsksTheOwnerForTheSheet)
{
    std::vector<CaptionWritingRequest> asked;
    rig.editor().setCaptionLanguage("hindi");
    // With an owner callback, the writing button hands a request to that callback, which records
    // it here.
    view = std::make_unique<StyleBrowserView>(rig.editor(), [&](const CaptionWritingRequest& r, QWidget*) { asked.push_back(r); });
    view->show();
    view->parts().writing->click();
    // The first click comes before any word has native text and the second after one has, so the
    // requests differ only in `nativeAvailable`.
    rig.editor().updateProject([](Project& p) { p.words[2].native = "नमस्ते"; });
    view->parts().writing->click();
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[0].selection, "hindi");
    EXPECT_FALSE(asked[0].nativeAvailable);
    EXPECT_TRUE(asked[1].nativeAvailable);
    EXPECT_EQ(asked[0].translationUnavailableReason, rig.editor().translationUnavailableReason());
    ASSERT_TRUE(asked[0].translationUnavailableReason);
    // The request's `onSelect` applies the choice to the editor; choosing Latin clears the caption
    // language.
    asked[1].onSelect("latin");
    EXPECT_FALSE(rig.editor().project().captionLanguageID);

    // Captions from a voiceover take: its words are the ones shown, and they
    // carry no native text.
    rig.editor().updateProject([](Project& p) {
        p.voiceover = Voiceover{};
        p.voiceover->words = {test::word("take", 0, 1)};
    });
    view->parts().writing->click();
    ASSERT_EQ(asked.size(), 3u);
    EXPECT_FALSE(asked[2].nativeAvailable);
}

TEST_F(BrowserTest, TranslationRowFollowsTheEditorAndStartsItsActions)
{
    // Sets up an up-to-date Spanish-to-English translation: every word translated as "en", in
    // Spanish locale.
    rig.editor().updateProject([](Project& p) {
        p.localeID = "es-ES";
        std::vector<Word> english = p.words;
        for (Word& w : english) w.text = "en";
        p.translation = CaptionTranslation{english, "es", {}};
    });
    // The basis is read from the editor in a second update, after the translation from the first
    // update is in the project, so the translation counts as current.
    rig.editor().updateProject([&](Project& p) { p.translation->basis = rig.editor().currentTranslationBasis(); });
    rig.editor().setCaptionLanguage("english");
    open();
    TranslationStatusRow* row = view->parts().translation;
    ASSERT_TRUE(test::shown(row));
    EXPECT_EQ(row->text()->text(), QString("Translated on this computer. Fix any word in the transcript."));

    // Without a translator "Translate Again" fails with the reason; "Dismiss" clears it.
    ASSERT_TRUE(test::shown(row->button()));
    EXPECT_EQ(row->button()->text(), QString("Translate Again"));
    // Without a translator, "Translate Again" fails at once and the row swaps to the failure text
    // with "Dismiss"; dismissing clears the editor's error.
    row->button()->click();
    EXPECT_EQ(row->text()->text(), QString(Translator::notInstalled));
    EXPECT_EQ(row->button()->text(), QString("Dismiss"));
    row->button()->click();
    EXPECT_EQ(rig.editor().translationError(), std::nullopt);
    EXPECT_EQ(row->button()->text(), QString("Translate Again"));

    // A cut since translating makes the note stale.
    rig.editor().updateProject([](Project& p) { p.words[1].deleted = true; });
    EXPECT_EQ(row->text()->text(), QString("You've cut since translating: translate again to match."));

    // With a translator the run starts and the row shows its status alone.
    Translator::install(std::make_shared<test::SilentTranslator>());
    row->button()->click();
    ASSERT_TRUE(rig.editor().translating());
    EXPECT_EQ(row->text()->text(), QString("Translating to English…"));
    EXPECT_FALSE(test::shown(row->button()));

    // Back to Latin letters with no run or failure: nothing to report.
    ASSERT_TRUE(test::waitFor([&] { return rig.editor().translationJob().has_value(); }));
    // The job must have started before it can be failed, hence the wait for its id first.
    rig.editor().failTranslation(*rig.editor().translationJob(), "Couldn't translate.");
    Translator::install(nullptr);
    EXPECT_EQ(row->text()->text(), QString("Couldn't translate."));
    row->button()->click();
    rig.editor().setCaptionLanguage("latin");
    EXPECT_FALSE(test::shown(row));
}

TEST(TranslationStatusRow, ShowsTheFirstStateThatHolds)
{
    using S = TranslationStatusRow::Shows;
    int dismissed = 0, again = 0;
    TranslationStatusRow row([&] { ++dismissed; }, [&] { ++again; });
    struct Case {
        TranslationStatusRow::Status status;
        S shows;
        QString text;
        QString button;
    };
    // Each status is checked against the state it shows: progress wins over an old failure, a
    // failure wins over a translation, the last flag chooses the "cut since translating" wording,
    // and with the fourth flag false nothing shows even when the last is set.
    const std::vector<Case> cases{
        {{true, "Translating to English…", QString("old failure"), true, false}, S::progress, "Translating to English…", ""},
        {{false, {}, QString("It failed."), true, false}, S::failure, "It failed.", "Dismiss"},
        {{false, {}, std::nullopt, true, true}, S::translated, "You've cut since translating: translate again to match.",
         "Translate Again"},
        {{false, {}, std::nullopt, true, false}, S::translated,
         "Translated on this computer. Fix any word in the transcript.", "Translate Again"},
        {{false, {}, std::nullopt, false, true}, S::nothing, "", ""},
    };
    // Every visible button is clicked once: one "Dismiss" and two "Translate Again", giving the
    // counts checked after the loop.
    for (const auto& c : cases) {
        row.setStatus(c.status);
        EXPECT_EQ(TranslationStatusRow::shows(c.status), c.shows);
        EXPECT_EQ(row.isHidden(), c.shows == S::nothing);
        if (c.shows == S::nothing) continue;
        EXPECT_EQ(row.text()->text(), c.text);
        EXPECT_EQ(row.button()->isHidden(), c.button.isEmpty());
        if (!c.button.isEmpty()) {
            EXPECT_EQ(row.button()->text(), c.button);
            row.button()->click();
        }
    }
    EXPECT_EQ(dismissed, 1);
    EXPECT_EQ(again, 2);
}

TEST_F(BrowserTest, LineStyleMenuGivesWordsALookOfTheirOwn)
{
    const auto ids = firstWords(2);
    rig.editor().setInspectorTab(InspectorTab::customize);
    LineStyleMenu menu(rig.editor(), ids);
    EXPECT_EQ(menu.label(), QString("Style"));
    auto items = menu.menu()->actions();
    std::vector<QAction*> entries;
    for (auto* a : items)
        if (!a->isSeparator()) entries.push_back(a);
    // The entries are "Same as the Video", then one per popular look, then "More Styles…", so
    // index 2 is the second popular look.
    ASSERT_EQ(entries.size(), 2 + StylePresets::popularIDs().size());
    EXPECT_EQ(entries.front()->text(), QString("Same as the Video"));
    EXPECT_EQ(entries.back()->text(), QString("More Styles…"));

    // Picking a look gives the words their own style in one undo step, and the menu's label
    // becomes that look's name.
    entries[2]->trigger();  // the second popular look
    const CaptionStyle chosen = *rig.library.style(std::string(StylePresets::popularIDs()[1]));
    EXPECT_EQ(menu.label(), QString::fromStdString(chosen.name));
    EXPECT_EQ(rig.editor().undoDepth(), 1u);
    entries.front()->trigger();
    EXPECT_EQ(menu.label(), QString("Style"));

    // The video's own, unedited look returns the words to the video's look.
    for (auto* a : entries)
        if (a->text() == QString::fromStdString(rig.look().name)) a->trigger();
    EXPECT_EQ(menu.label(), QString("Style"));

    QSignalSpy tabs(&rig.editor(), &EditorModel::inspectorTabChanged);
    // "More Styles…" switches the inspector to the styles tab; a second trigger while already
    // there emits no further change.
    entries.back()->trigger();
    EXPECT_EQ(rig.editor().inspectorTab(), InspectorTab::styles);
    entries.back()->trigger();
    EXPECT_EQ(tabs.count(), 1);
}

}  // namespace
