// Edges the eye follows on the window: values in a list end on one line,
// cards' titles start on one line, a field's frame is drawn whole, buttons
// on a fill keep one room around their text, a file's name takes the room
// beside its button, and the window's glow fades out instead of stopping
// at a line and shows behind the screens that scroll. At the usual text
// size and, run again by ctest, at 150 %.
#include "DrawnColours.h"
#include "ShellScreens.h"
#include "TextFit.h"

#include "ui/home/OnboardingView.h"
#include "ui/home/WelcomeStep.h"
#include "ui/inspector/ExportView.h"
#include "ui/inspector/PressableButton.h"
#include "ui/inspector/ThumbnailView.h"
#include "ui/theme/TextFitting.h"
#include "ui/theme/WindowChrome.h"

#include <QLabel>
#include <QLayout>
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

// The room between a button's text and its fill's edges, in points: the
// text's ink as the button draws it, and the fill on the ink's middle row
// read from the window's pixels, from beside the ink out to where the
// colour changes (the fill's edge, or the frame a style draws round it).
struct InnerMargins {
    double left = -1, right = -1;
};

InnerMargins innerMargins(QWidget& button)
{
    QWidget* window = button.window();
    QRectF ink;
    for (const test::DrawnText& drawn : test::drawnTexts(*window))
        if (drawn.widget == &button) ink |= drawn.local;
    if (ink.isEmpty()) return {};
    const QImage shot =
        window->grab(QRect(button.mapTo(window, QPoint(0, 0)), button.size())).toImage().convertToFormat(QImage::Format_RGB32);
    const double ratio = shot.devicePixelRatio();
    const int y = int(ink.center().y() * ratio);
    const int inkStart = int(std::floor(ink.left() * ratio)), inkEnd = int(std::ceil(ink.right() * ratio)) - 1;
    const QRgb fill = shot.pixel(std::max(inkStart - 2, 0), y);
    int start = std::max(inkStart - 2, 0), end = std::min(inkEnd + 2, shot.width() - 1);
    while (start > 0 && test::distance(shot.pixel(start - 1, y), fill) < 40) --start;
    while (end + 1 < shot.width() && test::distance(shot.pixel(end + 1, y), fill) < 40) ++end;
    return {ink.left() - start / ratio, (end + 1) / ratio - ink.right()};
}

// Exports the open project to `name` beside the test's home, answering the
// save panel as a user would, and waits for the panel to show the file.
// An export asked for before the editor has read its video does not start,
// so that reading ends first.
void exportTo(Shell& shell, ui::ExportView& view, const QString& name)
{
    ASSERT_TRUE(shell.waitForPlayer());
    test::FileDialogAnswer answer(QString::fromStdString((shell.home.dir / name.toStdString()).string()));
    view.parts().exportButton->click();
    ASSERT_TRUE(test::waitFor([&] { return view.parts().fileRow->isVisible() && view.parts().fileName->fullText() == name; }));
    test::settle();
}

// Buttons drawn on a fill keep the room between their text and the fill's
// edges that the compact "Write Posts" keeps, on either side: the group
// headers' accent buttons and the exported file's bordered one. (A leading
// symbol's ink, as "Save PNG…"'s arrow, starts a little further in than a
// letter's would; never nearer the edge.)
TEST(ScreenEdges, FilledButtonsKeepOneRoomAroundTheirText)
{
    Shell shell;
    EditorModel& editor = test::openTalk(shell, 2, InspectorTab::post);
    editor.findThumbnails();
    ASSERT_TRUE(test::waitFor([&] { return !editor.thumbCandidates().empty() && !editor.thumbBusy(); }));
    std::vector<std::pair<QString, InnerMargins>> measured;
    const auto measure = [&](InspectorTab tab, const QString& title, const char* shot) {
        editor.setInspectorTab(tab);
        test::settle();
        QAbstractButton* button = test::shownButton(shell.window, title);
        ASSERT_TRUE(button) << title.toStdString();
        measured.emplace_back(title, innerMargins(*button));
        test::shoot(shot);
    };
    measure(InspectorTab::post, QStringLiteral("Write Posts"), "post-write-posts");
    measure(InspectorTab::broll, QStringLiteral("Add at Playhead"), "broll-add-at-playhead");
    measure(InspectorTab::thumbnail, QStringLiteral("Save PNG"), "thumbnail-save-png");
    editor.setInspectorTab(InspectorTab::exportTab);
    auto* view = shell.window.findChild<ui::ExportView*>();
    ASSERT_TRUE(view);
    exportTo(shell, *view, QStringLiteral("talk-captioned.mp4"));
    measure(InspectorTab::exportTab, QStringLiteral("Show in the file manager"), "export-file-row");
    const InnerMargins reference = measured.front().second;
    ASSERT_GT(reference.left, 0);
    for (const auto& [title, margins] : measured) {
        EXPECT_GE(margins.left, reference.left - 1.5) << title.toStdString() << " at the left";
        EXPECT_LE(margins.left, reference.left + 5) << title.toStdString() << " at the left";
        EXPECT_NEAR(margins.right, reference.right, 1.5) << title.toStdString() << " at the right";
    }
}

// The exported file's name takes the room its button leaves: whole where
// it fits there, and a longer one shortened to that room, not short of it.
TEST(ScreenEdges, TheExportedFileNameTakesTheRoomBesideItsButton)
{
    Shell shell;
    test::openTalk(shell, 2, InspectorTab::exportTab);
    auto* view = shell.window.findChild<ui::ExportView*>();
    ASSERT_TRUE(view);
    ElidedLabel& name = *view->parts().fileName;
    const QString longName = QStringLiteral("talk20-9f8e7d6c5b4a39281706f5e4d3c2b1a0-final-cut-captioned-c60.mp4");
    exportTo(shell, *view, longName);
    QAbstractButton* button = test::shownButton(shell.window, QStringLiteral("Show in the file manager"));
    ASSERT_TRUE(button);
    const int spacing = view->parts().fileRow->layout()->spacing();
    const int room = button->mapTo(view->parts().fileRow, QPoint(0, 0)).x() - spacing - name.x();
    const QFontMetricsF metrics(name.font());
    const QStringList ends = name.text().split(QChar(0x2026));
    ASSERT_EQ(ends.size(), 2) << "the name is not shortened in its middle: " << name.text().toStdString();
    const QString& head = ends[0];
    const QString& tail = ends[1];
    ASSERT_TRUE(longName.startsWith(head) && longName.endsWith(tail));
    EXPECT_LE(metrics.horizontalAdvance(name.text()), room);
    // No more of the name fits: one more letter at either end is too wide.
    const QString longerHead = longName.left(head.size() + 1) + QChar(0x2026) + tail;
    const QString longerTail = head + QChar(0x2026) + longName.right(tail.size() + 1);
    EXPECT_GT(metrics.horizontalAdvance(longerHead), room) << "\"" << longerHead.toStdString() << "\" fits " << room << " points";
    EXPECT_GT(metrics.horizontalAdvance(longerTail), room) << "\"" << longerTail.toStdString() << "\" fits " << room << " points";

    // A name a few points narrower than that room shows whole.
    QString fits = QStringLiteral(".mp4");
    ASSERT_LT(metrics.horizontalAdvance(QStringLiteral("a") + fits), room - 12);
    for (int i = 0; metrics.horizontalAdvance(QChar(u'a' + i % 26) + fits) < room - 12; ++i) fits.prepend(QChar(u'a' + i % 26));
    exportTo(shell, *view, fits);
    EXPECT_EQ(name.text(), fits) << metrics.horizontalAdvance(fits) << " points in " << room;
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
