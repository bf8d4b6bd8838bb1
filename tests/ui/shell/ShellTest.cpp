/*
 * Tests for the application shell, each built on a fresh test::Shell rig that holds the main
 * window, the root view, the app model, the command set and a home folder. Most tests drive the
 * app through named menu commands or key events and then read back the app's flags, the root's
 * current screen and overlay widgets such as the alert, the shortcuts sheet and the editor tips.
 * Editor tests call openProject first, because editor commands and the editor screen need an open
 * project. Appearance and export choices go through AppSettings, so they can persist beyond a
 * single test.
 */
#include "ShellRig.h"

#include "app/AppSettings.h"
#include "model/ProjectStore.h"
#include "ui/home/HomeView.h"
#include "ui/home/NewProjectCard.h"
#include "ui/home/ProcessingView.h"
#include "ui/editor/EditorView.h"
#include "ui/editor/FullScreenPlayer.h"
#include "ui/editor/PlayerLayerView.h"
#include "ui/inspector/ExportView.h"
#include "ui/inspector/RowNote.h"
#include "ui/inspector/SwitchRow.h"
#include "ui/shell/AppCommands.h"
#include "ui/shell/EditorTips.h"
#include "ui/shell/MainWindow.h"
#include "ui/shell/RootView.h"
#include "ui/shell/ShortcutsSheet.h"
#include "ui/theme/Theme.h"
#include "ui/theme/VideoDropZone.h"
#include "support/Waits.h"

#include <QAction>
#include <QGraphicsDropShadowEffect>
#include <QPointer>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <gtest/gtest.h>

namespace vt {
namespace {

using test::Shell;

// Checks the title and the default and minimum window sizes, and that the root starts on the home
// screen before any project exists.
TEST(Shell, WindowSizeAndScreens)
{
    Shell shell;
    EXPECT_EQ(shell.window.windowTitle(), "Vellumtide");
    EXPECT_EQ(shell.root.size(), QSize(1480, 920));
    EXPECT_EQ(shell.root.minimumSize(), QSize(1220, 760));
    EXPECT_EQ(shell.root.currentScreen(), shell.root.homeView());
    ASSERT_TRUE(shell.root.homeView());

    // The editor and Shorts screens without their project show the home screen.
    shell.app.setScreen(Screen::editor);
    EXPECT_EQ(shell.root.currentScreen(), shell.root.homeView());
    shell.app.setScreen(Screen::clips);
    EXPECT_EQ(shell.root.currentScreen(), shell.root.homeView());
    shell.app.setScreen(Screen::home);
    // The rig's project is named "Trip", as the editor's name label shows once it opens.
    shell.openProject();
    EXPECT_EQ(shell.root.currentScreen(), shell.root.editorScreen());
    EXPECT_EQ(shell.root.editorScreen()->nameLabel()->text(), "Trip");
}

TEST(Shell, HomeFadesInUnlessMotionIsReduced)
{
    Shell shell;
    shell.openProject();
    // Motion is not reduced here, yet opening the editor does not fade; only the return to home
    // does.
    EXPECT_FALSE(shell.root.isFading());  // the editor appears at once
    // Motion is turned off as a reduced setting before closing, so the return home takes the
    // animated path.
    shell.root.setReduceMotion(false);
    shell.app.closeEditor();
    EXPECT_TRUE(shell.root.isFading());
    // The fade has to end before the second half of the test, or isFading would still read true
    // there for the wrong reason.
    ASSERT_TRUE(test::waitFor([&] { return !shell.root.isFading(); }));

    // With reduced motion, closing the editor switches the root to home straight away and no fade
    // starts.
    shell.root.setReduceMotion(true);
    shell.openProject();
    shell.app.closeEditor();
    EXPECT_EQ(shell.root.currentScreen(), shell.root.homeView());
    EXPECT_FALSE(shell.root.isFading());
}

TEST(Shell, TheAlertShowsEachErrorAndOkClearsIt)
{
    Shell shell;
    // The second error has an empty detail, which checks that an old detail is not kept and that
    // an empty detail leaves detailedText empty.
    const std::pair<const char*, const char*> errors[] = {{"First failure", "the library's words"}, {"Second failure", ""}};
    for (const auto& [message, detail] : errors) {
        shell.app.setErrorMessage(std::string(message), detail);
        QMessageBox* alert = shell.root.alert();
        ASSERT_TRUE(alert);
        // The alert has to be on screen before its texts and buttons are checked, and the wait is
        // capped so a missing alert fails the test rather than hanging it.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(alert, test::kHangCapMs));
        EXPECT_EQ(alert->text(), "Something went wrong");
        EXPECT_EQ(alert->informativeText(), message);
        EXPECT_EQ(alert->detailedText(), detail);
        // The first button is OK, and clicking it must clear the app's error so the next loop turn
        // gets a fresh alert.
        alert->buttons().front()->click();
        EXPECT_FALSE(shell.app.errorMessage());
    }
}

TEST(Shell, ShortcutsSheetOpensFromTheFlagAndReturnClosesIt)
{
    Shell shell;
    shell.commands.action("Keyboard Shortcuts")->trigger();
    // The command only sets the app's showShortcuts flag, and the root creates the sheet from that
    // flag.
    EXPECT_TRUE(shell.app.showShortcuts());
    ShortcutsSheet* sheet = shell.root.shortcutsSheet();
    ASSERT_TRUE(sheet);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(sheet, test::kHangCapMs));
    EXPECT_EQ(sheet->width(), 680);
    QStringList titles;
    for (QLabel* label : sheet->findChildren<QLabel*>("groupTitle")) titles << label->text();
    // The group titles are compared in the order findChildren returns them, and the four groups
    // hold 21 key caps in all.
    EXPECT_EQ(titles, (QStringList{"PLAY", "EDIT", "TIMELINE", "WINDOWS"}));
    EXPECT_EQ(sheet->findChildren<QLabel*>("keyCap").size(), 21);
    // Return closes the sheet from its own window, clearing the flag and the root's pointer to the
    // sheet.
    QTest::keyClick(sheet, Qt::Key_Return);
    EXPECT_FALSE(shell.app.showShortcuts());
    EXPECT_FALSE(shell.root.shortcutsSheet());
}

TEST(Shell, MenusFollowWhetherAProjectIsOpen)
{
    Shell shell;
    // These commands need no project, so they are enabled on the home screen.
    for (const char* always : {"Open Video…", "Undo", "Redo", "Keyboard Shortcuts", "Show Welcome Again", "Dark"})
        EXPECT_TRUE(shell.enabled(always)) << always;
    // Commands that act on an open editor stay disabled until a project opens.
    for (const char* editor : {"Export…", "Back to Projects", "Show Editor Tips", "Transcript", "Go to End", "Zoom In", "Black & White"})
        EXPECT_FALSE(shell.enabled(editor)) << editor;
    EXPECT_TRUE(shell.commands.action("Show Captions")->isChecked());
    EXPECT_FALSE(shell.commands.action("Show TikTok / Reels Safe Zones")->isChecked());
    // The Export and Post shortcuts use digits with Alt+Ctrl, and Back to Projects uses
    // Shift+Ctrl+Left.
    EXPECT_EQ(shell.commands.action("Export")->shortcut(), QKeySequence("Alt+Ctrl+0"));
    EXPECT_EQ(shell.commands.action("Post")->shortcut(), QKeySequence("Alt+Ctrl+9"));
    EXPECT_EQ(shell.commands.action("Back to Projects")->shortcut(), QKeySequence("Shift+Ctrl+Left"));

    shell.openProject();
    EXPECT_TRUE(shell.enabled("Back to Projects"));
    EXPECT_TRUE(shell.enabled("Zoom In"));
    EXPECT_FALSE(shell.enabled("Restore All Cuts"));  // nothing is cut
    EXPECT_FALSE(shell.enabled("Emphasize Selected Words"));  // nothing is selected
    // The safe-zone command is checkable, and triggering it both sets the editor's flag and keeps
    // the menu's check mark in step.
    shell.commands.action("Show TikTok / Reels Safe Zones")->trigger();
    EXPECT_TRUE(shell.app.editor()->showSafeArea());
    EXPECT_TRUE(shell.commands.action("Show TikTok / Reels Safe Zones")->isChecked());
    EXPECT_FALSE(shell.enabled("Show Welcome Again"));  // it cannot leave the editor
    // Triggering the disabled command leaves the app on the editor screen.
    shell.commands.action("Show Welcome Again")->trigger();
    EXPECT_EQ(shell.app.screen(), Screen::editor);
    shell.commands.action("Back to Projects")->trigger();
    // Once back on home, Back to Projects turns itself off and Show Welcome Again turns on, and
    // that command then opens onboarding.
    EXPECT_EQ(shell.app.screen(), Screen::home);
    EXPECT_FALSE(shell.enabled("Back to Projects"));
    EXPECT_TRUE(shell.enabled("Show Welcome Again"));
    shell.commands.action("Show Welcome Again")->trigger();
    EXPECT_EQ(shell.app.screen(), Screen::onboarding);
}

TEST(Shell, PlayFullScreenTogglesThePlayerFromTheMenuAndFromItsWindow)
{
    Shell shell;
    shell.openProject();
    // The main window has to be exposed and active first, so that the later check can see
    // activation return to it when the player closes.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&shell.window, test::kHangCapMs));
    shell.window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&shell.window, test::kHangCapMs));
    QAction* command = shell.commands.action("Play Full Screen");
    EXPECT_EQ(command->shortcut(), QKeySequence("Shift+Ctrl+F"));
    // The frame is read before triggering the command, so it is the rectangle the player grows
    // from.
    const QRect windowFrame = shell.window.frameGeometry();
    command->trigger();
    ui::FullScreenPlayer* player = ui::FullScreenPlayer::current();
    ASSERT_TRUE(player);
    // The editor's one player surface; without a preview frame it grows from the window.
    EXPECT_EQ(player->view()->playerView()->frames(), shell.root.editorScreen()->playerFrames());
    EXPECT_EQ(ui::FullScreenPlayer::startRect(std::nullopt, &shell.window), windowFrame);
    // Going full screen also starts playback.
    EXPECT_TRUE(shell.app.editor()->isPlaying());

    // The key leaves it again from the player's own window.
    ASSERT_TRUE(QTest::qWaitForWindowActive(player, test::kHangCapMs));
    // The key is sent to the player's view, not to the main window, so the command has to work
    // from the player's own window.
    QTest::keyClick(player->view(), Qt::Key_F, Qt::ShiftModifier | Qt::ControlModifier);
    EXPECT_TRUE(test::waitFor([] { return ui::FullScreenPlayer::current() == nullptr; }));
    EXPECT_TRUE(QTest::qWaitForWindowActive(&shell.window, test::kHangCapMs));
}

// The look previews are drawn from the poster, and with the waveform and
// the filmstrip they keep a busy machine's cores; the preview's first
// picture must not wait behind them.
TEST(Shell, TheEditorShowsItsFirstPictureBeforeTheRestOfTheVideoIsRead)
{
    Shell shell;
    shell.openProject();
    EditorModel& editor = *shell.app.editor();
    ui::PlayerFrames* frames = shell.root.editorScreen()->playerFrames();
    std::optional<bool> posterAtFirstPicture;
    // Only the first frameChanged counts, because the optional is filled once; it records whether
    // the poster existed when the first picture arrived.
    QObject::connect(frames, &ui::PlayerFrames::frameChanged, frames, [&] {
        if (!posterAtFirstPicture) posterAtFirstPicture = editor.posterFrame().has_value();
    });
    // The wait for loading to end ensures the first frame and the poster have both had their
    // chance to arrive.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !editor.isLoading(); }, vt::test::kHangCapMs));
    ASSERT_TRUE(posterAtFirstPicture.has_value()) << "the picture shows before loading ends";
    // False means the picture came before the poster was ready, which is the order the test
    // requires.
    EXPECT_FALSE(*posterAtFirstPicture);
    EXPECT_TRUE(editor.posterFrame());
}

TEST(Shell, UndoGoesToTheTextFieldBeingEdited)
{
    Shell shell;
    // The field is a child of the root so it sits in the main window, and it must have focus for
    // Undo to reach it.
    auto* field = new QLineEdit(&shell.root);
    field->show();
    field->setFocus();
    ASSERT_TRUE(test::waitFor([&] { return field->hasFocus(); }));
    QTest::keyClicks(field, "hello");
    // Undo and Redo act on the focused field's own text history, leaving it empty and then holding
    // "hello" again.
    shell.commands.action("Undo")->trigger();
    EXPECT_EQ(field->text(), "");
    shell.commands.action("Redo")->trigger();
    EXPECT_EQ(field->text(), "hello");
}

TEST(Shell, AppearanceChoiceIsStoredAndApplied)
{
    Shell shell;
    shell.commands.action("Dark")->trigger();
    // The choice is stored as "dark" or "light" under the appearance key, and Appearances::isDark
    // follows it straight away.
    EXPECT_EQ(AppSettings::string(AppSettings::appearanceKey), "dark");
    EXPECT_TRUE(Appearances::isDark());
    shell.commands.action("Light")->trigger();
    EXPECT_EQ(AppSettings::string(AppSettings::appearanceKey), "light");
    EXPECT_FALSE(Appearances::isDark());
}

TEST(Shell, EditorTipsStepThroughAndFinish)
{
    Shell shell;
    shell.openProject();
    shell.commands.action("Show Editor Tips")->trigger();
    EditorTips* tips = shell.root.editorTips();
    ASSERT_TRUE(tips);
    // The counter is counted from one but step() from zero, so "Tip 2 of 3" matches step() == 1.
    EXPECT_EQ(tips->counterText(), "Tip 1 of 3");
    QTest::keyClick(tips, Qt::Key_Return);
    EXPECT_EQ(tips->counterText(), "Tip 2 of 3");
    QTest::mouseClick(tips, Qt::LeftButton, {}, QPoint(5, 5));  // the backdrop swallows clicks
    EXPECT_EQ(tips->step(), 1);
    QTest::keyClick(tips, Qt::Key_Return);
    // On the last tip the forward button reads "Start Editing", and one more Return ends the tips
    // and clears the flag.
    EXPECT_EQ(tips->forwardButton()->text(), "Start Editing");
    QTest::keyClick(tips, Qt::Key_Return);
    EXPECT_FALSE(shell.app.showEditorTips());
    EXPECT_FALSE(shell.root.editorTips());

    // Setting the flag again brings the tips back, and Skip clears the flag from any step.
    shell.app.setShowEditorTips(true);
    ASSERT_TRUE(shell.root.editorTips());
    shell.root.editorTips()->skipButton()->click();
    EXPECT_FALSE(shell.app.showEditorTips());
}

// Each card carries its tip's symbol on an accent tile and a soft shadow;
// a step change replaces the card, the old one fading out while the new one
// fades in, growing from 96 % unless motion is reduced.
TEST(Shell, EditorTipCardsChangeWithAFadeAndAScale)
{
    Shell shell;
    shell.openProject();
    // Each turn ends by clicking Skip, so setting the flag on the next turn starts a fresh tips
    // view on its first card.
    for (bool reduced : {false, true}) {
        SCOPED_TRACE(reduced ? "reduced motion" : "full motion");
        shell.root.setReduceMotion(reduced);
        shell.app.setShowEditorTips(true);
        EditorTips* tips = shell.root.editorTips();
        ASSERT_TRUE(tips);
        QWidget* first = tips->card();
        auto* shadow = qobject_cast<QGraphicsDropShadowEffect*>(first->graphicsEffect());
        ASSERT_TRUE(shadow);
        EXPECT_EQ(shadow->offset(), QPointF(0, 8));
        EXPECT_EQ(shadow->blurRadius(), 20);
        int tiles = 0;
        // The accent tile is the only 32×32 child of the card.
        for (QWidget* child : first->findChildren<QWidget*>()) tiles += child->size() == QSize(32, 32);
        EXPECT_EQ(tiles, 1);

        QTest::keyClick(tips, Qt::Key_Return);
        // A QPointer turns null when the leaving card is deleted, which lets the wait below see
        // the card go.
        QPointer<QWidget> leaving = tips->leavingCard();
        EXPECT_EQ(leaving, first);
        EXPECT_NE(tips->card(), first);
        EXPECT_TRUE(tips->isChanging());
        // Just after the step changes, the new card is drawn at opacity 0 and scale 0.96 (or 1
        // with reduced motion), while the old card is still fully opaque.
        EXPECT_EQ(EditorTips::drawnOpacity(tips->card()), 0);
        EXPECT_EQ(EditorTips::drawnScale(tips->card()), reduced ? 1 : 0.96);
        EXPECT_EQ(EditorTips::drawnOpacity(first), 1);
        // Both conditions are needed: the change has to finish and the old card has to be deleted.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !tips->isChanging() && !leaving; }, vt::test::kHangCapMs));
        EXPECT_EQ(EditorTips::drawnOpacity(tips->card()), 1);
        EXPECT_EQ(EditorTips::drawnScale(tips->card()), 1);
        tips->skipButton()->click();
    }
}

TEST(Shell, DroppedAndOpenedFilesAreImported)
{
    Shell shell;
    const auto corrupt = shell.home.dir / "broken.mp4";
    // The file has a video name but no video data, so the import starts and then ends with an
    // error.
    test::writeFile(corrupt, "not a video");
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(QString::fromStdString(corrupt.string()))});
    // The drag is sent straight to the home view at a point on it, so no real mouse is needed.
    QDragEnterEvent enter(QPoint(700, 400), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    HomeView* home = shell.root.homeView();
    ASSERT_TRUE(home);
    QApplication::sendEvent(home, &enter);
    EXPECT_TRUE(enter.isAccepted());
    // While the drag is over the view, the drop zone on the new-project card changes its text.
    EXPECT_EQ(home->newProjectCard()->dropZone()->shownText(), "Release to open");
    QDropEvent drop(QPointF(700, 400), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(home, &drop);
    // Dropping switches to the processing screen at once, before the import has read the file.
    EXPECT_EQ(shell.app.screen(), Screen::processing);
    EXPECT_EQ(shell.root.currentScreen(), shell.root.processingScreen());
    ASSERT_TRUE(test::waitForImport(shell.app));
    EXPECT_TRUE(shell.app.errorMessage());

    shell.app.setErrorMessage(std::nullopt);
    shell.window.openArgument("https://example.com/video.mp4");  // not a file: ignored
    EXPECT_EQ(shell.app.screen(), Screen::home);
    // A local path passed as an argument starts the same import as a drop.
    shell.window.openArgument(QString::fromStdString(corrupt.string()));
    EXPECT_EQ(shell.app.screen(), Screen::processing);
    ASSERT_TRUE(test::waitForImport(shell.app));
}

// "Also save thumbnail .png" cannot be turned on before frames were found:
// it looks disabled and says why, and the reason goes once frames are found.
TEST(Shell, TheThumbnailSwitchShowsWhyItCannotBeTurnedOnYet)
{
    Shell shell;
    shell.openProject();
    EditorModel& editor = *shell.app.editor();
    // The wait lets loading finish first, so the Export panel reflects the loaded video.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !editor.isLoading(); }, vt::test::kHangCapMs));
    shell.commands.action("Export")->trigger();
    auto* panel = shell.window.findChild<ui::ExportView*>();
    ASSERT_TRUE(panel);
    const auto& p = panel->parts();
    ASSERT_TRUE(QTest::qWaitFor([&] { return p.alsoThumbnail->isVisible(); }, vt::test::kHangCapMs));
    // The title colour is compared between the thumbnail row and the SRT row, so a dimmed title
    // shows up as a difference.
    const auto titleColour = [](ui::InspectorRow* row) { return row->titleLabel()->palette().color(QPalette::WindowText); };

    EXPECT_FALSE(p.alsoThumbnail->isEnabled());
    EXPECT_TRUE(p.thumbnailNote->isVisible());
    EXPECT_EQ(p.thumbnailNote->text(), "Find frames in the Thumbnail tab first");
    EXPECT_NE(titleColour(p.alsoThumbnail), titleColour(p.alsoSRT)) << "dimmed, not drawn as a live row";
    // Clicking the disabled toggle does not change the export setting.
    QTest::mouseClick(p.alsoThumbnail->toggle(), Qt::LeftButton);
    EXPECT_FALSE(shell.app.exportAction()->alsoThumbnail());

    // Finding thumbnails fills thumbCandidates, and once there is at least one the switch turns on
    // and the note hides.
    editor.findThumbnails();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !editor.thumbCandidates().empty(); }, vt::test::kHangCapMs));
    EXPECT_TRUE(p.alsoThumbnail->isEnabled());
    EXPECT_FALSE(p.thumbnailNote->isVisible());
    EXPECT_EQ(titleColour(p.alsoThumbnail), titleColour(p.alsoSRT));
    QTest::mouseClick(p.alsoThumbnail->toggle(), Qt::LeftButton);
    EXPECT_TRUE(shell.app.exportAction()->alsoThumbnail());
}

// Redo answers the desktop's own Redo keys as well as Shift+Ctrl+Z, and no
// key of the menus belongs to two commands (Qt then runs neither).
TEST(Shell, RedoAnswersEveryStandardRedoKey)
{
    Shell shell;
    // The test builds its own one-word project so that Emphasize Selected Words has a word to act
    // on, and so that the emphasis is easy to read back.
    Project project;
    project.videoPath = test::makeClip(shell.home.dir / "talk.mp4", std::nullopt, 1).string();
    project.sourceDuration = 1;
    Word word;
    word.id = Uuid::random();
    word.text = "hello";
    word.end = 0.5;
    project.words.push_back(word);
    ProjectStore::save(project);
    shell.app.open(project);
    EditorModel& editor = *shell.app.editor();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&shell.window, vt::test::kHangCapMs));
    shell.window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&shell.window, vt::test::kHangCapMs));

    // The platform's Redo bindings are tried as well as Shift+Ctrl+Z, which is added at the front.
    QList<QKeySequence> keys = QKeySequence::keyBindings(QKeySequence::Redo);
    keys.prepend(QKeySequence("Shift+Ctrl+Z"));
    for (const QKeySequence& key : keys) {
        // Each turn selects the word, emphasizes it, undoes with Ctrl+Z and then redoes with the
        // key under test.
        editor.setSelection({word.id});
        shell.commands.action("Emphasize Selected Words")->trigger();
        ASSERT_TRUE(editor.project().words[0].emphasized);
        QTest::keySequence(&shell.window, QKeySequence("Ctrl+Z"));
        ASSERT_FALSE(editor.project().words[0].emphasized) << "undone";
        QTest::keySequence(&shell.window, key);
        EXPECT_TRUE(editor.project().words[0].emphasized) << key.toString().toStdString();
        if (editor.project().words[0].emphasized) {  // back to plain
            editor.setSelection({word.id});
            shell.commands.action("Emphasize Selected Words")->trigger();
        }
    }

    // The map records the first action that owns each key text, and a failed emplace names both
    // actions that share the key.
    std::map<QString, QString> owner;
    for (QAction* action : shell.window.findChildren<QAction*>())
        for (const QKeySequence& key : action->shortcuts()) {
            const auto [at, added] = owner.emplace(key.toString(), action->text());
            EXPECT_TRUE(added) << key.toString().toStdString() << ": " << at->second.toStdString() << " and "
                               << action->text().toStdString();
        }
}

}  // namespace
}  // namespace vt
