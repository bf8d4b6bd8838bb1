#include "ShellScreens.h"

#include "editor/EditorModel.h"
#include "support/TimedWords.h"
#include "support/Waits.h"
#include "text/HookGenerator.h"
#include "ui/editor/EditorView.h"
#include "ui/editor/TranscriptDock.h"
#include "ui/editor/TransportBar.h"
#include "ui/editor/WordList.h"
#include "ui/editor/SymbolButton.h"
#include "ui/shell/EditorTips.h"
#include "ui/shell/ShortcutsSheet.h"
#include "ui/theme/Theme.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>

namespace vt {
namespace {

using test::Shell;

QMenu* menuTitled(MainWindow& window, const QString& title)
{
    for (QAction* top : window.menuBar()->actions())
        if (top->menu() && top->text().remove('&') == title) return top->menu();
    return nullptr;
}

// The grey of an item's text as its menu draws it: of all the item's
// pixels, the one farthest in grey from the most common (the background).
int itemInk(QMenu& menu, QAction* action)
{
    const QImage shot = menu.grab(menu.actionGeometry(action)).toImage();
    std::map<QRgb, int> counts;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x) ++counts[shot.pixel(x, y)];
    const int background =
        qGray(std::max_element(counts.begin(), counts.end(), [](auto& a, auto& b) { return a.second < b.second; })->first);
    int ink = background;
    for (const auto& [pixel, count] : counts)
        if (std::abs(qGray(pixel) - background) > std::abs(ink - background)) ink = qGray(pixel);
    return ink;
}

struct Inks {
    std::map<QString, int> enabled, disabled;
};

// The inks of the plain text items (no check mark, no submenu) of the
// window's menus, opened the way a click on the menu bar opens them.
Inks menuInks(MainWindow& window, const QStringList& titles)
{
    Inks inks;
    for (const QString& title : titles) {
        QMenu* menu = menuTitled(window, title);
        EXPECT_TRUE(menu) << title.toStdString();
        if (!menu) continue;
        menu->popup(window.mapToGlobal(QPoint(20, 20)));
        EXPECT_TRUE(QTest::qWaitForWindowExposed(menu, test::kHangCapMs));
        for (QAction* action : menu->actions()) {
            if (action->isSeparator() || action->menu() || action->isCheckable() || !action->isVisible()) continue;
            (action->isEnabled() ? inks.enabled : inks.disabled)[action->text()] = itemInk(*menu, action);
        }
        menu->hide();
    }
    return inks;
}

// A disabled item's text is fainter than every enabled one's: lighter on
// the light look, darker on the dark one, by a margin the eye sees.
void expectDisabledLookFainter(const Inks& inks, bool dark, const char* where)
{
    ASSERT_FALSE(inks.enabled.empty()) << where;
    ASSERT_FALSE(inks.disabled.empty()) << where;
    for (const auto& [off, offInk] : inks.disabled)
        for (const auto& [on, onInk] : inks.enabled)
            EXPECT_GE(dark ? onInk - offInk : offInk - onInk, 60)
                << where << ": \"" << off.toStdString() << "\" (disabled, grey " << offInk << ") against \""
                << on.toStdString() << "\" (grey " << onInk << ")" << (dark ? " on dark" : " on light");
}

TEST(WindowMenus, DisabledItemsLookDisabledInBothLooks)
{
    Shell shell;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&shell.window, test::kHangCapMs));
    for (const char* look : {"light", "dark"}) {
        const bool dark = std::string_view(look) == "dark";
        Appearances::apply(look);
        shell.app.setScreen(Screen::home);
        // Home: nothing of the Timeline menu can act, the File menu's Open can.
        const Inks home = menuInks(shell.window, {"File", "Timeline"});
        EXPECT_TRUE(home.disabled.contains("Add a Match Cut") || home.disabled.size() > 3) << look;
        expectDisabledLookFainter(home, dark, "home");

        // Editor with nothing selected: the word commands are disabled.
        shell.openProject();
        const Inks edit = menuInks(shell.window, {"Edit"});
        EXPECT_TRUE(edit.disabled.contains("Emphasize Selected Words")) << look;
        expectDisabledLookFainter(edit, dark, "editor");

        // A click on a disabled item does nothing: the screen stays.
        QMenu* help = menuTitled(shell.window, "Help");
        ASSERT_TRUE(help);
        help->popup(shell.window.mapToGlobal(QPoint(20, 20)));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(help, test::kHangCapMs));
        QAction* welcome = shell.commands.action("Show Welcome Again");
        ASSERT_FALSE(welcome->isEnabled());
        QTest::mouseClick(help, Qt::LeftButton, {}, help->actionGeometry(welcome).center());
        EXPECT_EQ(shell.app.screen(), Screen::editor);
        help->hide();
        shell.app.closeEditor();
    }
    Appearances::apply("system");
}

// Every shown button outside a scrolling list lies whole inside the
// window and the screen's free area.
// `main` is checked even inside a scrolling panel: it must show unscrolled.
void expectButtonsOnScreen(MainWindow& window, const QRect& room, const char* where, QWidget* main)
{
    int checked = 0;
    for (QAbstractButton* button : window.findChildren<QAbstractButton*>()) {
        if (!button->isVisibleTo(&window) || button->window() != &window) continue;
        bool scrolls = false;
        for (QWidget* up = button->parentWidget(); up && !scrolls; up = up->parentWidget())
            scrolls = qobject_cast<QAbstractScrollArea*>(up) != nullptr;
        if (scrolls && button != main) continue;
        const QRect global(button->mapToGlobal(QPoint(0, 0)), button->size());
        // Seen whole: no panel it sits in cuts it off either.
        QRect seen = global;
        for (QWidget* up = button->parentWidget(); up; up = up->parentWidget())
            seen &= QRect(up->mapToGlobal(QPoint(0, 0)), up->size());
        EXPECT_TRUE(room.contains(global) && seen == global) << where << ": \"" << button->text().toStdString() << "\" "
                                           << button->metaObject()->className() << " at " << global.x() << ","
                                           << global.y() << " " << global.width() << "x" << global.height();
        ++checked;
    }
    EXPECT_GT(checked, 0) << where;
}

// Large text (150 %) on a 1920 x 1080 screen leaves 1280 x 720 points:
// the window must fit there, however large it would like to be.
TEST(WindowFit, TheWindowAndItsMainButtonsAreOnTheScreen)
{
    Shell shell;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&shell.window, test::kHangCapMs));
    const QRect room = shell.window.screen()->availableGeometry();
    const auto fits = [&](const char* where, QWidget* main) {
        QTest::qWait(0);
        EXPECT_TRUE(room.contains(shell.window.frameGeometry()))
            << where << ": window " << shell.window.frameGeometry().width() << "x"
            << shell.window.frameGeometry().height() << " on " << room.width() << "x" << room.height();
        const QSize least = shell.window.minimumSizeHint().expandedTo(shell.window.minimumSize());
        EXPECT_LE(least.width(), room.width()) << where;
        EXPECT_LE(least.height(), room.height()) << where;
        expectButtonsOnScreen(shell.window, room, where, main);
    };
    fits("home", nullptr);

    shell.openProject();
    if (EditorTips* tips = shell.root.editorTips()) tips->findChild<QAbstractButton*>()->click();
    ASSERT_TRUE(test::waitFor([&] { return !shell.root.editorTips(); }));
    ui::EditorView* editor = shell.root.editorScreen();
    ASSERT_TRUE(editor);
    QWidget* play = editor->dock()->transportBar()->playButton();
    ASSERT_TRUE(play->isVisible());
    fits("editor", play);

    // The shortcuts sheet lies on the screen whole, and each of its keys can
    // be brought into view there, the last one too.
    shell.trigger("Keyboard Shortcuts");
    ShortcutsSheet* sheet = shell.root.shortcutsSheet();
    ASSERT_TRUE(sheet);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(sheet, test::kHangCapMs));
    QTest::qWait(0);
    EXPECT_TRUE(room.contains(sheet->frameGeometry()))
        << "sheet " << sheet->frameGeometry().y() << "+" << sheet->frameGeometry().height() << " on " << room.height();
    // Nothing in it scrolls unless the sheet takes the screen's whole height.
    if (sheet->frameGeometry().height() < room.height()) {
        for (QAbstractScrollArea* area : sheet->findChildren<QAbstractScrollArea*>()) {
            EXPECT_FALSE(area->verticalScrollBar()->isVisible() || area->verticalScrollBar()->maximum() > 0)
                << "the sheet scrolls, " << sheet->frameGeometry().height() << " tall on " << room.height();
        }
    }
    const QList<QLabel*> keys = sheet->findChildren<QLabel*>("keyCap") + sheet->findChildren<QLabel*>("keyDescription");
    ASSERT_FALSE(keys.empty());
    for (QLabel* key : keys) {
        for (QWidget* up = key->parentWidget(); up != sheet; up = up->parentWidget())
            if (auto* area = qobject_cast<QScrollArea*>(up)) area->ensureWidgetVisible(key, 0, 0);
        const QRect global(key->mapToGlobal(QPoint(0, 0)), key->size());
        // What no widget it sits in cuts off, up to the sheet's own window:
        // the window it was opened over does not clip it.
        QRect seen = global;
        for (QWidget* up = key->parentWidget(); up; up = up->isWindow() ? nullptr : up->parentWidget())
            seen &= QRect(up->mapToGlobal(QPoint(0, 0)), up->size());
        EXPECT_TRUE(seen == global && room.contains(global)) << "\"" << key->text().toStdString() << "\" is cut";
    }
    for (QAbstractScrollArea* area : sheet->findChildren<QAbstractScrollArea*>())
        area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());  // its end, for the eye
    test::shoot("shortcuts");
    sheet->reject();
    ASSERT_TRUE(test::waitFor([&] { return !shell.root.shortcutsSheet(); }));

    // Back home with a project kept, the welcome screen offers to open it.
    shell.trigger("Back to Projects");
    shell.app.setScreen(Screen::welcome);
    QAbstractButton* open = nullptr;
    for (QAbstractButton* b : shell.window.findChildren<QAbstractButton*>())
        if (b->isVisible() && (b->text() == "Open my projects" || b->text() == "Get started")) open = b;
    ASSERT_TRUE(open);
    fits("welcome", open);
    // However far the user shrinks the window, the page's button stays in view.
    shell.window.resize(shell.window.minimumSize());
    ASSERT_TRUE(test::waitFor([&] { return shell.window.size() == shell.window.minimumSize(); }));
    fits("welcome, smallest", open);
    test::shoot("welcome-smallest");
}

// The spoken word lies inside the word list's view.
bool activeWordShown(EditorModel& editor, ui::WordList& list)
{
    const auto& active = editor.activeWordID();
    if (!active || !list.isVisible()) return false;
    const auto& words = editor.transcript();
    for (std::size_t i = 0; i < words.size(); ++i) {
        if (words[i].id != *active) continue;
        const auto rect = list.wordRect(i);
        if (!rect) return false;
        const QRectF shown = rect->translated(0, -list.verticalScrollBar()->value());
        return QRectF(list.viewport()->rect()).contains(shown);
    }
    return false;
}

// Coming back on screen, the transcript shows the spoken word, however it
// came back: from the timeline by key, or by the tips closing.
TEST(TranscriptOnScreen, ShowsTheSpokenWordWhenItComesBack)
{
    Shell shell;
    const Project project = test::openLongTalk(shell);
    EditorModel& editor = *shell.app.editor();
    ui::WordList& list = *shell.root.editorScreen()->dock()->wordList();
    ASSERT_TRUE(test::waitFor([&] { return list.isVisible() && list.contentHeight() > 2 * list.viewport()->height(); }))
        << "the transcript must be longer than the dock for this test";

    shell.trigger("Go to End");
    ASSERT_TRUE(test::waitFor([&] { return editor.activeWordID() == project.words.back().id; }));
    for (const char* away : {"Ctrl+3 Ctrl+1", "Timeline", "Show Editor Tips"}) {
        if (std::string_view(away) == "Ctrl+3 Ctrl+1") {
            // The keys on the window, as the user presses them: its shortcuts
            // answer while it is the active window.
            shell.window.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&shell.window, test::kHangCapMs));
            QTest::keyClick(&shell.window, Qt::Key_3, Qt::ControlModifier);
            ASSERT_TRUE(test::waitFor([&] { return !list.isVisible(); }));
            QTest::keyClick(&shell.window, Qt::Key_1, Qt::ControlModifier);
        } else if (std::string_view(away) == "Timeline") {
            shell.trigger("Timeline");
            ASSERT_TRUE(test::waitFor([&] { return !list.isVisible(); }));
            shell.trigger("Transcript");
        } else {
            shell.trigger("Timeline");
            ASSERT_TRUE(test::waitFor([&] { return !list.isVisible(); }));
            shell.trigger("Show Editor Tips");  // puts the transcript back under the tips
            ASSERT_TRUE(shell.root.editorTips());
            shell.root.editorTips()->findChild<QAbstractButton*>()->click();
            ASSERT_TRUE(test::waitFor([&] { return !shell.root.editorTips(); }));
        }
        EXPECT_TRUE(test::waitFor([&] { return activeWordShown(editor, list); }))
            << away << ": the list stands at " << list.verticalScrollBar()->value() << " of "
            << list.verticalScrollBar()->maximum();
        // And it stays there once the screen has settled.
        QTest::qWait(600);
        EXPECT_TRUE(activeWordShown(editor, list)) << away << ", settled: the list stands at "
                                                   << list.verticalScrollBar()->value() << " of "
                                                   << list.verticalScrollBar()->maximum();
        if (std::string_view(away) == "Ctrl+3 Ctrl+1") test::shoot("transcript-after-end");
        EXPECT_FALSE(editor.isPlaying());
    }
}

// The post panel says what is true of this computer's language model, as
// the hook panel does, instead of asking to turn on what is not there.
TEST(WindowTexts, PostPanelSaysWhyTheRulesWrite)
{
    Shell shell;
    shell.openProject();
    shell.trigger("Post");
    QLabel* note = nullptr;
    ASSERT_TRUE(test::waitFor([&] {
        for (QLabel* label : shell.window.findChildren<QLabel*>())
            if (label->isVisible() && label->text().startsWith("Made from your transcript")) note = label;
        return note != nullptr;
    }));
    const HookGenerator::Status model = HookGenerator::aiStatus();
    ASSERT_FALSE(model.available);
    EXPECT_EQ(note->text(), "Made from your transcript and hook by the built-in rules. " + QString::fromStdString(model.message));
    EXPECT_FALSE(note->text().contains("Turn on"));
}

// The shortcuts sheet names each panel key as the View > Panel menu has it.
TEST(WindowTexts, ShortcutsSheetListsEachPanelKey)
{
    Shell shell;
    QMenu* view = menuTitled(shell.window, "View");
    ASSERT_TRUE(view);
    QStringList fromMenu;
    for (QAction* item : view->actions())
        if (item->menu() && item->text().remove('&') == "Panel")
            for (QAction* panel : item->menu()->actions()) {
                const QString keys = panel->shortcut().toString(QKeySequence::PortableText);
                ASSERT_TRUE(keys.startsWith("Ctrl+Alt+")) << keys.toStdString();
                fromMenu << keys.right(1) + " " + panel->text();
            }
    ASSERT_EQ(fromMenu.size(), 10);

    shell.trigger("Keyboard Shortcuts");
    ShortcutsSheet* sheet = shell.root.shortcutsSheet();
    ASSERT_TRUE(sheet);
    QStringList fromSheet;
    for (QLabel* text : sheet->findChildren<QLabel*>("keyDescription")) {
        // "1 Styles, 2 Customize, …": a digit, then the panel it shows.
        const QStringList items = text->text().split(", ");
        if (std::all_of(items.begin(), items.end(), [](const QString& s) { return QRegularExpression("^[0-9] \\S").match(s).hasMatch(); }))
            fromSheet << items;
    }
    fromMenu.sort();
    fromSheet.sort();
    EXPECT_EQ(fromSheet, fromMenu);
    for (QLabel* cap : sheet->findChildren<QLabel*>("keyCap")) EXPECT_FALSE(cap->text().contains("Alt+Ctrl+9")) << cap->text().toStdString();
    sheet->reject();
}

}  // namespace
}  // namespace vt
