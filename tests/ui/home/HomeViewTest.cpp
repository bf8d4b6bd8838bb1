/*
 * Tests the home screen by building a HomeView over a fixture's app model and a RecordingRevealer,
 * then driving its controls, menus, dialogs and Qt events while checking what the view and the
 * model report. Each test saves projects through the fixture first, then calls show(), which calls
 * reload() and only then constructs the view, so saved projects are already there. Menu items are
 * run through choose(), which rebuilds the project's actions into a fresh QMenu each time. Sort
 * and layout choices are stored in AppSettings, so a view created later reads what an earlier one
 * wrote.
 */
#include "HomeTestSupport.h"

#include "app/AppSettings.h"
#include "captions/presets/StylePresets.h"
#include "ui/home/ContinueCard.h"
#include "ui/home/HomeView.h"
#include "ui/home/NewProjectCard.h"
#include "ui/home/PhonePreview.h"
#include "ui/home/PosterCache.h"
#include "ui/home/ProjectCells.h"
#include "ui/home/ProjectGrid.h"
#include "ui/home/SearchBox.h"
#include "ui/theme/RecordingRevealer.h"
#include "ui/home/UnreadableNote.h"
#include "ui/theme/VideoDropZone.h"
#include "support/Waits.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QToolButton>
#include <QWheelEvent>
#include <gtest/gtest.h>

namespace vt {
namespace {

using test::RecordingRevealer;

// Fixture that owns the view under test; the view is rebuilt by each show() call and destroyed
// with the fixture or by view.reset().
struct Home : test::HomeFixture {
    // The same revealer goes to every view, so tests can read its recorded calls and flip its
    // shows flag to simulate a failing reveal.
    std::shared_ptr<RecordingRevealer> revealer = std::make_shared<RecordingRevealer>();
    std::unique_ptr<HomeView> view;

    void show()
    {
        // Reloading before the view exists lets projects saved earlier in the test appear in the
        // model the view is built on.
        reload();
        view = std::make_unique<HomeView>(app, revealer);
        // A fixed window size keeps the layout, and with it the cut card names and the rename
        // field width, the same on every run.
        view->resize(1400, 900);
        view->show();
    }
    std::vector<std::string> shownNames() const
    {
        std::vector<std::string> out;
        // Names in the view's current display order, after search and sort are applied.
        for (const Project& p : view->shown()) out.push_back(p.name);
        return out;
    }
    // Runs the named item of a project's actions menu.
    void choose(const Project& project, const QString& title)
    {
        // A local menu is enough, because trigger() runs the action's handler at once, without
        // showing the menu.
        QMenu menu;
        view->actions(project).addTo(menu);
        for (QAction* action : menu.actions())
            if (action->text() == title) return action->trigger();
        // A non-fatal failure, so the rest of the test still runs and reports its own results.
        ADD_FAILURE() << "no item " << title.toStdString();
    }
    // The pointer points into the model's project list, so it should be used before that list
    // changes.
    const Project* find(const std::string& name) const
    {
        for (const Project& p : app.projects())
            if (p.name == name) return &p;
        return nullptr;
    }
};

TEST(HomeView, WithoutProjectsShowsTheWelcomeAndTheStartLook)
{
    Home home;
    // An unknown start look must fall back to the first core preset, as the checks below expect.
    home.app.setStartStyleID("no such look");
    home.show();
    HomeView& view = *home.view;
    EXPECT_TRUE(view.welcomeHeader()->isVisible());
    EXPECT_FALSE(view.projectsSection()->isVisible());
    EXPECT_FALSE(view.searchBox()->isVisible());
    EXPECT_FALSE(view.continueCard());
    ASSERT_TRUE(view.startPreview());
    EXPECT_EQ(view.startPreview()->style().id, StylePresets::core().front().id);
    EXPECT_EQ(view.startPreview()->accessibleName(), "Preview of a caption in " + QString::fromStdString(StylePresets::core().front().name));

    // The preview follows the start look chosen on the card.
    const CaptionStyle& second = StylePresets::all()[5];
    home.app.setStartStyleID(second.id);
    // The preview is read again without calling show(), so changing the setting has to update the
    // view that already exists.
    ASSERT_TRUE(view.startPreview());
    EXPECT_EQ(view.startPreview()->style().id, second.id);
    EXPECT_EQ(view.newProjectButton()->toolTip(), "Open a video to caption (Ctrl+O)");
}

// A project file that cannot be read is left alone, and the home screen says
// so once: how many there are and where, until the user dismisses it.
TEST(HomeView, ProjectFilesThatCannotBeReadAreReportedUntilDismissed)
{
    Home home;
    home.save("Fine");
    const std::filesystem::path folder = ProjectStore::directory();
    // Valid JSON that is not a complete project also counts as unreadable.
    test::writeFile(folder / "broken.json", R"({"id": 3})");
    home.show();
    UnreadableNote& note = *home.view->unreadableNote();
    ASSERT_TRUE(note.isVisible());
    // With one file the title is singular; the detail then says "It is".
    EXPECT_EQ(note.title()->text(), "1 project file could not be read");
    EXPECT_EQ(note.detail()->text(), QString::fromStdString("It is left as it is in " + folder.string() + ": broken.json"));
    EXPECT_EQ(home.shownNames(), std::vector<std::string>{"Fine"});

    note.dismissButton()->click();
    EXPECT_FALSE(note.isVisible());
    // A reload with the same unreadable file keeps the note hidden, because the user already
    // dismissed it.
    home.reload();
    EXPECT_FALSE(note.isVisible());
    for (const char* name : {"b.json", "c.json", "d.json", "e.json", "f.json", "g.json"})
        test::writeFile(folder / name, "{");
    // The count of six leaves out broken.json, which was already dismissed; the detail names five
    // files and folds the sixth into "and 1 more".
    home.reload();
    ASSERT_TRUE(note.isVisible());
    EXPECT_EQ(note.title()->text(), "6 project files could not be read");
    EXPECT_EQ(note.detail()->text(), QString::fromStdString("They are left as they are in " + folder.string()
                                                            + ": b.json, c.json, d.json, e.json, f.json and 1 more"));
    // The unreadable file is never rewritten, so its bytes stay unchanged.
    EXPECT_EQ(test::readFile(folder / "broken.json"), R"({"id": 3})");
}

TEST(HomeView, SearchSortAndLayoutFollowTheControlsAndTheSettings)
{
    Home home;
    // The second number orders projects by last edit, smaller being more recent: Zebra (1), Budget
    // (10), Team Talk (30). The third argument is a duration.
    home.save("Team Talk", 30);
    home.save("Budget", 10, 60);
    const Project newest = home.save("Zebra", 1);
    home.show();
    HomeView& view = *home.view;
    EXPECT_FALSE(view.welcomeHeader()->isVisible());
    ASSERT_TRUE(view.continueCard());
    EXPECT_EQ(view.continueCard()->project().id, newest.id);
    EXPECT_EQ(home.shownNames(), (std::vector<std::string>{"Zebra", "Budget", "Team Talk"}));
    EXPECT_EQ(view.countLabel()->text(), "3");

    // Emits the combo's activated signal for index 1 directly, the way a user pick would.
    view.sortMenu()->activated(1);  // Name
    EXPECT_EQ(home.shownNames(), (std::vector<std::string>{"Budget", "Team Talk", "Zebra"}));
    EXPECT_EQ(view.continueCard()->project().id, newest.id);  // the continue card ignores the order
    EXPECT_EQ(AppSettings::string("homeSort"), "name");

    // Typed with leading and trailing spaces and in upper case, so the match must trim the query
    // and ignore case.
    QTest::keyClicks(view.searchBox()->field(), "  TALK ");
    EXPECT_EQ(home.shownNames(), (std::vector<std::string>{"Team Talk"}));
    EXPECT_EQ(view.countLabel()->text(), "1");
    EXPECT_TRUE(view.searchBox()->clearButton()->isVisible());
    // setText filters just as typing does; here nothing matches, so the count drops to 0.
    view.searchBox()->setText("zzz");
    EXPECT_TRUE(view.noMatchLabel()->isVisible());
    EXPECT_EQ(view.noMatchLabel()->text(), "No projects match \u201Czzz\u201D.");
    EXPECT_EQ(view.countLabel()->text(), "0");
    // Clearing hides the button and the no-match label and brings back all three projects.
    view.searchBox()->clearButton()->click();
    EXPECT_FALSE(view.searchBox()->clearButton()->isVisible());
    EXPECT_FALSE(view.noMatchLabel()->isVisible());
    EXPECT_EQ(view.shown().size(), 3u);

    // Grid, then list; the choice is remembered for the next screen.
    EXPECT_TRUE(view.grid()->isVisible());
    EXPECT_EQ(view.grid()->shown().size(), 3u);
    // layoutButton(true) is the list layout button.
    view.layoutButton(true)->click();
    EXPECT_TRUE(view.list()->isVisible());
    EXPECT_FALSE(view.grid()->isVisible());
    EXPECT_TRUE(view.row(newest.id)->isVisible());
    // Destroying the view and calling show() again makes a new view that reads the saved settings.
    home.view.reset();
    // An unknown sort value falls back to last-edit order, as the final check shows.
    AppSettings::set("homeSort", QStringLiteral("whatever"));
    home.show();
    EXPECT_TRUE(home.view->showsList());
    // The layout survives a new view, but the search query does not.
    EXPECT_TRUE(home.view->query().isEmpty());
    EXPECT_EQ(home.shownNames(), (std::vector<std::string>{"Zebra", "Budget", "Team Talk"}));  // unknown sorts by last edit
}

// The wheel over the sort menu scrolls the page and leaves the order, unless
// the menu has the keyboard focus.
TEST(HomeView, TheWheelChangesTheSortOnlyWhenTheMenuHasTheFocus)
{
    Home home;
    home.save("Budget", 10);
    home.save("Zebra", 1);
    home.show();
    // Keyboard focus needs an active window; kHangCapMs caps the wait so a test that hangs still
    // ends.
    home.view->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(home.view.get(), vt::test::kHangCapMs));
    QComboBox& menu = *home.view->sortMenu();
    // One downward wheel notch: Qt measures angleDelta in eighths of a degree, and 120 is one
    // step, which moves a focused combo box to the next item.
    const auto notch = [&menu] {
        QWheelEvent event(QPointF(menu.rect().center()), QPointF(menu.mapToGlobal(menu.rect().center())), {}, {0, -120},
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(&menu, &event);
    };
    ASSERT_FALSE(menu.hasFocus());
    // Without focus the notch must not reach the combo, so the index stays 0 and last-edit order
    // stays.
    notch();
    EXPECT_EQ(menu.currentIndex(), 0);
    EXPECT_EQ(home.shownNames(), (std::vector<std::string>{"Zebra", "Budget"}));

    menu.setFocus(Qt::MouseFocusReason);
    ASSERT_TRUE(menu.hasFocus());
    notch();
    // With focus the notch picks index 1, Name, so Budget now comes before Zebra.
    EXPECT_EQ(menu.currentIndex(), 1);
    EXPECT_EQ(home.shownNames(), (std::vector<std::string>{"Budget", "Zebra"}));
}

TEST(HomeView, MenuActionsRenameDuplicateRevealAndDelete)
{
    Home home;
    const Project talk = home.save("Talk", 5);
    // A poster on disk lets the duplicate check below see that each copy gets its own poster file.
    test::HomeFixture::writePoster(talk.id);
    home.show();
    HomeView& view = *home.view;

    // Rename: the dialog starts with the name; blanks change nothing, spaces are trimmed.
    home.choose(talk, "Rename\u2026");
    ASSERT_TRUE(view.renameDialog());
    EXPECT_EQ(view.renameField()->text(), "Talk");
    // A name made only of spaces is ignored on accept.
    view.renameField()->setText("   ");
    view.renameDialog()->accept();
    EXPECT_EQ(home.app.projects().front().name, "Talk");
    home.choose(talk, "Rename\u2026");
    view.renameField()->setText("  New name ");
    // Reject discards the edit even though the field holds a valid name.
    view.renameDialog()->reject();
    EXPECT_EQ(home.app.projects().front().name, "Talk");
    home.choose(talk, "Rename\u2026");
    view.renameField()->setText("  New name ");
    view.renameDialog()->accept();
    EXPECT_EQ(home.app.projects().front().name, "New name");

    // Duplicate twice: two copies, not numbered, each with its own poster.
    const Project renamed = home.app.projects().front();
    // Both copies get the same " copy" name, with no number appended.
    home.choose(renamed, "Duplicate");
    home.choose(renamed, "Duplicate");
    ASSERT_EQ(home.app.projects().size(), 3u);
    int copies = 0;
    for (const Project& p : home.app.projects())
        if (p.name == "New name copy") {
            ++copies;
            EXPECT_TRUE(std::filesystem::exists(AppModel::posterPath(p.id)));
        }
    EXPECT_EQ(copies, 2);

    // Reveal selects the project's videos: one for a single video, every clip otherwise.
    home.choose(renamed, "Show Video in File Manager");
    // This value is never saved: reveal uses the Project passed to actions(), so its three clips
    // reach the revealer.
    Project clips = renamed;
    clips.clips = std::vector<VideoClip>(3);
    for (int i = 0; i < 3; ++i) clips.clips->at(i).path = "/videos/" + std::to_string(i) + ".mp4";
    home.choose(clips, "Show Video in File Manager");
    // The revealer records one path list per call: the single videoPath first, then the three clip
    // paths in order.
    ASSERT_EQ(home.revealer->calls.size(), 2u);
    EXPECT_EQ(home.revealer->calls[0], std::vector<std::filesystem::path>{renamed.videoPath});
    EXPECT_EQ(home.revealer->calls[1].size(), 3u);
    EXPECT_EQ(home.revealer->calls[1][2], "/videos/2.mp4");
    EXPECT_TRUE(test::shownAlerts(&view).isEmpty());
    // With shows false the reveal fails and the view shows an alert instead.
    home.revealer->shows = false;  // no file manager on this computer
    home.choose(renamed, "Show Video in File Manager");
    EXPECT_EQ(test::shownAlerts(&view), QStringList{"There is no file manager on this computer to show the video in."});
    // Alerts are closed here so they are not left open once the delete dialog is shown.
    for (QMessageBox* alert : view.findChildren<QMessageBox*>()) alert->close();

    // Delete asks first; cancel keeps the project, Delete removes it and leaves the copies' posters.
    home.choose(renamed, "Delete\u2026");
    ASSERT_TRUE(view.deleteDialog());
    EXPECT_EQ(view.deleteDialog()->text(), "Delete \u201CNew name\u201D?");
    EXPECT_EQ(view.deleteDialog()->informativeText(), "The project and its edits are deleted. Your video files stay where they are.");
    view.deleteDialog()->reject();
    EXPECT_EQ(home.app.projects().size(), 3u);
    home.choose(renamed, "Delete\u2026");
    QMessageBox* dialog = view.deleteDialog();
    // The dialog's confirm button is found by its text, "Delete".
    for (QAbstractButton* button : dialog->buttons())
        if (button->text() == "Delete") button->click();
    ASSERT_EQ(home.app.projects().size(), 2u);
    // Deleting the renamed project leaves the two copies' posters in place.
    for (const Project& p : home.app.projects()) EXPECT_TRUE(std::filesystem::exists(AppModel::posterPath(p.id)));

    // Deleting the last projects brings the welcome header back.
    for (const Project& p : std::vector<Project>(home.app.projects())) home.app.remove(p);
    EXPECT_TRUE(view.welcomeHeader()->isVisible());
    EXPECT_FALSE(view.projectsSection()->isVisible());
    EXPECT_TRUE(view.startPreview());
}

// A 60-character name shows whole in the rename field, without scrolling.
TEST(HomeView, TheRenameFieldHoldsASixtyCharacterName)
{
    Home home;
    const std::string name = "How I edit a talking-head video in ten minutes, start to end";
    // The name is plain ASCII, so its 60 bytes are 60 characters.
    ASSERT_EQ(name.size(), 60u);
    const Project talk = home.save(name);
    home.show();
    home.choose(talk, "Rename\u2026");
    ASSERT_TRUE(home.view->renameDialog());
    // Waiting until the dialog is exposed gives the field its real width before anything is
    // measured.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(home.view->renameDialog(), test::kHangCapMs));
    QLineEdit* field = home.view->renameField();
    ASSERT_EQ(field->text().toStdString(), name);
    // Were the text wider than the field, the caret at its end would sit
    // short of the text's own width, the text scrolled under it.
    field->setCursorPosition(int(name.size()));
    // The caret rectangle's x centre is compared with the advance width of the whole text;
    // scrolled text would put the caret short of that width.
    EXPECT_GE(field->inputMethodQuery(Qt::ImCursorRectangle).toRect().center().x(),
              field->fontMetrics().horizontalAdvance(field->text()))
        << "field " << field->width() << " wide";
}

// A duplicate's card keeps the " copy" at the end of a long name.
TEST(HomeView, ALongNameAndItsCopyTellApartOnTheirCards)
{
    Home home;
    // The name is long enough that the card has to cut it.
    const Project talk = home.save("Quarterly planning meeting with the whole design team", 2);
    test::HomeFixture::writePoster(talk.id);
    home.show();
    home.choose(talk, "Duplicate");
    const Project* copy = home.find(talk.name + " copy");
    ASSERT_TRUE(copy);
    ProjectCard* original = home.view->card(talk.id);
    ProjectCard* duplicate = home.view->card(copy->id);
    ASSERT_TRUE(original && duplicate);
    const QString shown = duplicate->shownName();
    // The cut keeps both the start of the name and the " copy" ending, so the text is shortened in
    // the middle, and the two cards stay apart.
    EXPECT_NE(shown, QString::fromStdString(copy->name)) << "the name is too long for the card: it is cut";
    EXPECT_TRUE(shown.endsWith(" copy")) << shown.toStdString();
    EXPECT_NE(shown.toStdString(), original->shownName().toStdString());
    EXPECT_TRUE(shown.startsWith("Quarterly")) << shown.toStdString();
}

TEST(HomeView, MenuHasTheFourItemsWithDeleteSetApart)
{
    Home home;
    const Project talk = home.save("Talk");
    home.show();
    QMenu menu;
    home.view->actions(talk).addTo(menu);
    QStringList titles;
    // Separators are written as "|" so the menu's layout can be compared as one list.
    for (QAction* action : menu.actions()) titles << (action->isSeparator() ? QStringLiteral("|") : action->text());
    EXPECT_EQ(titles, (QStringList{"Rename\u2026", "Duplicate", "Show Video in File Manager", "|", "Delete\u2026"}));
    // The last item carries "destructive" as its action data.
    EXPECT_EQ(menu.actions().back()->data().toString(), "destructive");
}

TEST(HomeView, CardsShowPostersBadgesAndHover)
{
    Home home;
    // 3725 seconds is 1 h 2 min 5 s, shown as "1:02:05".
    Project shortOne = home.save("A very long project name that cannot possibly fit on one line of a card", 1, 3725);
    // The source range is set and saved again on top of the project that save() wrote.
    shortOne.sourceRange = ClosedRange<double>{0, 3725};
    ProjectStore::save(shortOne);
    // 59.9 seconds shows as "0:59": the fraction is dropped, not rounded up.
    const Project plain = home.save("Plain", 2, 59.9);
    test::HomeFixture::writePoster(plain.id);
    // A zero-sized image is written in place of a real poster.
    test::HomeFixture::writePoster(shortOne.id, {0, 0});  // an empty image is no poster
    home.show();
    HomeView& view = *home.view;
    ProjectCard* card = view.card(plain.id);
    ASSERT_TRUE(card);
    EXPECT_EQ(card->durationText(), "0:59");
    EXPECT_EQ(view.card(shortOne.id)->durationText(), "1:02:05");
    EXPECT_EQ(view.card(shortOne.id)->badgeText(), "Short");
    EXPECT_EQ(card->badgeText(), "");
    EXPECT_EQ(card->toolTip(), "Open Plain");

    // The first query comes before any decode has finished; waitFor then polls until the poster
    // shows.
    card->showsPoster();
    ASSERT_TRUE(test::waitFor([&] { return card->showsPoster(); }));
    // Waiting for decodes and then processing events delivers every pending result, so the empty
    // image's card can be checked.
    PosterCache::shared().waitForDecodes();
    QCoreApplication::processEvents();
    EXPECT_FALSE(view.card(shortOne.id)->showsPoster());
    // Each poster is decoded once, however often cells draw.
    const int decodes = PosterCache::shared().decodes();
    for (int i = 0; i < 5; ++i) card->repaint();
    EXPECT_EQ(PosterCache::shared().decodes(), decodes);
    // A deleted poster shows the muted fill again.
    std::filesystem::remove(AppModel::posterPath(plain.id));
    // The poster file is checked again when queried, so removing it ends the poster at once.
    EXPECT_FALSE(card->showsPoster());

    // Hover shows the card's actions button; rows keep theirs.
    EXPECT_FALSE(card->actionsButton()->isVisible());
    // Local, scene and global positions are all inside the card's corner.
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QApplication::sendEvent(card, &enter);
    EXPECT_TRUE(card->isHovered());
    EXPECT_TRUE(card->actionsButton()->isVisible());
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(card, &leave);
    EXPECT_FALSE(card->actionsButton()->isVisible());
    EXPECT_EQ(card->actionsButton()->accessibleName(), "Project actions");
}

TEST(HomeView, AClickOpensAndADropImportsOnlyTheFirstFile)
{
    Home home;
    const Project gone = home.save("Gone");
    home.show();
    HomeView& view = *home.view;
    // A click on a card opens the project; its video is missing, so the model says so and home stays.
    QTest::mouseClick(view.card(gone.id), Qt::LeftButton, {}, QPoint(20, 20));
    ASSERT_TRUE(home.app.errorMessage());
    EXPECT_TRUE(home.app.errorMessage()->starts_with("The original video was moved or deleted:\n"));
    EXPECT_EQ(home.app.screen(), Screen::home);
    // The error is cleared so later checks start from no message.
    home.app.setErrorMessage(std::nullopt);

    // A drag that carries only text and no URLs is refused, and the drop target stays off.
    QMimeData none;
    none.setText("words");
    QDragEnterEvent refused(QPoint(10, 10), Qt::CopyAction, &none, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&view, &refused);
    EXPECT_FALSE(refused.isAccepted());
    EXPECT_FALSE(view.dropTargeted());

    const auto first = home.home.dir / "first.mp4";
    // The first file exists but is not a video; the other two URLs point at files that were never
    // created, and only the first one is used.
    test::writeFile(first, "not a video");
    QMimeData files;
    files.setUrls({QUrl::fromLocalFile(QString::fromStdString(first.string())), QUrl::fromLocalFile("/tmp/second.mp4"),
                   QUrl::fromLocalFile("/tmp/third.mp4")});
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&view, &enter);
    EXPECT_TRUE(view.dropTargeted());
    EXPECT_EQ(view.newProjectCard()->dropZone()->shownText(), "Release to open");
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&view, &drop);
    // The drop ends the drop targeting and starts importing first.mp4 on the processing screen.
    EXPECT_FALSE(view.dropTargeted());
    ASSERT_EQ(home.app.screen(), Screen::processing);
    EXPECT_EQ(home.app.processing()->fileName, "first.mp4");
    // Waits for the import to finish so it does not keep running after the test.
    ASSERT_TRUE(test::waitForImport(home.app));
}

}  // namespace
}  // namespace vt
