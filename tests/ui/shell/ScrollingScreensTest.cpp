// The screens whose page scrolls (the welcome, onboarding's steps, the
// returning user's welcome, processing and home) move as one under the
// wheel: after a notch, what the window shows is what a fresh paint of it
// shows at that position, in every part of the page. In the editor, the
// wheel over a panel or the dock scrolls it and changes no value it passes.
#include "DrawnColours.h"
#include "ShellScreens.h"

#include "editor/GradeActions.h"
#include "editor/SoundPictureJobs.h"
#include "export/ExportAction.h"
#include "ui/editor/SubtitleList.h"
#include "ui/editor/TranscriptDock.h"
#include "ui/editor/WordList.h"
#include "ui/inspector/ColorGroup.h"
#include "ui/inspector/DisclosureSection.h"
#include "ui/inspector/InspectorPanel.h"
#include "ui/inspector/LiveStylePreview.h"
#include "ui/inspector/MatchCutSection.h"
#include "ui/inspector/StyleCard.h"

#include "ui/home/HomeView.h"
#include "ui/home/ProjectCells.h"
#include "ui/home/OnboardingView.h"
#include "ui/home/Spinner.h"
#include "ui/home/WelcomeStep.h"
#include "ui/theme/WindowChrome.h"

#include <QAbstractAnimation>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLabel>
#include <QLayout>
#include <QScrollArea>
#include <QScrollBar>
#include <QVariantAnimation>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>
#include <sstream>

namespace vt {
namespace {

using test::Shell;

// The shown scroll area that holds the current screen's page.
QScrollArea* pageArea(RootView& root)
{
    for (QScrollArea* area : root.findChildren<QScrollArea*>())
        if (area->isVisible() && area->viewport()->width() > root.width() / 2) return area;
    return nullptr;
}

// Nothing on the window moves by itself any more: screen fades, step
// slides and welcome entrances have played to their ends.
bool still(RootView& root)
{
    if (root.isFading()) return false;
    for (QAbstractAnimation* animation : root.findChildren<QAbstractAnimation*>())
        if (animation->state() == QAbstractAnimation::Running) return false;
    for (WelcomeStep* step : root.findChildren<WelcomeStep*>())
        if (step->isVisible() && step->entrance()->currentTime() < step->entrance()->duration()) return false;
    return true;
}

// Counts the paints a widget gets.
class PaintCount : public QObject {
public:
    explicit PaintCount(QWidget& widget) { widget.installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) ++count;
        return false;
    }
};

// Paints every widget of the window afresh, as a change of look does, and
// waits until the page in `area` has been painted.
void repaintAll(QWidget& window, QAbstractScrollArea& area)
{
    // A page whose content covers its viewport paints only the content.
    PaintCount paints(*area.viewport());
    std::optional<PaintCount> contentPaints;
    if (auto* scroll = qobject_cast<QScrollArea*>(&area); scroll && scroll->widget()) contentPaints.emplace(*scroll->widget());
    window.update();
    for (QWidget* widget : window.findChildren<QWidget*>()) widget->update();
    ASSERT_TRUE(test::waitFor([&] { return paints.count > 0 || (contentPaints && contentPaints->count > 0); }));
    test::settle();
}

// Where the page in `area` as the window shows it differs from a fresh
// paint of it, read in the window's device pixels; spinners, which turn on
// their own, left out. Empty when the two agree.
std::string staleParts(QWidget& window, QAbstractScrollArea& area)
{
    const QImage shown = test::heldPicture(window);
    repaintAll(window, area);
    const QImage fresh = test::heldPicture(window);
    const double ratio = fresh.devicePixelRatio();
    // Every device pixel of the window, not a corner of them.
    const QSize whole = (QSizeF(window.size()) * ratio).toSize();
    if (shown.size() != whole || fresh.size() != whole) {
        return "the window holds a picture of " + std::to_string(shown.width()) + " px, a fresh one of " +
               std::to_string(fresh.width()) + " px, for " + std::to_string(whole.width()) + " px";
    }
    QRegion turning;
    for (QWidget* widget : window.findChildren<QWidget*>())
        if (dynamic_cast<Spinner*>(widget) && widget->isVisible()) turning += QRect(widget->mapTo(&window, QPoint(0, 0)), widget->size());
    const QRect page(area.viewport()->mapTo(&window, QPoint(0, 0)), area.viewport()->size());
    const QRect pixels = QRect(QPoint(0, 0), whole) & QRect((QPointF(page.topLeft()) * ratio).toPoint(), (QSizeF(page.size()) * ratio).toSize());
    std::map<QWidget*, int> off;
    for (int y = pixels.top(); y <= pixels.bottom(); ++y)
        for (int x = pixels.left(); x <= pixels.right(); ++x) {
            if (test::distance(shown.pixel(x, y), fresh.pixel(x, y)) <= 40) continue;
            const QPoint point(int(x / ratio), int(y / ratio));
            if (turning.contains(point)) continue;
            QWidget* under = window.childAt(point);
            ++off[under ? under : &window];
        }
    std::ostringstream out;
    for (const auto& [widget, count] : off) {
        out << count << " px of a " << widget->metaObject()->className();
        if (auto* label = qobject_cast<QLabel*>(widget)) out << " \"" << label->text().left(30).toStdString() << "\"";
        out << "; ";
    }
    return out.str();
}

struct ScrollingScreen {
    const char* name;
    std::function<void(Shell&)> show;
    // Brings what the pointer rests on into view and gives it; the page's
    // middle when null.
    std::function<QWidget*(Shell&, QScrollArea&)> pointAt = nullptr;
};

OnboardingView* onboardingOn(Shell& shell, int step)
{
    shell.app.setScreen(Screen::onboarding);
    auto* onboarding = qobject_cast<OnboardingView*>(shell.root.startScreen());
    if (onboarding && step > 0) onboarding->go(step);
    return onboarding;
}

// Saves `count` projects on short talks.
void saveTalks(Shell& shell, int count)
{
    for (int n = 0; n < count; ++n) {
        Project project;
        project.name = "Talk " + std::to_string(n);
        project.videoPath = (shell.home.dir / (project.name + ".mp4")).string();
        ProjectStore::save(project);
    }
}

// The home page with the projects saved so far, as a grid or a list.
void showHome(Shell& shell, bool list)
{
    shell.app.enterProjects();
    if (HomeView* home = shell.root.homeView()) home->setShowsList(list);
}

const ScrollingScreen kScreens[] = {
    {"welcome-step", [](Shell& s) { onboardingOn(s, 0); }},
    {"language-step", [](Shell& s) { onboardingOn(s, 1); }},
    {"ready-step", [](Shell& s) { onboardingOn(s, 2); }},
    {"welcome-page", [](Shell& s) { s.app.setScreen(Screen::welcome); }},
    {"processing", [](Shell& s) { s.app.setScreen(Screen::processing); }},
    {"home", [](Shell& s) {
         saveTalks(s, 12);  // enough to fill more than the window
         showHome(s, false);
     }},
    {"home-list", [](Shell& s) { showHome(s, true); },
     [](Shell& s, QScrollArea& area) -> QWidget* {
         // A row in the middle of the page, lit by the pointer.
         ProjectRow* row = s.root.homeView()->row(s.root.homeView()->shown().front().id);
         area.ensureWidgetVisible(row, 0, area.viewport()->height() / 2);
         return row;
     }},
};

// Shows `screen` and waits until nothing on it moves; its page area.
QScrollArea* showStill(Shell& shell, const ScrollingScreen& screen)
{
    screen.show(shell);
    if (!test::waitFor([&] { return pageArea(shell.root) && still(shell.root); })) return nullptr;
    test::settle();  // a change of the page's rows lays out its nested parts in turn
    return pageArea(shell.root);
}

// How far the page in `area` has to scroll as its content stands now: its
// height at the viewport's width beyond the viewport's.
int neededScroll(QScrollArea& area)
{
    QWidget& page = *area.widget();
    const int width = area.viewport()->width();
    const int height = page.hasHeightForWidth() ? page.heightForWidth(width) : page.minimumSizeHint().height();
    return std::max(0, std::max(height, page.minimumSizeHint().height()) - area.viewport()->height());
}

// With VT_WINDOW_SHOTS, the page after each of `shots` notches counted from
// its top, turned over its middle, in both looks.
void shootNotches(QAbstractScrollArea& area, const std::string& name, std::initializer_list<int> shots)
{
    if (!std::getenv("VT_WINDOW_SHOTS")) return;
    for (const char* look : {"light", "dark"}) {
        Appearances::apply(look);
        area.verticalScrollBar()->setValue(0);
        test::settle();
        int turned = 0;
        for (int notches : shots) {
            for (; turned < notches; ++turned) test::turnWheel(*area.viewport(), test::kNotchDown);
            test::shootAs((name + "-notch" + std::to_string(notches)).c_str(), look);
        }
    }
    Appearances::apply("system");
    area.verticalScrollBar()->setValue(0);
}

// With VT_WINDOW_SHOTS, the screens as the window on its screen shows them,
// after one and four notches where their page scrolls, for a person to look
// at.
// Lets the window go below the least size the shown screen asks of it and
// gives it `size`, as a small screen would. True once the window has it.
bool shrinkWindow(Shell& shell, QSize size)
{
    shell.root.setMinimumSize(0, 0);
    test::settle();  // the window's own least size follows
    shell.window.resize(size);
    return test::waitFor([&] { return shell.window.size() == size; });
}

TEST(ScrollingScreens, WelcomePagesAfterNotchesShots)
{
    if (!std::getenv("VT_WINDOW_SHOTS")) GTEST_SKIP() << "set VT_WINDOW_SHOTS to save the shots";
    Shell shell;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&shell.window, test::kHangCapMs));
    for (const ScrollingScreen& screen : kScreens) {
        QScrollArea* area = showStill(shell, screen);
        ASSERT_TRUE(area) << screen.name;
        if (area->verticalScrollBar()->maximum() > 0) shootNotches(*area, screen.name, {1, 4});
        else test::shoot(screen.name);
    }
}

TEST(ScrollingScreens, ANotchMovesEveryPartOfThePageByOneAmount)
{
    Shell shell;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&shell.window, test::kHangCapMs));
    test::settle();  // the window has fitted itself to its screen
    // As a small screen leaves it: short enough that every page scrolls.
    ASSERT_TRUE(shrinkWindow(shell, QSize(1024, 560)));

    for (const ScrollingScreen& screen : kScreens) {
        SCOPED_TRACE(screen.name);
        QScrollArea* shown = showStill(shell, screen);
        ASSERT_TRUE(shown);
        QScrollArea& area = *shown;
        QScrollBar& bar = *area.verticalScrollBar();
        ASSERT_GT(bar.maximum(), 2 * bar.singleStep()) << "the page must scroll for this test";
        // The pointer rests where the wheel turns, over whatever lies there.
        QWidget& under = screen.pointAt ? *screen.pointAt(shell, area) : *area.viewport();
        const QPoint pointer = under.mapTo(&shell.window, under.rect().center());
        QTest::mouseMove(shell.window.windowHandle(), pointer);
        test::settle();
        PaintCount paints(*area.viewport());
        for (int notch = 1; notch <= 2; ++notch) {
            const int before = bar.value(), painted = paints.count;
            test::turnWheelAt(shell.window, pointer, test::kNotchDown);
            // A hand on the mouse twitches, so what the pointer lights changes
            // as the page moves.
            QTest::mouseMove(shell.window.windowHandle(), pointer + QPoint(notch, 0));
            ASSERT_GT(bar.value(), before);
            ASSERT_TRUE(test::waitFor([&] { return paints.count > painted; }));
            test::settle();
            EXPECT_EQ(staleParts(shell.window, area), "") << "after " << notch << " notch(es), " << bar.value() << " px down";
        }
    }
}

// The device pixels of `area` of the window's held picture that stand
// apart from the same pixels of `before`.
int changedPixels(const QImage& before, const QImage& after, QRect area)
{
    const double ratio = after.devicePixelRatio();
    const QRect pixels = QRect(QPoint(0, 0), after.size()) & QRect((QPointF(area.topLeft()) * ratio).toPoint(), (QSizeF(area.size()) * ratio).toSize());
    int changed = 0;
    for (int y = pixels.top(); y <= pixels.bottom(); ++y)
        for (int x = pixels.left(); x <= pixels.right(); ++x) changed += test::distance(before.pixel(x, y), after.pixel(x, y)) > 40;
    return changed;
}

// On a 1024 x 700 window, an onboarding step's page scrolled by the wheel
// stays inside its own area: the title bar above it, which has no
// background of its own, shows just what it showed before the page moved.
// The welcome step also with its entrance held half-way, while its parts
// are drawn through their fading effects.
TEST(ScrollingScreens, AScrolledStepDrawsNothingOverTheTitleBar)
{
    Shell shell;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&shell.window, test::kHangCapMs));
    test::settle();  // the window has fitted itself to its screen
    ASSERT_TRUE(shrinkWindow(shell, QSize(1024, 700)));

    const struct {
        const ScrollingScreen& screen;
        bool halfEntered;
    } cases[] = {{kScreens[0], false}, {kScreens[0], true}, {kScreens[1], false}, {kScreens[2], false}};
    int scrolled = 0;
    for (const auto& [screen, halfEntered] : cases) {
        SCOPED_TRACE(std::string(screen.name) + (halfEntered ? ", entrance half-way" : ""));
        QScrollArea* area = showStill(shell, screen);
        ASSERT_TRUE(area);
        QScrollBar& bar = *area->verticalScrollBar();
        if (bar.maximum() == 0) continue;  // all of it shows at this text size
        ++scrolled;
        if (halfEntered) {
            QVariantAnimation& entrance = *shell.root.startScreen()->findChild<WelcomeStep*>()->entrance();
            entrance.setCurrentTime(entrance.duration() / 2);  // stopped, it stays there
            test::settle();
        }
        auto* titleBar = shell.root.startScreen()->findChild<TitleBar*>();
        ASSERT_TRUE(titleBar);
        const QRect titleArea(titleBar->mapTo(&shell.window, QPoint(0, 0)), titleBar->size());
        const QImage before = test::heldPicture(shell.window);
        PaintCount paints(*area->widget());
        for (int notch = 1; notch <= 4 && bar.value() < bar.maximum(); ++notch) {
            const int painted = paints.count;
            test::turnWheel(*area->viewport(), test::kNotchDown);
            ASSERT_TRUE(test::waitFor([&] { return paints.count > painted; }));
            test::settle();
            EXPECT_EQ(changedPixels(before, test::heldPicture(shell.window), titleArea), 0)
                << "px of the title bar changed after " << notch << " notch(es), " << bar.value() << " px down";
        }
    }
    if (scrolled == 0) GTEST_SKIP() << "no step scrolls at this text size";
}

// At the size the window takes on its screen, a page shows a scroll bar
// only where its content is taller than the room for it, and the bar
// scrolls exactly the part that does not fit. A page only a few pixels too
// tall gives up some of its empty margins instead of showing a bar that
// hardly moves.
TEST(ScrollingScreens, AScrollBarOnlyWhereThePageIsTaller)
{
    Shell shell;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&shell.window, test::kHangCapMs));
    for (const ScrollingScreen& screen : kScreens) {
        SCOPED_TRACE(screen.name);
        QScrollArea* area = showStill(shell, screen);
        ASSERT_TRUE(area);
        QScrollBar& bar = *area->verticalScrollBar();
        const QMargins margins = area->widget()->layout()->contentsMargins();
        EXPECT_EQ(bar.maximum(), neededScroll(*area));
        EXPECT_EQ(bar.isVisible(), bar.maximum() > 0) << "the page is " << area->widget()->height() << " px tall in " << area->viewport()->height() << " px";
        if (bar.isVisible()) {
            EXPECT_GT(bar.maximum(), (margins.top() + margins.bottom()) / 2) << "a bar for what the margins could give";
        }
    }
}

// A home page of a few projects that is only a little taller than the
// window leaves it gives up some of its empty margins and shows all of its
// content without a bar.
TEST(ScrollingScreens, AHomePageBarelyTallerThanItsRoomShowsNoBar)
{
    Shell shell;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&shell.window, test::kHangCapMs));
    test::settle();  // the window has fitted itself to its screen
    QScrollArea* area = showStill(shell, {"home", [](Shell& s) {
                                              saveTalks(s, 3);
                                              showHome(s, false);
                                          }});
    ASSERT_TRUE(area);
    QWidget& page = *area->widget();
    const int tall = page.heightForWidth(area->contentsRect().width());
    shell.root.setMinimumSize(0, 0);
    test::settle();  // the window's own least size follows
    const QSize size(shell.window.width(), shell.window.height() + tall - 10 - area->viewport()->height());
    shell.window.resize(size);
    ASSERT_TRUE(test::waitFor([&] { return shell.window.size() == size; }));
    test::settle();

    EXPECT_FALSE(area->verticalScrollBar()->isVisible()) << "a bar for 10 px in " << area->viewport()->height() << " px";
    EXPECT_EQ(area->verticalScrollBar()->maximum(), 0);
    EXPECT_GE(page.height(), page.heightForWidth(page.width())) << "the page is cut";
}

// The editor's pages that scroll: each inspector panel with all its
// sections open, and the dock's transcript, subtitles and timeline.
struct EditorPage {
    std::string name;
    std::function<void(EditorModel&)> show;
    // The page's scroll area among the shown ones.
    std::function<QAbstractScrollArea*(MainWindow&)> area;
};

// The shown scroll area inside `inside` with the largest viewport.
QAbstractScrollArea* largestArea(QWidget* inside)
{
    QAbstractScrollArea* largest = nullptr;
    const auto room = [](QAbstractScrollArea* a) { return a->viewport()->width() * a->viewport()->height(); };
    if (inside)
        for (auto* area : inside->findChildren<QAbstractScrollArea*>())
            if (area->isVisible() && (!largest || room(area) > room(largest))) largest = area;
    return largest;
}

std::vector<EditorPage> editorPages()
{
    std::vector<EditorPage> pages;
    for (const auto& [tab, title] : enumCases(InspectorTab{})) {
        pages.push_back({"panel-" + std::string(title), [tab = tab](EditorModel& editor) { editor.setInspectorTab(tab); },
                         [](MainWindow& window) { return largestArea(window.findChild<ui::InspectorPanel*>()); }});
    }
    const auto dock = [](MainWindow& window) { return window.rootView()->editorScreen()->dock(); };
    pages.push_back({"transcript", [](EditorModel& e) { e.setTranscriptMode(TranscriptMode::transcription); },
                     [dock](MainWindow& w) -> QAbstractScrollArea* { return dock(w)->wordList(); }});
    pages.push_back({"subtitles", [](EditorModel& e) { e.setTranscriptMode(TranscriptMode::subtitle); },
                     [dock](MainWindow& w) -> QAbstractScrollArea* { return dock(w)->subtitleList(); }});
    pages.push_back({"timeline", [](EditorModel& e) { e.setTranscriptMode(TranscriptMode::timeline); },
                     [dock](MainWindow& w) { return largestArea(dock(w)->timelinePlace()); }});
    return pages;
}

// Opens every closed section of the window's shown panels, so the page has
// all its controls to pass the pointer over.
void openSections(MainWindow& window)
{
    for (int round = 0; round < 4; ++round) {  // a section opened may show more
        bool opened = false;
        for (auto* section : window.findChildren<ui::DisclosureSection*>())
            if (section->isVisible() && !section->isOpen()) section->toggle(), opened = true;
        test::settle();
        if (!opened) return;
    }
}

// What every shown value control of the window reads, by control.
std::map<QWidget*, std::string> shownValues(MainWindow& window)
{
    std::map<QWidget*, std::string> values;
    for (QWidget* w : window.findChildren<QWidget*>()) {
        if (!w->isVisible()) continue;
        if (auto* slider = qobject_cast<QAbstractSlider*>(w); slider && !qobject_cast<QScrollBar*>(w))
            values[w] = std::to_string(slider->value());
        else if (auto* spin = qobject_cast<QAbstractSpinBox*>(w)) values[w] = spin->text().toStdString();
        else if (auto* menu = qobject_cast<QComboBox*>(w)) values[w] = menu->currentText().toStdString();
    }
    return values;
}

// What the open project and its export settings hold.
std::string heldValues(Shell& shell)
{
    return shell.app.editor()->project().toJson().dump() + shell.app.exportAction()->exportSettings().toJson().dump();
}

// The controls whose value changed from `before`, and whether the project
// or its export settings changed from `heldBefore`; empty when nothing did.
std::string changedValues(Shell& shell, const std::map<QWidget*, std::string>& before, const std::string& heldBefore)
{
    std::ostringstream out;
    for (const auto& [control, value] : shownValues(shell.window)) {
        const auto was = before.find(control);
        if (was != before.end() && was->second != value)
            out << control->metaObject()->className() << " \"" << control->accessibleName().toStdString() << "\" from " << was->second << " to " << value << "; ";
    }
    if (heldValues(shell) != heldBefore) out << "the project or its export changed";
    return out.str();
}

// Every picture the window's shown previews draw in the background is in
// place: the look cards' pictures, the Customize panel's live look and the
// match cuts' cards. One that landed between the two pictures staleParts
// compares would read as stale, and a card still waiting turns its spinner.
bool previewsDrawn(QWidget& window)
{
    for (auto* card : window.findChildren<ui::StyleCard*>())
        if (card->isVisible() && !card->hasPreview()) return false;
    for (auto* live : window.findChildren<ui::LiveStylePreview*>())
        if (live->isVisible() && live->shownRequest() != live->requested()) return false;
    for (auto* cuts : window.findChildren<ui::MatchCutSection*>())
        if (cuts->isVisible() && !cuts->shownWord().isEmpty())  // no cards before a word is shown
            for (const auto& [style, name] : enumCases(MatchCut::Style{}))
                if (!cuts->previews(style)) return false;
    return true;
}

// At 1024 x 700, the wheel over each of the editor's scrolling pages, at
// its middle and over its right-hand column of values, scrolls the page
// notch by notch to its end and changes nothing it passes over.
TEST(ScrollingScreens, AWheelOverAnEditorPageScrollsItAndChangesNoValue)
{
    Shell shell;
    test::openLongTalk(shell);
    shell.root.setMinimumSize(0, 0);
    test::settle();  // the window's own least size follows
    // The editor's own least size may hold it wider.
    const QSize size = QSize(1024, 700).expandedTo(shell.window.minimumSize());
    shell.window.resize(size);
    ASSERT_TRUE(test::waitFor([&] { return shell.window.size() == size; })) << shell.window.width() << " x " << shell.window.height();
    EditorModel& editor = *shell.app.editor();
    // Chosen by hand, the export shows its bitrate slider too.
    shell.app.exportAction()->setExportMode(ExportSettings::Mode::manual);
    int scrolling = 0;
    for (const EditorPage& page : editorPages()) {
        SCOPED_TRACE(page.name);
        page.show(editor);
        test::settle();
        openSections(shell.window);
        QAbstractScrollArea* area = page.area(shell.window);
        ASSERT_TRUE(area);
        // The look cards' pictures are drawn in the background: all in place.
        const auto cards = shell.window.findChildren<ui::LookCard*>();
        ASSERT_TRUE(test::waitFor([&] { return SoundPictureJobs::of(editor).grade().lookPreviews().size() >= std::size_t(cards.size()); }));
        ASSERT_TRUE(test::waitFor([&] { return previewsDrawn(shell.window); }));
        test::settle();
        QScrollBar& bar = *area->verticalScrollBar();
        if (bar.maximum() == 0) continue;  // all of it shows
        ++scrolling;
        for (double across : {0.5, 0.85}) {
            bar.setValue(0);
            test::settle();
            const QWidget& viewport = *area->viewport();
            const QPoint pointer = viewport.mapTo(&shell.window, QPoint(int(viewport.width() * across), viewport.height() / 2));
            QTest::mouseMove(shell.window.windowHandle(), pointer);
            for (int notch = 1; notch <= 40 && bar.value() < bar.maximum(); ++notch) {
                const auto values = shownValues(shell.window);
                const std::string held = heldValues(shell);
                const int before = bar.value();
                test::turnWheelAt(shell.window, pointer, test::kNotchDown);
                const QWidget* under = shell.window.childAt(pointer);
                ASSERT_GT(bar.value(), before) << "notch " << notch << " at " << across << " across, over a "
                                               << (under ? under->metaObject()->className() : "bare window");
                EXPECT_EQ(changedValues(shell, values, held), "") << "notch " << notch << " at " << across << " across";
                if (notch <= 2) {
                    // Look cards the notch brought near the view draw their pictures first.
                    test::settle();
                    ASSERT_TRUE(test::waitFor([&] { return previewsDrawn(shell.window); }));
                    test::settle();
                    EXPECT_EQ(staleParts(shell.window, *area), "") << "after " << notch << " notch(es) at " << across << " across";
                }
            }
            EXPECT_EQ(bar.value(), bar.maximum()) << "40 notches at " << across << " across did not reach the page's end";
        }
        shootNotches(*area, page.name, {1, 4});
    }
    // The transcript of twenty paragraphs is far longer than the dock.
    EXPECT_GT(scrolling, 0) << "no page scrolls, so no wheel was checked";
}

}  // namespace
}  // namespace vt
