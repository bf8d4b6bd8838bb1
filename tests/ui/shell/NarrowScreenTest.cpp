// The onboarding's language step and the home page on the real window keep
// to the window's width, and the editor's counts and times read whole or
// shortened. The ctest entries "NarrowScreen.*" run them on a
// 1024 x 700 screen with text half again as large, scaled as a desktop's
// 150 % makes it and unscaled as a large-text setting makes it; on the
// tests' usual screen they only show that the screens fit there too.
#include "ShellScreens.h"
#include "TextFit.h"

#include "../home/HomeTestSupport.h"
#include "captions/presets/StylePresets.h"
#include "ui/editor/SymbolButton.h"
#include "ui/editor/TimelineZoomBar.h"
#include "ui/editor/TranscriptDockHeader.h"
#include "ui/editor/WordLookBar.h"
#include "ui/inspector/TimeFormat.h"
#include "ui/theme/TextFitting.h"
#include "ui/timeline/TimelinePanel.h"
#include "ui/home/ContinueCard.h"
#include "ui/home/HomeView.h"
#include "ui/home/LanguageStep.h"
#include "ui/home/NewProjectCard.h"
#include "ui/home/OnboardingView.h"
#include "ui/home/PhonePreview.h"

#include <QLayout>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>

namespace vt {
namespace {

// Its heading and subtitle wrap and its card narrows, so no text and no
// answer's mark lies past the right edge, with no answer chosen and with the
// answers that show more below.
TEST(NarrowScreen, TheLanguageStepKeepsToTheWindowsWidth)
{
    test::IsolatedHome home;
    AppModel app{test::heldDownload()};
    MainWindow window{app};
    auto* step = test::openLanguageStep(window);
    ASSERT_TRUE(step);
    auto* area = step->findChild<QScrollArea*>();
    ASSERT_TRUE(area);
    SCOPED_TRACE("window " + std::to_string(window.width()) + " wide");
    using Choice = LanguageStep::Choice;
    for (std::optional<Choice> answer : {std::optional<Choice>(), std::optional(Choice::hinglish), std::optional(Choice::other)}) {
        SCOPED_TRACE(answer ? step->row(*answer)->accessibleName().toStdString() : "no answer");
        if (answer) step->row(*answer)->click();
        test::settle();
        test::shoot("language-step");
        QWidget& view = *area->viewport();
        EXPECT_LE(area->widget()->width(), view.width());
        for (Choice c : LanguageStep::choices) {
            const QRect row(step->row(c)->mapTo(&view, QPoint()), step->row(c)->size());
            EXPECT_GE(row.left(), 0);
            EXPECT_LE(row.right(), view.width() - 1) << step->row(c)->accessibleName().toStdString();
        }
        const QStringList misfits = test::textMisfits();
        EXPECT_TRUE(misfits.isEmpty()) << misfits.join("\n").toStdString();
    }
}

// Its welcome lines wrap and, where the new-project card and the column
// beside it do not both fit, that column goes below the card; nothing
// scrolls sideways, with no project (the welcome and the preview) and with
// one (the card to continue it and the project list).
TEST(NarrowScreen, TheHomePageKeepsToTheWindowsWidth)
{
    for (bool withProject : {false, true}) {
        SCOPED_TRACE(withProject ? "one project" : "no project");
        test::Shell shell;
        if (withProject) {
            Project project;
            project.name = "Trip";
            project.videoPath = test::makeClip(shell.home.dir / "trip.mp4", std::nullopt, 1).string();
            project.sourceDuration = 1;
            ProjectStore::save(project);
            shell.app.enterProjects();
        }
        ASSERT_TRUE(test::showHome(shell));
        test::settle();
        test::shoot(withProject ? "home-project" : "home-empty");
        auto* area = shell.root.homeView()->findChild<QScrollArea*>(QString(), Qt::FindDirectChildrenOnly);
        ASSERT_TRUE(area);
        SCOPED_TRACE("window " + std::to_string(shell.window.width()) + " wide");
        EXPECT_LE(area->widget()->width(), area->viewport()->width());
        EXPECT_FALSE(area->horizontalScrollBar()->isVisible());
        HomeView& homeView = *shell.root.homeView();
        QWidget& page = *area->widget();
        const auto inPage = [&](const QWidget* w) { return QRect(w->mapTo(&page, QPoint()), w->size()); };
        const QRect card = inPage(homeView.newProjectCard());
        const QRect beside = withProject ? inPage(homeView.continueCard()) : inPage(homeView.startPreview());
        EXPECT_FALSE(card.intersects(beside));
        EXPECT_LE(beside.right(), page.width() - 1);
        if (withProject) {
            EXPECT_LT(std::max(card.bottom(), beside.bottom()), inPage(homeView.projectsSection()).top());
        }
        // With text of the usual size even the small screen holds them side by side.
        if (!qEnvironmentVariableIsSet("QT_FONT_DPI")) {
            EXPECT_EQ(beside.top(), card.top());
        }
        if (std::getenv("VT_WINDOW_SHOTS")) {  // and the page's end, where a folded row puts its second part
            area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
            test::shoot(withProject ? "home-project-end" : "home-empty-end");
        }
        // A form menu's value and a project's name may shorten, as anywhere.
        const QStringList misfits = test::textMisfits({"vt::FormChooser", "vt::ProjectCard"});
        EXPECT_TRUE(misfits.isEmpty()) << misfits.join("\n").toStdString();
    }
}

// The shown label of `window` whose whole text is `whole`, shortened or not.
QLabel* labelOf(QWidget& window, const QString& whole)
{
    for (QLabel* label : window.findChildren<QLabel*>()) {
        const auto* elided = dynamic_cast<const ElidedLabel*>(label);
        if (label->isVisible() && (elided ? elided->fullText() : label->text()) == whole) return label;
    }
    return nullptr;
}

// How the label showing `whole` fails to: it draws nothing, another text
// than the whole one or its start (a letter or more) with an ellipsis, or
// draws it past what shows of the label at a side, the top or the bottom
// (in the label's units, as the label's painter draws). Empty when it shows
// the value whole, or shortened where `mayShorten`.
QString valueMisfit(QWidget& window, const QList<test::DrawnText>& drawn, const QString& whole, bool mayShorten = true)
{
    const QLabel* label = labelOf(window, whole);
    if (!label) return QStringLiteral("\"%1\": no label shows it").arg(whole);
    const QRectF shown(label->visibleRegion().boundingRect());
    bool draws = false;
    for (const test::DrawnText& text : drawn) {
        if (text.widget != label) continue;
        draws = true;
        const bool shortened =
            mayShorten && text.text.size() > 1 && text.text.endsWith(QChar(0x2026)) && whole.startsWith(text.text.chopped(1));
        if (text.text != whole && !shortened) return QStringLiteral("\"%1\" draws \"%2\"").arg(whole, text.text);
        const QRectF& ink = text.ink;
        if (ink.left() < shown.left() - 1 || ink.right() > shown.right() + 1)
            return QStringLiteral("\"%1\" is cut: its ink spans x %2..%3, only %4..%5 of its label shows")
                .arg(text.text).arg(ink.left()).arg(ink.right()).arg(shown.left()).arg(shown.right());
        // Half a pixel row is the anti-aliased fringe of a curve's tip.
        if (ink.top() < shown.top() - 0.5 || ink.bottom() > shown.bottom() + 0.5)
            return QStringLiteral("\"%1\" is cut: its ink spans y %2..%3, only %4..%5 of its label shows")
                .arg(text.text).arg(ink.top()).arg(ink.bottom()).arg(shown.top()).arg(shown.bottom());
    }
    if (!draws) return QStringLiteral("\"%1\": its label draws nothing (\"%2\")").arg(whole, label->text());
    return {};
}

// How the zoom bar gives way where it is short of room: its slider is 110
// across wherever the bar has that room, narrower only while the room
// beside it is at its least (the row's spacing and the spacer's 8), gone
// only where the bar cannot hold it at its least, and its times read whole
// while it shows.
QString zoomBarMisfit(QWidget& window, const QList<test::DrawnText>& drawn, ui::TimelineZoomBar& bar)
{
    const QSlider& slider = *bar.slider();
    const int room = bar.zoomOut()->x() - bar.readout()->geometry().right() - 1;
    const int least = bar.layout()->spacing() + 8;
    if (slider.isHidden() && room - least >= slider.minimumWidth() + bar.layout()->spacing())
        return QStringLiteral("the slider is gone with %1 beside the times, room for it at its least").arg(room);
    if (!slider.isHidden() && slider.width() < 110 && room > least)
        return QStringLiteral("the slider is %1 across with %2 beside it, more than the least %3").arg(slider.width()).arg(room).arg(least);
    return valueMisfit(window, drawn, bar.readout()->fullText(), slider.isHidden());
}

// The editor's counts and times (the header's length, words and look, the
// transcript's counts, the selected words' count, the scrubber's times for
// a video of a few seconds, two hours and nearly a hundred, the timeline's
// line and the zoom bar's times) show whole, or shortened with an ellipsis
// where the small screen leaves them too little room; none is cut in a
// letter. The zoom bar's slider gives way before its times.
TEST(NarrowScreen, TheEditorsCountsAndTimesShowWholeOrShortened)
{
    test::Shell shell;
    EditorModel& editor = test::openTalk(shell, 4);
    const auto& looks = StylePresets::all();
    const CaptionStyle& longest =
        *std::max_element(looks.begin(), looks.end(), [](const auto& a, const auto& b) { return a.name.size() < b.name.size(); });
    editor.updateProject([&](Project& p) {
        p.name = "Morning routine vlog with the new camera rig";
        p.style = longest;
    });
    test::settle();
    // With large text on a small screen the editor is squeezed far below
    // its least width, so no count or time can be held to reading whole
    // there. At the usual text size it fits even the small screen, in
    // every view of the dock.
    auto* view = shell.window.findChild<ui::EditorView*>();
    ASSERT_TRUE(view);
    const int least = view->minimumSizeHint().width();
    const bool largeText = qEnvironmentVariableIntValue("QT_FONT_DPI") > 96;
    if (largeText && least > view->width()) {
        test::shoot("editor-squeezed");
        // Even there the zoom bar's slider gives way before its times.
        editor.setTranscriptMode(TranscriptMode::timeline);
        test::settle();
        test::shoot("editor-squeezed-timeline");
        auto* zoomBar = shell.window.findChild<ui::TimelineZoomBar*>();
        ASSERT_TRUE(zoomBar);
        EXPECT_EQ(zoomBarMisfit(shell.window, test::drawnTexts(shell.window), *zoomBar).toStdString(), "");
        GTEST_SKIP() << "the editor needs " << least << " across and the window gives it " << view->width();
    }
    const auto fits = [&] {
        if (largeText) return;
        EXPECT_LE(view->minimumSizeHint().width(), view->width())
            << "in the " << enumCases(TranscriptMode{})[int(editor.transcriptMode())].second << " view the window gives it "
            << view->width();
    };
    fits();
    std::set<Uuid> all;
    for (const Word& word : editor.transcript()) all.insert(word.id);
    editor.setSelection(all);
    test::settle();
    test::shoot("editor-words");
    SCOPED_TRACE("window " + std::to_string(shell.window.width()) + " wide");
    QList<test::DrawnText> drawn = test::drawnTexts(shell.window);
    for (const QString& value : {ui::EditorView::statistics(editor),
                                 ui::TranscriptDockHeader::countsLine(editor.keptWordCount(), editor.plan().outputLength(),
                                                                      editor.savedSeconds()),
                                 ui::WordLookBar::countText(all.size())})
        EXPECT_EQ(valueMisfit(shell.window, drawn, value).toStdString(), "");
    editor.setSelection({});
    // 2:02:02 and 99:59:59, each longer than the one before.
    for (const double length : {4.0, 7322.0, 359999.0}) {
        editor.updateProject([&](Project& p) { p.sourceDuration = length; });
        editor.setCurrentTime(length - 1);
        test::settle();
        drawn = test::drawnTexts(shell.window);
        for (const QString& value : {ui::formatTime(editor.currentTime()), ui::formatTime(editor.plan().outputLength())})
            EXPECT_EQ(valueMisfit(shell.window, drawn, value).toStdString(), "") << "a video of " << length << " s";
    }
    test::shoot("editor-long-video");
    editor.updateProject([&](Project& p) { p.sourceDuration = 4; });
    editor.setCurrentTime(0);
    editor.setTranscriptMode(TranscriptMode::subtitle);
    test::settle();
    test::shoot("editor-subtitles");
    fits();

    editor.setTranscriptMode(TranscriptMode::timeline);
    test::settle();
    test::shoot("editor-timeline");
    auto* panel = shell.window.findChild<TimelinePanel*>();
    auto* zoomBar = shell.window.findChild<ui::TimelineZoomBar*>();
    ASSERT_TRUE(panel && zoomBar);
    drawn = test::drawnTexts(shell.window);
    for (const QString& value : {ui::EditorView::statistics(editor), panel->stats()})
        EXPECT_EQ(valueMisfit(shell.window, drawn, value).toStdString(), "");
    EXPECT_EQ(zoomBarMisfit(shell.window, drawn, *zoomBar).toStdString(), "");
    // The editor keeps its least width, and its zoom bar's slider and whole
    // times, whichever panel the inspector shows: each tab, a clip's, a
    // camera move's and the B-roll tab with a photo listed (its layout,
    // entrance and slow zoom row).
    if (largeText) return;
    const auto inspect = [&](std::optional<TimelineItem> item) {
        editor.setTimelineSelection(item);
        editor.setItemInspectorOpen(item.has_value());
    };
    struct Shown {
        std::string name;
        std::function<void()> open;
    };
    std::vector<Shown> shown;
    for (const auto& [tab, name] : enumCases(InspectorTab{}))
        shown.push_back({std::string(name) + " tab", [&, tab = tab] {
                             inspect(std::nullopt);
                             editor.setInspectorTab(tab);
                         }});
    shown.push_back({"clip", [&] { inspect(TimelineItem{TimelineItem::Kind::clip, editor.project().videoClips().front().id}); }});
    shown.push_back({"camera move", [&] { inspect(TimelineItem{TimelineItem::Kind::motion, editor.addMotion(MotionEffect::Kind::zoomIn, 0)}); }});
    shown.push_back({"B-roll tab with a photo listed", [&] {
                         inspect(std::nullopt);
                         ASSERT_TRUE(test::addStillOverlay(shell, editor, 1));
                         editor.setInspectorTab(InspectorTab::broll);
                     }});
    for (const Shown& s : shown) {
        SCOPED_TRACE("the inspector shows the " + s.name);
        s.open();
        test::settle();
        test::shoot(("inspector-" + s.name).c_str());
        EXPECT_LE(view->minimumSizeHint().width(), view->width()) << "the window gives it " << view->width();
        drawn = test::drawnTexts(shell.window);
        EXPECT_TRUE(zoomBar->slider()->isVisible());
        EXPECT_EQ(zoomBarMisfit(shell.window, drawn, *zoomBar).toStdString(), "");
    }
}

}  // namespace
}  // namespace vt

