// The wheel on the window, delivered as the window system delivers it: a
// notch scrolls the transcript by lines, and over a panel it scrolls the
// panel, changing no value it passes over unless that control has the
// keyboard focus.
#include "FocusedControls.h"

#include "export/ExportAction.h"
#include "ui/editor/SubtitleList.h"
#include "ui/editor/TranscriptDock.h"
#include "ui/editor/TranscriptDockHeader.h"
#include "ui/editor/WordChip.h"
#include "ui/editor/WordList.h"
#include "ui/inspector/BitrateRow.h"
#include "ui/inspector/LookSection.h"
#include "ui/inspector/NumberField.h"
#include "ui/inspector/StyleEditorView.h"
#include "ui/inspector/ValueRow.h"
#include "ui/timeline/TimelineBars.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QToolTip>
#include <QSpontaneKeyEvent>
#include <QWheelEvent>
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <tuple>

namespace vt {
namespace {

using test::Shell;

using test::kNotchDown;
using test::kNotchUp;
using test::turnWheel;
using test::clickToFocus;
using test::scrollAround;

TEST(Wheel, ANotchScrollsTheTranscriptByLinesInBothDockViews)
{
    Shell shell;
    test::openLongTalk(shell);
    test::settle();  // the tips are gone from over the dock
    ui::TranscriptDock& dock = *shell.root.editorScreen()->dock();

    struct View {
        const char* segment;
        QAbstractScrollArea* list;
        double line;  // one line of its text
    };
    const View views[] = {
        {"Transcription", dock.wordList(), QFontMetricsF(ui::WordChip{}.font()).height()},
        {"Subtitle", dock.subtitleList(), ui::SubtitleList::rowHeight()},
    };
    for (const View& view : views) {
        QAbstractButton* segment = test::shownButton(shell.window, view.segment);
        ASSERT_TRUE(segment) << view.segment;
        segment->click();
        QScrollBar& bar = *view.list->verticalScrollBar();
        ASSERT_TRUE(test::waitFor([&] { return view.list->isVisible() && bar.maximum() > 4 * view.line; }))
            << view.segment << ": the list must be far longer than the dock for this test";
        bar.setValue(0);
        turnWheel(*view.list->viewport(), kNotchDown);
        EXPECT_GE(bar.value(), view.line) << view.segment << ": a notch moved the list " << bar.value() << " px";
        if (std::string_view(view.segment) == "Transcription") test::shoot("transcript-wheel");
        else test::shoot("subtitles-wheel");
        // A touchpad's pixels move it by as many pixels.
        const int before = bar.value();
        turnWheel(*view.list->viewport(), {0, -15}, {0, -7});
        EXPECT_EQ(bar.value(), before + 7) << view.segment;
    }
}

// The value a control shows.
int shownValue(QWidget& control)
{
    if (auto* slider = qobject_cast<QSlider*>(&control)) return slider->value();
    return static_cast<QComboBox&>(control).currentIndex();
}

// One notch over an unfocused control scrolls its panel and leaves the
// value; once the control has the focus, a notch changes the value.
void expectWheelScrollsPanelUntilFocused(Shell& shell, QWidget& control, const std::string& name)
{
    QScrollArea* panel = scrollAround(control);
    ASSERT_TRUE(panel) << name;
    QScrollBar& bar = *panel->verticalScrollBar();
    ASSERT_GT(bar.maximum(), 0) << name << ": the panel must scroll for this test";
    panel->ensureWidgetVisible(&control, 0, 40);
    test::settle();
    shell.window.setFocus();
    ASSERT_FALSE(control.hasFocus()) << name;

    const int value = shownValue(control), scrolled = bar.value();
    turnWheel(control, scrolled < bar.maximum() ? kNotchDown : kNotchUp);
    EXPECT_NE(bar.value(), scrolled) << name << ": the panel did not scroll";
    EXPECT_EQ(shownValue(control), value) << name << ": the wheel passing over changed it";
    EXPECT_FALSE(control.hasFocus()) << name << ": the wheel gave it the focus";

    panel->ensureWidgetVisible(&control, 0, 40);
    clickToFocus(control);
    const int focusedAt = shownValue(control), panelAt = bar.value();
    // Up raises a slider and goes back a choice in a menu.
    const bool up = qobject_cast<QSlider*>(&control) ? value < static_cast<QSlider&>(control).maximum() : value > 0;
    turnWheel(control, up ? kNotchUp : kNotchDown);
    EXPECT_NE(shownValue(control), focusedAt) << name << ": the focused control did not take the wheel";
    EXPECT_EQ(bar.value(), panelAt) << name << ": the panel scrolled under a focused control";
}

// The first shown control of type T inside `inside`.
template <typename T>
T* firstShown(QWidget& inside)
{
    for (T* control : inside.findChildren<T*>())
        if (control->isVisible()) return control;
    return nullptr;
}

// The first shown control of type T in the Customize panel, opening its
// sections in turn until one shows such a control.
template <typename T>
T* shownInSections(ui::StyleEditorView& view)
{
    T* found = firstShown<T>(view);
    for (ui::LookSection* section : view.parts().sectionList) {
        if (found) break;
        if (!section->isOpen()) section->toggle();
        test::settle();
        found = firstShown<T>(view);
    }
    return found;
}

TEST(Wheel, OverAPanelScrollsThePanelAndChangesNoValueUnlessFocused)
{
    Shell shell;
    EditorModel& editor = test::openTalk(shell, 4, InspectorTab::exportTab);
    // The focus is the keyboard's only in the active window.
    shell.window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&shell.window, test::kHangCapMs));
    // A short window, so the panels have more than they show.
    shell.window.resize(shell.window.minimumSize());
    ASSERT_TRUE(test::waitFor([&] { return shell.window.size() == shell.window.minimumSize(); }));
    ExportAction& action = *shell.app.exportAction();
    action.setExportMode(ExportSettings::Mode::manual);
    // Mid-scale, whatever earlier tests left: near the low end a notch's few
    // steps move the bitrate by less than the tenth it is written in.
    ExportSettings settings = action.exportSettings();
    settings.bitrate = 12.9;
    action.setExportSettings(settings);
    test::settle();

    auto* bitrate = shell.window.findChild<ui::BitrateRow*>();
    ASSERT_TRUE(bitrate);
    const double mbps = action.exportSettings().bitrate;
    expectWheelScrollsPanelUntilFocused(shell, *bitrate->slider(), "export bitrate");
    EXPECT_NE(action.exportSettings().bitrate, mbps) << "the focused slider's change reaches the export";
    action.setExportMode(ExportSettings::Mode::manual);
    test::shoot("export-wheel");

    editor.setInspectorTab(InspectorTab::customize);
    test::settle();
    auto* customize = shell.window.findChild<ui::StyleEditorView*>();
    ASSERT_TRUE(customize);
    QSlider* slider = shownInSections<QSlider>(*customize);
    ASSERT_TRUE(slider);
    expectWheelScrollsPanelUntilFocused(shell, *slider, "customize slider");
    QComboBox* menu = shownInSections<QComboBox>(*customize);
    ASSERT_TRUE(menu);
    expectWheelScrollsPanelUntilFocused(shell, *menu, "customize menu row");
}

// The Customize row titled `title`, opening the panel's sections in turn
// until one shows it.
ui::ValueRow* customizeRow(ui::StyleEditorView& view, const QString& title)
{
    const auto shown = [&]() -> ui::ValueRow* {
        for (ui::ValueRow* row : view.findChildren<ui::ValueRow*>())
            if (row->isVisible() && row->titleLabel()->text() == title) return row;
        return nullptr;
    };
    for (ui::LookSection* section : view.parts().sectionList) {
        if (ui::ValueRow* row = shown()) return row;
        if (!section->isOpen()) section->toggle();
        test::settle();
    }
    return shown();
}

// One notch of the wheel, and one arrow key, on a focused slider moves the
// number its field shows by one step of that number, which the field shows
// at once; back the other way, it reads as before.
TEST(Wheel, ANotchOrAnArrowKeyOnAFocusedSliderMovesItsFieldByOneShownStep)
{
    Shell shell;
    EditorModel& editor = test::openTalk(shell, 4);
    // An outlined look 7 px wide, as a user finds the Outline width row.
    editor.styleBinding(&CaptionStyle::strokeColor).set(RGBA{0, 0, 0, 1});
    editor.styleBinding(&CaptionStyle::strokeWidth).set(7);
    shell.window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&shell.window, test::kHangCapMs));
    ExportAction& action = *shell.app.exportAction();
    action.setExportMode(ExportSettings::Mode::manual);
    ExportSettings settings = action.exportSettings();
    settings.bitrate = 12.9;
    action.setExportSettings(settings);

    struct Row {
        InspectorTab tab;
        const char* title;  // a Customize row's; none for the bitrate
        double step;        // one unit of the last digit its field shows
    };
    const Row rows[] = {{InspectorTab::customize, "Outline width", 0.1},
                        {InspectorTab::customize, "Line spacing", 0.01},
                        {InspectorTab::exportTab, nullptr, 0.1}};
    for (const Row& row : rows) {
        editor.setInspectorTab(row.tab);
        test::settle();
        QSlider* slider = nullptr;
        ui::NumberField* field = nullptr;
        const std::string name = row.title ? row.title : "Average bitrate";
        if (row.title) {
            auto* view = shell.window.findChild<ui::StyleEditorView*>();
            ASSERT_TRUE(view);
            ui::ValueRow* found = customizeRow(*view, QString::fromUtf8(row.title));
            ASSERT_TRUE(found) << name;
            slider = found->slider(), field = found->field();
        } else {
            auto* found = shell.window.findChild<ui::BitrateRow*>();
            ASSERT_TRUE(found);
            slider = found->slider(), field = found->field();
        }
        if (QScrollArea* panel = scrollAround(*slider)) panel->ensureWidgetVisible(slider, 0, 40);
        clickToFocus(*slider);
        const auto shown = [&] { return ui::NumberField::parse(field->text()).value_or(-1000); };
        const double before = shown();
        const auto expectShown = [&](double expected, const char* after) {
            EXPECT_NEAR(shown(), expected, row.step / 10) << name << " after " << after << ": reads " << field->text().toStdString();
        };
        turnWheel(*slider, kNotchUp);
        expectShown(before + row.step, "a notch up");
        if (row.title && std::string_view(row.title) == "Outline width") test::shoot("customize-notch");
        turnWheel(*slider, kNotchDown);
        expectShown(before, "a notch back");
        QTest::keyClick(slider, Qt::Key_Left);
        expectShown(before - row.step, "the left arrow");
        QTest::keyClick(slider, Qt::Key_Right);
        expectShown(before, "the right arrow");
    }
}

// The sound bar's Volume and the transcript's pause threshold show whole
// decibels and hundredths of a second: a notch, or an arrow key on the
// focused Volume, moves them by one of those, so every step shows, and
// each Volume step is one undo step.
TEST(Wheel, ANotchOnTheVolumeOrThePauseSliderMovesItByTheStepItsTextShows)
{
    Shell shell;
    EditorModel& editor = test::openTalk(shell, 4);
    shell.window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&shell.window, test::kHangCapMs));
    SoundClip sound;
    sound.name = "Ding";
    sound.duration = 2;
    sound.fileDuration = 2;
    editor.updateProject([&](Project& p) { p.sounds = std::vector{sound}; });
    editor.timelineItemsChanged();
    editor.setTranscriptMode(TranscriptMode::timeline);
    editor.selectTimelineItem(TimelineItem{TimelineItem::Kind::sound, sound.id});
    test::settle();

    const auto volume = [&] { return editor.project().sounds->front().volume.db; };
    // The bar is built again with each step; the one shown now.
    const auto bar = [&]() -> SoundBar* {
        for (SoundBar* shown : shell.window.findChildren<SoundBar*>())
            if (shown->isVisible()) return shown;
        return nullptr;
    };
    const auto levelShown = [&] {
        for (QLabel* label : bar()->findChildren<QLabel*>())
            if (label->text().endsWith(" dB") || label->text() == "off") return label->text().toStdString();
        return std::string("no level");
    };
    ASSERT_TRUE(test::waitFor([&] { return bar() != nullptr; }));
    clickToFocus(*bar()->findChild<QSlider*>());
    struct Move {
        const char* how;
        std::optional<QPoint> notch;  // none: the left arrow key
        double db;                    // the level after it
    };
    for (const Move& move : {Move{"a notch up", kNotchUp, 1}, Move{"a notch down", kNotchDown, 0}, Move{"the left arrow", {}, -1}}) {
        const std::size_t depth = editor.undoDepth();
        if (move.notch) turnWheel(*bar()->findChild<QSlider*>(), *move.notch);
        else QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left);
        test::settle();
        EXPECT_DOUBLE_EQ(volume(), move.db) << move.how;
        EXPECT_EQ(levelShown(), SoundBar::levelText(move.db).toStdString()) << move.how;
        EXPECT_EQ(editor.undoDepth(), depth + 1) << move.how;
        EXPECT_TRUE(bar()->findChild<QSlider*>()->hasFocus()) << move.how << ": the slider lost the keyboard";
        if (move.db == 1) test::shoot("sound-volume-notch");
    }

    editor.setTranscriptMode(TranscriptMode::transcription);
    editor.updateProject([](Project& p) {
        p.trimPauses = true;
        p.maxPause = 0.45;
    });
    editor.timelineChanged();
    test::settle();
    QSlider& pause = *shell.root.editorScreen()->dock()->header()->pauseSlider();
    ASSERT_TRUE(test::waitFor([&] { return pause.isVisible(); }));
    for (const auto& [angle, seconds, tip] : {std::tuple{kNotchUp, 0.46, "0.46s"}, std::tuple{kNotchDown, 0.45, "0.45s"}}) {
        turnWheel(pause, angle);
        EXPECT_NEAR(editor.project().maxPause, seconds, 1e-9);
        EXPECT_EQ(pause.toolTip().toStdString(), std::string("Keep pauses up to ") + tip);
        // The wheel closes a tip that was open; the value shows all the same.
        EXPECT_TRUE(QToolTip::isVisible()) << tip << " is not shown";
        EXPECT_EQ(QToolTip::text().toStdString(), pause.toolTip().toStdString());
        if (seconds > 0.45) test::shoot("pause-notch");
    }
}

}  // namespace
}  // namespace vt
