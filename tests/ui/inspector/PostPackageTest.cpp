/*
 * Checks the post-package checklist widget against a rig project: its status line, to-do text,
 * progress bar, filler-removal button, snippet chips, hook rows and thumbnail template rows. Each
 * test builds a PostPanelRig, sometimes edits its Project first, constructs PostPackage over the
 * rig's editor and export action, and reads the widgets through parts(). Clicks are checked by
 * what they write into the project or the action, and project changes are checked by what the
 * widgets show afterwards. The static snippet function is tested on its own with generated word
 * lists, and export tracking is observed through the action's stateChanged signal.
 */
#include "ui/inspector/PostPackage.h"

#include "PostPanelRig.h"
#include "ui/inspector/ExportView.h"
#include "ui/inspector/FlowLayout.h"
#include "ui/inspector/InlineButton.h"
#include "ui/inspector/RowNote.h"
#include "ui/theme/TextFitting.h"
#include "support/Waits.h"

#include <QLabel>
#include <QProgressBar>
#include <QPropertyAnimation>

#include <gtest/gtest.h>

using namespace vt;
using namespace vt::ui;

namespace {

// Uses isHidden rather than isVisible because these widgets are never put on screen, so isVisible
// would be false for all of them; isHidden reflects only the widget's own show/hide flag.
bool shown(const QWidget* w) { return !w->isHidden(); }

QStringList chipTexts(const PostPackage& list)
{
    QStringList texts;
    // Chip labels are read in order, so the list compares directly with the snippet's words.
    for (auto* l : list.parts().chipLabels) texts << l->text();
    return texts;
}

ChecklistRow* templateRow(const PostPackage& list, ThumbnailTemplate design)
{
    // Callers click the returned row without checking it, so every design they ask for must have a
    // row here.
    for (const auto& [d, row] : list.parts().templateRows)
        if (d == design) return row;
    return nullptr;
}

// Lets the bar's animation end.
int settledBar(const PostPackage& list)
{
    // Reading the bar only after barMotion stops gives the animation's end value rather than an
    // in-between frame; a timeout records a failure but still returns the current value.
    EXPECT_TRUE(test::waitFor([&] { return list.parts().barMotion->state() != QAbstractAnimation::Running; }));
    return list.parts().bar->value();
}

}  // namespace

TEST(PostPackage, OpenTasksAndRemovingTheFillersInOneStep)
{
    test::PostPanelRig rig;
    PostPackage list(*rig, *rig.action);
    const auto& p = list.parts();
    // Every expected text below counts three fillers, so the test stops if the rig differs.
    ASSERT_EQ(rig->fillerCount(), 3);
    EXPECT_EQ(p.status->text(), QString("0 of 3 done"));
    EXPECT_EQ(p.toDo->text(), QString("To do: hook, fillers, thumbnail"));
    EXPECT_TRUE(shown(p.toDo));
    EXPECT_EQ(settledBar(list), 0);
    EXPECT_TRUE(shown(p.removeFillers));
    EXPECT_FALSE(shown(p.synced));
    EXPECT_EQ(p.removeFillers->text(), QString("Remove 3 Fillers"));
    // The subtitle reads words cut, fillers left and seconds saved, which is −0s before anything
    // is cut.
    EXPECT_EQ(p.cleanupSubtitle->text(), QString::fromUtf8("0 cut · 3 fillers left · −0s"));
    EXPECT_EQ(chipTexts(list), QStringList({"So", "um", "today", "I", "want", "to", "show"}));

    const auto depth = rig->undoDepth();
    QTest::mouseClick(p.removeFillers, Qt::LeftButton);
    // One extra undo level shows that all three deletions are grouped into a single step, which
    // the undo at the end relies on.
    EXPECT_EQ(rig->undoDepth(), depth + 1);
    std::vector<std::string> cut;
    for (const Word& w : rig->transcript())
        if (w.deleted) cut.push_back(w.text);
    EXPECT_EQ(cut, (std::vector<std::string>{"um", "uh", "Hmm"}));
    EXPECT_FALSE(shown(p.removeFillers));
    EXPECT_TRUE(shown(p.synced));
    EXPECT_EQ(p.status->text(), QString("1 of 3 done"));
    EXPECT_EQ(p.toDo->text(), QString("To do: hook, thumbnail"));
    // Only the prefix is compared because the seconds saved depend on the rig's word timings.
    EXPECT_TRUE(p.cleanupSubtitle->text().startsWith(QString::fromUtf8("3 cut · 0 fillers left · −")));
    // Cut words stay as chips and are struck out instead of dropped, so "um" at index 1 is struck
    // and "So" is not.
    EXPECT_EQ(chipTexts(list), QStringList({"So", "um", "today", "I", "want", "to", "show"}));
    EXPECT_TRUE(p.chipLabels[1]->font().strikeOut());
    EXPECT_FALSE(p.chipLabels[0]->font().strikeOut());
    rig->undo();
    EXPECT_EQ(rig->fillerCount(), 3) << "one undo brings every filler back";
    EXPECT_EQ(p.removeFillers->text(), QString("Remove 3 Fillers"));
}

TEST(PostPackage, HookLinesPickTheHookOnScreen)
{
    test::PostPanelRig rig([](Project& p) {
        p.aiHooks = {"AI one", "Shared"};
        p.hooks = {"Shared", "Rules one", "Rules two"};
    });
    PostPackage list(*rig, *rig.action);
    const auto& p = list.parts();
    // With aiHooks set, the subtitle names both sources; the quiet rig below shows the
    // transcript-only text.
    EXPECT_EQ(p.hookSubtitle->text(), QString("Transcript + on-device model"));
    EXPECT_FALSE(shown(p.noHooks));
    // "Shared" appears in both lists but gets one row, and only three rows are shown, AI lines
    // first, so "Rules one" is third and "Rules two" is not listed.
    ASSERT_EQ(p.hookRows.size(), 3u);
    EXPECT_EQ(static_cast<QLabel*>(p.hookRows[2]->content())->text(), QString::fromUtf8("“Rules one”"));
    for (auto* row : p.hookRows) EXPECT_FALSE(row->isChosen());

    // Picking a row writes a 3.0 s overlay and also copies the line into the thumbnail text.
    QTest::mouseClick(p.hookRows[1], Qt::LeftButton);
    ASSERT_TRUE(rig->project().hookOverlay);
    EXPECT_EQ(rig->project().hookOverlay->text, "Shared");
    EXPECT_EQ(rig->project().hookOverlay->duration, 3.0);
    EXPECT_EQ(rig->thumbText(), "Shared");
    EXPECT_TRUE(p.hookRows[1]->isChosen());
    EXPECT_FALSE(p.hookRows[0]->isChosen());
    EXPECT_EQ(p.hookRows[1]->accessibleDescription(), QString("selected"));
    EXPECT_EQ(p.toDo->text(), QString("To do: fillers, thumbnail"));

    // A hook of the user's own is the one on screen: it is listed first,
    // chosen, and the hook counts as done.
    rig->setHookOverlay(HookOverlay{"Shared!", 4.5});
    // The user's own line is not among the suggestions, so it is added as row 0, which makes four
    // rows.
    ASSERT_EQ(p.hookRows.size(), 4u);
    EXPECT_EQ(static_cast<QLabel*>(p.hookRows[0]->content())->text(), QString::fromUtf8("“Shared!”"));
    EXPECT_TRUE(p.hookRows[0]->isChosen());
    for (std::size_t i = 1; i < p.hookRows.size(); ++i) EXPECT_FALSE(p.hookRows[i]->isChosen());
    EXPECT_EQ(p.toDo->text(), QString("To do: fillers, thumbnail"));
    QTest::mouseClick(p.hookRows[1], Qt::LeftButton);
    EXPECT_EQ(rig->project().hookOverlay->text, "AI one");
    EXPECT_EQ(rig->project().hookOverlay->duration, 4.5) << "the overlay keeps its length";
    // Once "AI one" is on screen, "Shared!" is no longer the overlay, so its row goes and the list
    // is back to three.
    EXPECT_EQ(p.hookRows.size(), 3u) << "a chosen line is listed once";

    // With no words and no rule-based hooks, the panel shows noHooks, lists no hook rows and no
    // chips, and falls back to the transcript-only subtitle.
    test::PostPanelRig quiet([](Project& p) {
        p.words.clear();
        p.hooks.clear();
    });
    PostPackage empty(*quiet, *quiet.action);
    EXPECT_TRUE(shown(empty.parts().noHooks));
    EXPECT_TRUE(empty.parts().hookRows.empty());
    EXPECT_EQ(empty.parts().hookSubtitle->text(), QString("From your transcript"));
    EXPECT_TRUE(empty.parts().chipLabels.empty());
}

// snippet returns a half-open [from, to) range: from = max(0, i − 3) and to = min(n, from + 7),
// where i is the first cut or filler. For a cut at 10, that is 7..14; for a cut at 1, 0..7; for a
// filler at 18, 15..20, cut short at the end. With neither, the range starts at 0.
TEST(PostPackage, SnippetIsTheSevenWordsAroundTheFirstCutOrFiller)
{
    auto words = [](int n, int deletedAt, int fillerAt) {
        std::vector<Word> w;
        for (int i = 0; i < n; ++i) {
            // "Um," still counts as a filler despite its comma; every other word is "w<i>", timed
            // from i to i + 0.5.
            w.push_back(test::word(i == fillerAt ? "Um," : "w" + std::to_string(i), i, i + 0.5));
            w.back().deleted = i == deletedAt;
        }
        return w;
    };
    struct Case {
        int n, deletedAt, fillerAt;
        std::size_t from, to;
    };
    for (const Case& c : {Case{20, 10, -1, 7, 14}, Case{20, 1, -1, 0, 7}, Case{20, -1, -1, 0, 7},
                          Case{20, -1, 18, 15, 20}, Case{20, 12, 5, 2, 9}, Case{3, -1, -1, 0, 3}, Case{0, -1, -1, 0, 0}})
        EXPECT_EQ(PostPackage::snippet(words(c.n, c.deletedAt, c.fillerAt)), std::make_pair(c.from, c.to))
            << c.n << " " << c.deletedAt << " " << c.fillerAt;
    // A filler in a clip that cannot be read is not one to show: it is
    // neither counted nor removed. A cut word there still is.
    for (const Case& c : {Case{20, -1, 5, 0, 7}, Case{20, 12, 5, 9, 16}, Case{20, 5, -1, 2, 9}}) {
        // Word 5's id is passed as unreadable: a filler there is skipped (0..7), the cut at 12 is
        // used instead (9..16), and a cut at 5 still counts (2..9).
        const std::vector<Word> w = words(c.n, c.deletedAt, c.fillerAt);
        EXPECT_EQ(PostPackage::snippet(w, {w[5].id}), std::make_pair(c.from, c.to)) << c.deletedAt << " " << c.fillerAt;
    }
}

TEST(PostPackage, ThumbnailLooksTurnOnTheFileAndFindFramesOnce)
{
    test::PostPanelRig rig([](Project& p) { p.hookOverlay = HookOverlay{"Stop scrolling", 3}; });
    PostPackage list(*rig, *rig.action);
    const auto& p = list.parts();
    // templateDetails follows template order; index 2 quotes the hook overlay the rig set up.
    EXPECT_EQ(p.templateDetails[0]->fullText(), QString("Best clean frame"));
    EXPECT_EQ(p.templateDetails[2]->fullText(), QString::fromUtf8("Hook card · “Stop scrolling”"));
    for (const auto& [design, row] : p.templateRows) EXPECT_FALSE(row->isChosen()) << "the thumbnail file is off";

    QTest::mouseClick(templateRow(list, ThumbnailTemplate::cinematic), Qt::LeftButton);
    EXPECT_EQ(rig->thumbTemplate(), ThumbnailTemplate::cinematic);
    EXPECT_TRUE(rig.action->alsoThumbnail());
    EXPECT_TRUE(templateRow(list, ThumbnailTemplate::cinematic)->isChosen());
    // The search is already running right after the click, so it starts during the click itself.
    EXPECT_TRUE(rig->thumbBusy()) << "no frames yet: the search starts";
    ASSERT_TRUE(test::waitFor([&] { return !rig->thumbBusy(); }));
    ASSERT_FALSE(rig->thumbCandidates().empty());
    // The preset hook and the thumbnail are done and only the fillers remain, giving 2 of 3.
    EXPECT_EQ(p.status->text(), QString("2 of 3 done"));
    EXPECT_EQ(rig->thumbText(), "Stop scrolling");

    int searches = 0;
    // Any new frame search would toggle thumbBusy, so counting its signals detects one.
    QObject::connect(rig.editor.get(), &EditorModel::thumbBusyChanged, [&] { ++searches; });
    QTest::mouseClick(templateRow(list, ThumbnailTemplate::frame), Qt::LeftButton);
    // A second click on the chosen row leaves it chosen rather than toggling it off.
    QTest::mouseClick(templateRow(list, ThumbnailTemplate::frame), Qt::LeftButton);
    EXPECT_EQ(searches, 0) << "frames are there: no new search";
    EXPECT_TRUE(rig.action->alsoThumbnail()) << "choosing again never turns the file off";
    EXPECT_TRUE(templateRow(list, ThumbnailTemplate::frame)->isChosen());
    EXPECT_FALSE(templateRow(list, ThumbnailTemplate::cinematic)->isChosen());
    rig->setThumbText("Big news");
    // The bold-text detail follows the thumbnail text as it changes.
    EXPECT_EQ(p.templateDetails[1]->fullText(), QString::fromUtf8("Bold text treatment · “Big news”"));

    // Removing the fillers completes the last of the three tasks, which turns the status to Ready,
    // hides the to-do line and fills the bar.
    rig->removeFillers();
    EXPECT_EQ(p.status->text(), QString("Ready"));
    EXPECT_FALSE(shown(p.toDo));
    EXPECT_EQ(settledBar(list), p.bar->maximum());
}

TEST(PostPackage, FollowsARunningExport)
{
    test::PostPanelRig rig;
    PostPackage list(*rig, *rig.action);
    const auto& p = list.parts();
    int exportingSeen = 0;
    // While progress is set, the bar animates toward progress × maximum, rounded; with a maximum
    // of 100, a progress of 0.25 targets 25.
    QObject::connect(rig.action.get(), &ExportAction::stateChanged, [&] {
        if (rig.action->exportProgress()) {
            exportingSeen += p.status->text() == QString("Exporting") && !shown(p.toDo) &&
                             p.barMotion->endValue().toInt() ==
                                 static_cast<int>(std::lround(*rig.action->exportProgress() * p.bar->maximum()));
        }
    });
    rig.action->startExport(rig.dir.path() / "out.mp4");
    EXPECT_TRUE(rig.action->isExporting());
    EXPECT_EQ(p.status->text(), QString("Exporting"));
    ASSERT_TRUE(test::waitFor([&] { return !rig.action->isExporting(); }));
    EXPECT_GT(exportingSeen, 0);
    // When the export ends, the checklist's status and to-do line come back.
    EXPECT_EQ(p.status->text(), QString("0 of 3 done")) << "the checklist's own state returns";
    EXPECT_TRUE(shown(p.toDo));
}

TEST(PostPackage, SitsAtTheFootOfTheExportTab)
{
    test::PostPanelRig rig;
    ExportView view(*rig, *rig.action);
    // The export tab holds exactly one checklist.
    EXPECT_EQ(view.findChildren<PostPackage*>().size(), 1);
}
