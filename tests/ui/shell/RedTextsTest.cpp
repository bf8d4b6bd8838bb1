// The panels' red texts (why a save or a writing failed, a count past its
// limit, an action that throws work away) in red that small text can be
// read in: 4.5:1 at least on what is behind it, in both looks, and the same
// red on every panel.
#include "DrawnColours.h"
#include "ShellScreens.h"

#include "support/TestSupport.h"
#include "support/TestVideos.h"
#include "ui/inspector/ExportView.h"
#include "ui/inspector/HookView.h"
#include "ui/inspector/PostView.h"
#include "ui/inspector/ThumbnailView.h"
#include "ui/inspector/VoiceView.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

namespace vt {
namespace {

using test::Shell;

// Clicks `button` and answers its save panel with a file below a regular
// file, where no one can write, not even root.
void failSaving(Shell& shell, QAbstractButton& button, const char* name)
{
    test::writeFile(shell.home.dir / "plain-file", "x");
    test::FileDialogAnswer answer(QString::fromStdString((shell.home.dir / "plain-file" / name).string()));
    button.click();
    ASSERT_TRUE(answer.answered());
    test::settle();
}

// A red text as its panel shows it: the widget, and the part of it where
// only the red letters and what is behind them are drawn.
struct Shown {
    QWidget* widget = nullptr;
    QRect letters;
};

// The ink of the red letters as drawn in each look, checked red and
// readable on what is around them.
std::map<std::string, QRgb> readInk(const Shown& shown, const char* shot)
{
    std::map<std::string, QRgb> inks;
    QWidget& widget = *shown.widget;
    EXPECT_TRUE(widget.isVisible());
    for (QWidget* up = widget.parentWidget(); up; up = up->parentWidget())
        if (auto* panel = qobject_cast<QScrollArea*>(up)) panel->ensureWidgetVisible(&widget, 0, 0);
    for (const char* look : {"light", "dark"}) {
        SCOPED_TRACE(look);
        Appearances::apply(look);
        test::settle();
        const test::DrawnColours drawn = test::drawnColours(widget, shown.letters.isNull() ? widget.rect() : shown.letters);
        const QColor ink(drawn.ink), fill(drawn.fill);
        EXPECT_GE(test::contrast(drawn.fill, drawn.ink), 4.5) << ink.name().toStdString() << " on " << fill.name().toStdString();
        EXPECT_TRUE(ink.hsvHue() <= 12 || ink.hsvHue() >= 348) << "not red: " << ink.name().toStdString();
        EXPECT_GT(ink.hsvSaturationF(), 0.5) << "not red: " << ink.name().toStdString();
        inks[look] = drawn.ink;
        test::shootAs(shot, look);
    }
    Appearances::apply("system");
    return inks;
}

// Clicks the window's shown button whose text holds `text`, as a user does.
bool clickShown(Shell& shell, const char* text)
{
    QAbstractButton* button = test::shownButton(shell.window, text);
    EXPECT_TRUE(button) << text;
    if (button) button->click();
    return button;
}

template <class View>
View& panel(Shell& shell)
{
    auto* view = shell.window.findChild<View*>();
    EXPECT_TRUE(view);
    return *view;
}

struct RedText {
    const char* shot;
    InspectorTab tab;
    // Brings the red text about as a user does, on the panel already shown.
    std::function<Shown(Shell&, EditorModel&)> show;
};

const std::vector<RedText>& redTexts()
{
    static const std::vector<RedText> all{
        {"thumbnail-save-failed-message", InspectorTab::thumbnail,
         [](Shell& shell, EditorModel& editor) {
             if (!clickShown(shell, "Find Best Frames")) return Shown{};
             EXPECT_TRUE(test::waitFor([&] { return !editor.thumbCandidates().empty() && !editor.thumbBusy(); }));
             test::settle();
             auto& view = panel<ui::ThumbnailView>(shell);
             failSaving(shell, *view.parts().save, "cover.png");
             return Shown{view.parts().saveError, {}};
         }},
        {"export-save-failed-message", InspectorTab::exportTab,
         [](Shell& shell, EditorModel&) {
             QAbstractButton* transcript = test::shownButton(shell.window, "Transcript");
             EXPECT_TRUE(transcript);
             if (!transcript) return Shown{};
             failSaving(shell, *transcript, "Talk.txt");
             return Shown{panel<ui::ExportView>(shell).parts().error, {}};
         }},
        // No on-device model here: writing fails and says why.
        {"hook-writing-failed-message", InspectorTab::hook,
         [](Shell& shell, EditorModel& editor) {
             if (!clickShown(shell, "Write Hooks")) return Shown{};
             EXPECT_TRUE(test::waitFor([&] { return !editor.aiBusy(); }));
             test::settle();
             return Shown{panel<ui::HookView>(shell).parts().aiError, {}};
         }},
        {"post-count-past-limit", InspectorTab::post,
         [](Shell& shell, EditorModel& editor) {
             editor.updateProject([](Project& p) { p.postCopy = PostCopy{}; });
             test::settle();
             ui::PostTextBlock* x = panel<ui::PostView>(shell).parts().blocks.back();
             x->editor()->setPlainText(QString(281, QLatin1Char('a')));
             test::settle();
             return Shown{x->counter(), {}};
         }},
        // The letters of Remove, clear of the bin before them, on the button's fill.
        {"voice-remove-take", InspectorTab::voice,
         [](Shell& shell, EditorModel& editor) {
             Voiceover take;
             take.path = test::makeMedia(shell.home.dir / "take.wav", "-f lavfi -i sine=f=220:r=48000:d=2").string();
             take.duration = 2;
             editor.updateProject([&](Project& p) { p.voiceover = take; });
             test::settle();
             QWidget* remove = panel<ui::VoiceView>(shell).parts().remove;
             return Shown{remove, QRect(remove->width() / 2, 4, remove->width() / 2 - 6, remove->height() - 8)};
         }},
    };
    return all;
}

TEST(RedTexts, ReadInOneRedOnTheirPanelsInBothLooks)
{
    Shell shell;
    EditorModel& editor = test::openTalk(shell, 4);
    std::map<std::string, QRgb> first;
    for (const RedText& red : redTexts()) {
        SCOPED_TRACE(red.shot);
        editor.setInspectorTab(red.tab);
        test::settle();
        const Shown shown = red.show(shell, editor);
        ASSERT_TRUE(shown.widget);
        const auto inks = readInk(shown, red.shot);
        if (first.empty()) first = inks;
        for (const auto& [look, ink] : inks)
            EXPECT_LT(test::distance(ink, first.at(look)), 40)
                << look << ": " << QColor(ink).name().toStdString() << ", first " << QColor(first.at(look)).name().toStdString();
    }
}

}  // namespace
}  // namespace vt
