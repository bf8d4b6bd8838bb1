// Edges the eye follows on the window: values in a list end on one line,
// cards' titles start on one line, a field's frame is drawn whole, and the
// window's glow fades out instead of stopping at a line and shows behind
// the screens that scroll. At the usual text size and, run again by ctest,
// at 150 %.
#include "DrawnColours.h"
#include "ShellScreens.h"
#include "TextFit.h"

#include "ui/home/OnboardingView.h"
#include "ui/home/WelcomeStep.h"
#include "ui/inspector/ExportView.h"
#include "ui/inspector/ThumbnailView.h"
#include "ui/theme/TextFitting.h"
#include "ui/theme/WindowChrome.h"

#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

namespace vt {
namespace {

using test::Shell;

// The ink of the text `widget` draws, in the window's coordinates.
QRectF inkOf(const QList<test::DrawnText>& drawn, QWidget* widget)
{
    QRectF ink;
    for (const test::DrawnText& t : drawn)
        if (t.widget == widget) ink |= t.local;
    return ink.translated(widget->mapTo(widget->window(), QPoint(0, 0)));
}

TEST(ScreenEdges, TheExportListsValuesEndOnOneLine)
{
    Shell shell;
    test::openTalk(shell, 4, InspectorTab::exportTab);
    auto* view = shell.window.findChild<ui::ExportView*>();
    ASSERT_TRUE(view);
    const auto& values = view->parts().includedValues;
    ASSERT_FALSE(values.empty());
    // The list is brought into view, as the user scrolls to it.
    for (QWidget* up = values.back()->parentWidget(); up; up = up->parentWidget())
        if (auto* area = qobject_cast<QScrollArea*>(up)) area->ensureWidgetVisible(values.back(), 0, 20);
    test::settle();
    const auto drawn = test::drawnTexts(shell.window);
    std::vector<std::pair<QString, double>> rights;
    for (ElidedLabel* value : values) {
        if (value->fullText().isEmpty()) continue;  // a look without a name
        const QRectF ink = inkOf(drawn, value);
        ASSERT_FALSE(ink.isEmpty()) << value->fullText().toStdString() << " is not drawn";
        rights.emplace_back(value->text(), ink.right());
    }
    ASSERT_GE(rights.size(), 5u);
    const auto [least, most] = std::minmax_element(rights.begin(), rights.end(),
                                                   [](const auto& a, const auto& b) { return a.second < b.second; });
    // Glyphs end their ink a pixel or so apart.
    EXPECT_LE(most->second - least->second, 2.5) << "\"" << least->first.toStdString() << "\" ends at " << least->second
                                                 << ", \"" << most->first.toStdString() << "\" at " << most->second;
}

TEST(ScreenEdges, TheThumbnailFieldShowsItsWholeFrame)
{
    Shell shell;
    EditorModel& editor = test::openTalk(shell, 4, InspectorTab::thumbnail);
    // The headline is written once frames were found.
    editor.findThumbnails();
    ASSERT_TRUE(test::waitFor([&] { return !editor.thumbCandidates().empty() && !editor.thumbBusy(); }));
    test::settle();
    auto* view = shell.window.findChild<ui::ThumbnailView*>();
    ASSERT_TRUE(view);
    QPlainTextEdit* field = view->parts().text;
    ASSERT_TRUE(field && field->isVisible());
    const QRect frame(field->mapTo(&shell.window, QPoint(0, 0)), field->size());
    // Every widget it sits in, up to the panel, holds the frame whole.
    for (QWidget* up = field->parentWidget(); up && up != view; up = up->parentWidget()) {
        const QRect room(up->mapTo(&shell.window, QPoint(0, 0)), up->size());
        EXPECT_TRUE(room.contains(frame)) << up->metaObject()->className() << " " << room.x() << "," << room.y() << " "
                                          << room.width() << "x" << room.height() << " cuts the frame at " << frame.x()
                                          << "," << frame.y() << " " << frame.width() << "x" << frame.height();
    }
    // And its frame is drawn on both sides, however the desktop scales:
    // beside the middle of each side, a pixel stands out from the field.
    const QImage window = shell.window.grab().toImage();
    const double ratio = window.devicePixelRatio();
    const int middle = int((frame.center().y()) * ratio);
    const QRgb inside = window.pixel(int(frame.center().x() * ratio), middle);
    for (const auto& [side, x] : {std::pair{"left", frame.left()}, std::pair{"right", frame.right() + 1}}) {
        double most = 1;
        for (int dx = -3; dx <= 3; ++dx)
            most = std::max(most, test::contrast(window.pixel(std::clamp(int(x * ratio) + dx, 0, window.width() - 1), middle), inside));
        EXPECT_GE(most, 1.2) << "no frame on the field's " << side;
    }
    test::shoot("thumbnail-field");
}

TEST(ScreenEdges, TheWelcomeCardsTitlesShareATop)
{
    Shell shell;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&shell.window, test::kHangCapMs));
    shell.app.setScreen(Screen::welcome);
    WelcomeStep* welcome = nullptr;
    ASSERT_TRUE(test::waitFor([&] {
        welcome = shell.window.findChild<WelcomeStep*>();
        return welcome && welcome->isVisible() && !shell.root.isFading();
    }));
    test::settle();
    const auto drawn = test::drawnTexts(shell.window);
    std::vector<std::pair<QString, double>> tops;
    for (const char* title : {"Edit video like a doc", "100% on this computer", "The whole post"})
        for (QLabel* label : welcome->findChildren<QLabel*>())
            if (label->isVisible() && label->text() == title) tops.emplace_back(title, label->mapTo(&shell.window, QPoint(0, 0)).y());
    ASSERT_EQ(tops.size(), 3u);
    for (const auto& [title, top] : tops)
        EXPECT_EQ(top, tops.front().second) << title.toStdString() << " against " << tops.front().first.toStdString();
    test::shoot("welcome-cards");
}

// The window's glow, behind the editor's stage, fades out: down the middle
// of the window, where it is strongest, the background changes by at most a
// level from one row to the next, with no edge where the glow stops.
TEST(ScreenEdges, TheWindowGlowFadesWithoutAnEdge)
{
    Shell shell;
    test::openTalk(shell, 4);
    for (const char* look : {"light", "dark"}) {
        Appearances::apply(look);
        QImage background(shell.root.size(), QImage::Format_RGB32);
        {
            QPainter painter(&background);
            paintAurora(painter, background.rect());
        }
        const int x = background.width() / 2;
        int worst = 0, at = 0;
        for (int y = 0; y + 1 < background.height(); ++y) {
            const int step = std::abs(qGray(background.pixel(x, y + 1)) - qGray(background.pixel(x, y)));
            if (step > worst) worst = step, at = y;
        }
        EXPECT_LE(worst, 1) << look << ": a step of " << worst << " levels at y " << at << " of " << background.height();
    }
    Appearances::apply("system");
    test::shoot("editor-stage");
}

// The screens whose content scrolls when it is taller than the window (the
// welcome, onboarding's steps, processing) let the window's glow show
// through: wherever the content has nothing (beyond a shadow's reach of
// its widgets), every pixel is the glow's.
TEST(ScreenEdges, TheGlowShowsBehindTheScrollingScreens)
{
    Shell shell;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&shell.window, test::kHangCapMs));
    const std::vector<std::pair<const char*, std::function<void()>>> screens{
        {"welcome", [&] { shell.app.setScreen(Screen::welcome); }},
        {"onboarding's language step",
         [&] {
             shell.app.setScreen(Screen::onboarding);
             auto* onboarding = qobject_cast<OnboardingView*>(shell.root.startScreen());
             ASSERT_TRUE(onboarding);
             onboarding->go(1);
             ASSERT_TRUE(test::waitFor([&] { return !onboarding->stepView()->graphicsEffect(); }));
         }},
        {"processing", [&] { shell.app.setScreen(Screen::processing); }},
    };
    for (const auto& [name, show] : screens) {
        show();
        QScrollArea* area = nullptr;
        ASSERT_TRUE(test::waitFor([&] {
            area = nullptr;
            for (auto* a : shell.root.findChildren<QScrollArea*>())
                if (a->isVisible() && a->viewport()->width() > shell.root.width() / 2) area = a;
            return area && !shell.root.isFading();
        })) << name;
        for (const char* look : {"light", "dark"}) {
            Appearances::apply(look);
            test::settle();
            const QImage shown = shell.root.grab().toImage().convertToFormat(QImage::Format_RGB32);
            QImage glow(shown.size(), QImage::Format_RGB32);
            glow.setDevicePixelRatio(shown.devicePixelRatio());
            {
                QPainter painter(&glow);
                painter.setRenderHint(QPainter::Antialiasing);
                paintAurora(painter, shell.root.rect());
            }
            const QRect viewport(area->viewport()->mapTo(&shell.root, QPoint(0, 0)), area->viewport()->size());
            QRegion filled;
            for (QWidget* child : area->widget()->findChildren<QWidget*>())
                if (child->isVisible()) filled += QRect(child->mapTo(&shell.root, QPoint(0, 0)), child->size()).adjusted(-24, -24, 24, 24);
            const double ratio = shown.devicePixelRatio();
            double worst = 0;
            QPoint at;
            int seen = 0;
            for (int y = viewport.top(); y < viewport.bottom(); y += 4)
                for (int x = viewport.left(); x < viewport.right(); x += 4) {
                    if (filled.contains(QPoint(x, y))) continue;
                    ++seen;
                    const QPoint pixel(int(x * ratio), int(y * ratio));
                    if (const double off = test::distance(shown.pixel(pixel), glow.pixel(pixel)); off > worst) worst = off, at = {x, y};
                }
            ASSERT_GT(seen, 100) << name;
            EXPECT_LE(worst, 6) << name << " in " << look << ": " << worst << " off the glow at " << at.x() << ", " << at.y();
        }
        Appearances::apply("system");
    }
}

}  // namespace
}  // namespace vt
