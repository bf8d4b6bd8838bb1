// How the window's choice and action buttons look, read from its pixels in
// the light and the dark look.
#include "DrawnColours.h"
#include "ShellScreens.h"

#include "ui/editor/PreviewPanel.h"
#include "ui/inspector/InlineButton.h"
#include "ui/inspector/NumberField.h"
#include "ui/theme/Theme.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <gtest/gtest.h>

namespace vt {
namespace {

using test::Shell;

// The contrast small text needs to read.
constexpr double kSmallText = 4.5;

// White labels on the accent read as small text in both looks, on a fill
// that stays the accent's violet.
TEST(ControlLooks, TheAccentFillCarriesSmallWhiteText)
{
    for (const bool dark : {false, true}) {
        const QColor fill = Theme::accentFill.resolved(dark), accent = Theme::accent.resolved(dark);
        EXPECT_GE(test::contrast(fill.rgb(), QColor(Theme::onAccent).rgb()), kSmallText) << (dark ? "dark" : "light");
        EXPECT_NEAR(fill.hslHueF(), accent.hslHueF(), 0.02) << (dark ? "dark" : "light");
    }
}

// The chosen segment of a segmented choice differs from the others by a
// fill the eye tells apart at a glance, and every segment's text reads on
// its own fill.
void expectChosenStandsOut(Shell& shell, const QStringList& titles, const std::string& where)
{
    test::settle();
    std::vector<std::pair<QAbstractButton*, test::DrawnColours>> segments;
    for (const QString& title : titles) {
        QAbstractButton* b = test::shownButton(shell.window, title);
        EXPECT_TRUE(b) << where << ": no \"" << title.toStdString() << "\"";
        if (b) segments.emplace_back(b, test::drawnColours(*b));
    }
    const auto chosen = std::find_if(segments.begin(), segments.end(), [](auto& s) { return s.first->isChecked(); });
    ASSERT_NE(chosen, segments.end()) << where;
    for (const auto& [button, colours] : segments) {
        const std::string name = button->text().toStdString();
        EXPECT_GE(test::contrast(colours.fill, colours.ink), kSmallText) << where << ": \"" << name << "\"'s text";
        if (button == chosen->first) continue;
        EXPECT_GE(test::contrast(chosen->second.fill, colours.fill), 1.5)
            << where << ": chosen \"" << chosen->first->text().toStdString() << "\" "
            << QColor(chosen->second.fill).name().toStdString() << " against \"" << name << "\" "
            << QColor(colours.fill).name().toStdString();
    }
}

TEST(ControlLooks, TheChosenSegmentStandsOutInBothLooks)
{
    Shell shell;
    ASSERT_TRUE(test::showHome(shell));
    for (const char* look : {"light", "dark"}) {
        Appearances::apply(look);
        expectChosenStandsOut(shell, {"Built-in", "Whisper"}, std::string("home, ") + look);
    }
    test::shoot("home");
    EditorModel& editor = test::openTalk(shell, 4);
    for (const char* look : {"light", "dark"}) {
        Appearances::apply(look);
        const std::string at = std::string(", ") + look;
        expectChosenStandsOut(shell, {"Transcription", "Subtitle", "Timeline"}, "dock" + at);
        editor.setInspectorTab(InspectorTab::exportTab);
        expectChosenStandsOut(shell, {"Auto", "Manual"}, "export" + at);
        test::shownButton(shell.window, "Manual")->click();
        expectChosenStandsOut(shell, {"H.264", "HEVC"}, "export codec" + at);
        test::shownButton(shell.window, "Auto")->click();
        editor.setInspectorTab(InspectorTab::post);
        expectChosenStandsOut(shell, {"Original", "English"}, "post" + at);
    }
    test::shoot("post");
    Appearances::apply("system");
    editor.setInspectorTab(InspectorTab::exportTab);
    test::settle();
    QAbstractButton* manual = test::shownButton(shell.window, "Manual");
    ASSERT_TRUE(manual);
    manual->click();
    test::shoot("export");
}

// Every enabled text button drawn on the accent, and every prominent
// inline button: one flat accent fill, with text that reads on it as small
// text must.
void expectAccentButtonsReadable(Shell& shell, const std::string& where, QStringList& seen)
{
    test::settle();
    const QRgb accent = QColor(Theme::accentFill).rgb();
    for (QAbstractButton* b : shell.window.findChildren<QAbstractButton*>()) {
        if (!b->isVisible() || !b->isEnabled() || b->text().isEmpty() || b->window() != &shell.window ||
            b->visibleRegion().isEmpty())
            continue;
        const test::DrawnColours c = test::drawnColours(*b);
        auto* inline_ = qobject_cast<ui::InlineButton*>(b);
        if (test::distance(c.fill, accent) > 48 && !(inline_ && inline_->prominent())) continue;
        seen << b->text();
        const std::string name = where + ": \"" + b->text().toStdString() + "\" ";
        EXPECT_LE(test::distance(c.fill, accent), 30) << name << QColor(c.fill).name().toStdString() << " is not the accent";
        EXPECT_GE(c.share, 0.35) << name << "is not one flat fill";
        EXPECT_GE(test::contrast(c.fill, c.ink), kSmallText) << name << QColor(c.ink).name().toStdString() << " on "
                                                      << QColor(c.fill).name().toStdString();
    }
}

TEST(ControlLooks, AccentButtonsAreFlatAndReadableInBothLooks)
{
    Shell shell;
    ASSERT_TRUE(test::showHome(shell));
    std::map<std::string, QStringList> seen;
    for (const char* look : {"light", "dark"}) {
        Appearances::apply(look);
        expectAccentButtonsReadable(shell, std::string("home, ") + look, seen[look]);
    }
    EditorModel& editor = test::openTalk(shell, 4);
    // The thumbnail tab offers its save button once frames were found.
    editor.findThumbnails();
    ASSERT_TRUE(test::waitFor([&] { return !editor.thumbCandidates().empty() && !editor.thumbBusy(); }));
    for (const char* look : {"light", "dark"}) {
        Appearances::apply(look);
        for (const auto& [tab, name] : enumCases(InspectorTab{})) {
            editor.setInspectorTab(tab);
            expectAccentButtonsReadable(shell, std::string(name) + ", " + look, seen[look]);
        }
        for (const char* expected : {"New Project", "Add at Playhead", "Save PNG", "Write Posts", "Export"})
            EXPECT_FALSE(seen[look].filter(expected).isEmpty())
                << look << ": \"" << expected << "\" was not among " << seen[look].join(", ").toStdString();
    }
    Appearances::apply("system");
    for (const auto& [tab, name] : {std::pair{InspectorTab::broll, "broll"}, std::pair{InspectorTab::thumbnail, "thumbnail-panel"}}) {
        editor.setInspectorTab(tab);
        test::shoot(name);
    }
}

// A highlight as drawn in `area` of `widget`: its fill is the palette's
// highlight, and the text on it reads as small text must.
void expectHighlightReads(QWidget& widget, QRect area, const std::string& where)
{
    const test::DrawnColours c = test::drawnColours(widget, area);
    const QRgb highlight = widget.palette().color(QPalette::Highlight).rgb();
    EXPECT_LE(test::distance(c.fill, highlight), 30)
        << where << ": " << QColor(c.fill).name().toStdString() << " is not the highlight " << QColor(highlight).name().toStdString();
    EXPECT_GE(test::contrast(c.fill, c.ink), kSmallText)
        << where << ": " << QColor(c.ink).name().toStdString() << " on " << QColor(c.fill).name().toStdString();
}

// The part of `field` its selection is drawn over: the pixels that show
// the highlight, and what they enclose.
QRect selectionArea(QLineEdit& field)
{
    const QImage shot = field.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRgb highlight = field.palette().color(QPalette::Highlight).rgb();
    QRect area;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            if (test::distance(shot.pixel(x, y), highlight) < 8) area |= QRect(x, y, 1, 1);
    // The shot counts device pixels; the field counts its own.
    const qreal ratio = shot.devicePixelRatio();
    return QRectF(area.x() / ratio, area.y() / ratio, area.width() / ratio, area.height() / ratio).toAlignedRect();
}

QAction* menuTitled(QMenuBar& bar, const QString& title)
{
    for (QAction* action : bar.actions())
        if (action->text().remove('&') == title) return action;
    return nullptr;
}

// White text on every highlight reads at 4.5:1 in both looks: by the
// palette, and as drawn by an open menu and its title, the item under the
// pointer, a drop-down's list and the selected text of a field.
TEST(ControlLooks, HighlightsCarrySmallWhiteTextInBothLooks)
{
    Shell shell;
    test::openTalk(shell, 4, InspectorTab::customize);
    shell.window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&shell.window, test::kHangCapMs));
    QLineEdit* field = nullptr;
    for (QLineEdit* f : shell.window.findChildren<ui::NumberField*>())
        if (!field && f->isVisible()) field = f;
    ASSERT_TRUE(field);
    field->setFocus();
    field->selectAll();
    for (const char* look : {"light", "dark"}) {
        Appearances::apply(look);
        test::settle();
        for (const auto group : {QPalette::Active, QPalette::Inactive}) {
            const QPalette palette = QApplication::palette();
            EXPECT_GE(test::contrast(palette.color(group, QPalette::Highlight).rgb(), palette.color(group, QPalette::HighlightedText).rgb()),
                      kSmallText)
                << look << " palette, group " << group;
        }
        const QRect selected = selectionArea(*field);
        ASSERT_FALSE(selected.isEmpty()) << look << ": the field shows no selection";
        expectHighlightReads(*field, selected, std::string("selected text, ") + look);
    }
    field->clearFocus();

    QMenuBar& bar = *shell.window.menuBar();
    QAction* view = menuTitled(bar, QStringLiteral("View"));
    ASSERT_TRUE(view && view->menu());
    QMenu& menu = *view->menu();
    QComboBox& framing = *shell.root.editorScreen()->preview()->framing();
    for (const char* look : {"light", "dark"}) {
        Appearances::apply(look);
        bar.setActiveAction(view);
        ASSERT_TRUE(test::waitFor([&] { return menu.isVisible(); })) << look << ": the View menu did not open";
        QAction* item = nullptr;
        for (QAction* a : menu.actions())
            if (!item && a->isEnabled() && !a->isSeparator() && a->isVisible()) item = a;
        ASSERT_TRUE(item);
        const QPoint at = menu.actionGeometry(item).center();
        // A menu takes the pointer as on an item once it has moved a little.
        QTest::mouseMove(&menu, at - QPoint(30, 0));
        QTest::mouseMove(&menu, at);
        ASSERT_TRUE(test::waitFor([&] { return menu.activeAction() == item; })) << look << ": no item under the pointer";
        test::settle();
        expectHighlightReads(bar, bar.actionGeometry(view), std::string("open menu's title, ") + look);
        expectHighlightReads(menu, menu.actionGeometry(item), std::string("item under the pointer, ") + look);
        if (std::string_view(look) == "light") test::shoot("menu-open");  // both looks
        menu.hide();
        bar.setActiveAction(nullptr);

        framing.showPopup();
        QAbstractItemView& list = *framing.view();
        ASSERT_TRUE(test::waitFor([&] { return list.isVisible(); })) << look << ": the drop-down did not open";
        test::settle();
        expectHighlightReads(*list.viewport(), list.visualRect(list.currentIndex()), std::string("drop-down row, ") + look);
        if (std::string_view(look) == "light") test::shoot("dropdown-open");
        framing.hidePopup();
    }
    Appearances::apply("system");
}

}  // namespace
}  // namespace vt
