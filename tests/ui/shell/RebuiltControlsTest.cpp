// Controls that a change of their own value used to build again, losing
// the keyboard and the wheel after one step: the item inspector's sliders
// across their defaults and the B-roll list's pickers. Each key and each
// notch on the focused control takes effect, and the focus stays on it.
#include "FocusedControls.h"

#include "editor/GradeActions.h"
#include "editor/SoundPictureJobs.h"
#include "ui/inspector/BRollRow.h"
#include "ui/inspector/ColorGroup.h"
#include "ui/inspector/DisclosureSection.h"
#include "ui/inspector/ItemInspector.h"
#include "ui/inspector/NumberField.h"
#include "ui/inspector/ValueRow.h"

#include <QComboBox>
#include <QMenu>
#include <QPointer>
#include <QScrollBar>
#include <QToolButton>
#include <QWheelEvent>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

namespace vt {
namespace {

using test::clickToFocus;
using test::kNotchDown;
using test::kNotchUp;
using test::scrollAround;
using test::Shell;

// The shown value row inside `inside` titled `title`; none while none shows.
ui::ValueRow* shownRow(QWidget* inside, const QString& title)
{
    for (ui::ValueRow* row : inside ? inside->findChildren<ui::ValueRow*>() : QList<ui::ValueRow*>{})
        if (row->isVisible() && row->titleLabel()->text() == title) return row;
    return nullptr;
}

// The item inspector's row titled `title`; none while it is not shown.
ui::ValueRow* itemRow(MainWindow& window, const QString& title)
{
    return shownRow(window.findChild<ui::ItemInspector*>(), title);
}

// A clip's Volume and Brightness, turned notch by notch with the pointer
// held still and moved by the arrow keys, across their defaults (where
// Reset All and Reset Color come and go) and across the mute level: every
// step takes effect, and the focus stays on the very slider turned. Twenty
// notches in one quick turn all arrive too.
TEST(RebuiltControls, TheItemInspectorsSlidersKeepTheKeyboardAndTheWheelAcrossTheirDefaults)
{
    Shell shell;
    EditorModel& editor = test::openTalk(shell, 4);
    shell.window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&shell.window, test::kHangCapMs));
    const TimelineItem clip{TimelineItem::Kind::clip, editor.project().videoClips().front().id};
    editor.selectTimelineItem(clip);
    test::settle();

    enum Move { notchUp, notchDown, left, right };
    struct Case {
        const char* title;
        std::function<double&(ItemAdjust&)> field;
        double unit;  // one step the field shows, in stored units
        double start;
        std::vector<Move> moves;
        const char* shot;
    };
    const std::vector<Move> acrossZero{notchUp, notchUp, notchUp, left, left, left, right, notchDown};
    const Case cases[] = {
        {"Volume", [](ItemAdjust& a) -> double& { return a.volume; }, 1, -2, acrossZero, "item-inspector-volume-steps"},
        {"Brightness", [](ItemAdjust& a) -> double& { return a.grade.exposure; }, 0.01, -0.02, acrossZero,
         "item-inspector-brightness-steps"},
        {"Volume", [](ItemAdjust& a) -> double& { return a.volume; }, 1, -38, {notchDown, notchDown, notchUp, left, right},
         nullptr},
    };
    const auto value = [&](const Case& c) {
        ItemAdjust a = editor.adjust(clip);
        return c.field(a);
    };
    for (const Case& c : cases) {
        const std::string name = c.title + std::string(" from ") + std::to_string(c.start);
        editor.updateAdjust(clip, [&](ItemAdjust& a) { a = ItemAdjust{}; c.field(a) = c.start; });
        test::settle();
        ui::ValueRow* row = itemRow(shell.window, QString::fromLatin1(c.title));
        ASSERT_TRUE(row) << name;
        QPointer<QSlider> slider = row->slider();
        if (QScrollArea* panel = scrollAround(*slider)) panel->ensureWidgetVisible(slider, 0, 40);
        test::settle();
        clickToFocus(*slider);
        // The pointer stays where it was when the turning began.
        const QPoint pointer = slider->mapTo(&shell.window, slider->rect().center());
        double expected = c.start;
        for (std::size_t i = 0; i < c.moves.size(); ++i) {
            const Move move = c.moves[i];
            const int direction = move == notchUp || move == right ? 1 : -1;
            if (move == notchUp || move == notchDown) test::turnWheelAt(shell.window, pointer, direction > 0 ? kNotchUp : kNotchDown);
            else QTest::keyClick(QApplication::focusWidget(), direction > 0 ? Qt::Key_Right : Qt::Key_Left);
            test::settle();
            expected = std::clamp(expected + direction * c.unit, -40.0, 12.0);
            const std::string step = name + ", move " + std::to_string(i + 1);
            EXPECT_NEAR(value(c), expected, c.unit / 10) << step;
            ui::ValueRow* now = itemRow(shell.window, QString::fromLatin1(c.title));
            ASSERT_TRUE(now) << step;
            EXPECT_EQ(now->slider(), slider.data()) << step << ": the slider was built again";
            EXPECT_TRUE(now->slider()->hasFocus()) << step << ": the slider lost the keyboard";
            EXPECT_NEAR(ui::NumberField::parse(now->field()->text()).value_or(-1000), expected / c.unit, 0.1)
                << step << ": the field reads " << now->field()->text().toStdString();
            // Three notches up, across the default; then the keys back.
            if (c.shot && i == 2) test::shoot((c.shot + std::string("-notches")).c_str());
        }
        if (c.shot) test::shoot((c.shot + std::string("-keys")).c_str());
    }

    // Twenty notches in one quick turn, none waiting for the one before.
    editor.updateAdjust(clip, [](ItemAdjust& a) { a.volume = -8; });
    test::settle();
    QSlider* volume = itemRow(shell.window, "Volume")->slider();
    clickToFocus(*volume);
    const QPoint pointer = volume->mapTo(&shell.window, volume->rect().center());
    for (int i = 0; i < 20; ++i) {
        QWidget* target = shell.window.childAt(pointer);
        if (!target) target = &shell.window;
        QWheelEvent notch(target->mapFrom(&shell.window, QPointF(pointer)), shell.window.mapToGlobal(QPointF(pointer)), {},
                          kNotchUp, Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QSpontaneKeyEvent::setSpontaneous(&notch);
        QApplication::instance()->notify(target, &notch);
    }
    test::settle();
    EXPECT_DOUBLE_EQ(editor.adjust(clip).volume, 12) << "twenty notches up from -8 dB";
}

// A slider in a panel scrolled to its end, clicked and then turned notch
// by notch with the pointer held still, across the value where a row
// below it comes or goes (the zoom note, Reset Color, a colour section's
// reset): every notch takes effect and the slider stays under the pointer.
TEST(RebuiltControls, ASliderAtTheEndOfItsScrolledPanelStaysUnderThePointer)
{
    Shell shell;
    EditorModel& editor = test::openTalk(shell, 20);
    shell.window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&shell.window, test::kHangCapMs));
    ASSERT_TRUE(test::addStillOverlay(shell, editor, 5));
    test::settle();
    const TimelineItem clip{TimelineItem::Kind::clip, editor.project().videoClips().front().id};
    const TimelineItem overlay{TimelineItem::Kind::overlay, editor.project().brolls->front().id};
    GradeActions& grade = SoundPictureJobs::of(editor).grade();

    struct Value {
        std::function<double()> get;
        std::function<void(double)> set;
    };
    const auto adjusted = [&editor](TimelineItem item, std::function<double&(ItemAdjust&)> field) {
        return Value{[&editor, item, field] {
                         ItemAdjust a = editor.adjust(item);
                         return field(a);
                     },
                     [&editor, item, field](double v) { editor.updateAdjust(item, [&](ItemAdjust& a) { field(a) = v; }); }};
    };
    const auto inspect = [&editor](TimelineItem item) {
        return [&editor, item] {
            editor.setTimelineSelection(item);
            editor.setItemInspectorOpen(true);
        };
    };
    const auto zoom = [](ItemAdjust& a) -> double& { return a.zoom; };
    const auto saturation = [](ItemAdjust& a) -> double& { return a.grade.saturation; };
    struct Case {
        const char* name;
        std::function<void()> show;
        const char* title;
        Value value;
        double start;
        QPoint notch;
        std::vector<double> after;  // the value after each notch
        const char* shot;
    };
    const std::vector<Case> cases{
        {"a clip's Zoom", inspect(clip), "Zoom", adjusted(clip, zoom), 1, test::kNotchUp, {1.01, 1.02, 1.03}, "panel-end-clip-zoom"},
        {"a clip's Saturation", inspect(clip), "Saturation", adjusted(clip, saturation), 0.02, test::kNotchDown,
         {0.01, 0, -0.01}, "panel-end-clip-saturation"},
        {"a B-roll item's Zoom", inspect(overlay), "Zoom", adjusted(overlay, zoom), 1, test::kNotchUp, {1.01, 1.02, 1.03},
         "panel-end-broll-zoom"},
        {"the Enhance tab's Saturation",
         [&] {
             editor.setItemInspectorOpen(false);
             editor.setInspectorTab(InspectorTab::color);
             test::settle();
             auto* colors = shell.window.findChild<ui::ColorGroup*>();
             ASSERT_TRUE(colors);
             // Its section opened, as a click on its header does.
             for (const ui::ColorGroup::Section& section : colors->parts().sections)
                 for (ui::ValueRow* row : section.rows)
                     if (row->titleLabel()->text() == "Saturation" && !section.section->isOpen()) section.section->toggle();
         },
         "Saturation",
         {[&grade] { return grade.grade().saturation; }, [&grade](double v) { grade.setField(&VideoGrade::saturation, v); }},
         0.02, test::kNotchDown, {0.01, 0, -0.01}, "panel-end-enhance-saturation"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.show();
        c.value.set(c.start);
        test::settle();
        ui::ValueRow* row = shownRow(&shell.window, QString::fromLatin1(c.title));
        ASSERT_TRUE(row);
        QSlider* slider = row->slider();
        QScrollArea* panel = scrollAround(*slider);
        ASSERT_TRUE(panel);
        // A window just short enough that the panel scrolls by a little
        // more than the rows that come and go, so the slider shows at its end.
        const int taller = panel->widget()->height() - panel->viewport()->height() - 100;
        const QSize size = shell.window.size() + QSize(0, taller);
        shell.window.resize(size);
        ASSERT_TRUE(test::waitFor([&] { return shell.window.size() == size; }));
        test::settle();
        QScrollBar& bar = *panel->verticalScrollBar();
        ASSERT_GT(bar.maximum(), 0) << "the panel must scroll for this test";
        bar.setValue(bar.maximum());
        test::settle();
        const QRect shown(panel->viewport()->mapTo(&shell.window, QPoint()), panel->viewport()->size());
        const QPoint pointer = slider->mapTo(&shell.window, test::knobCentre(*slider));
        ASSERT_TRUE(shown.contains(pointer)) << "the knob must show at the panel's end for this test";
        clickToFocus(*slider);
        const QPoint place = slider->mapTo(&shell.window, QPoint());
        for (std::size_t i = 0; i < c.after.size(); ++i) {
            const std::string step = "notch " + std::to_string(i + 1);
            test::turnWheelAt(shell.window, pointer, c.notch);
            // A row inside the Enhance tab's sections passes its change up
            // the nested layouts one level a round: settle them all.
            test::settle();
            EXPECT_NEAR(c.value.get(), c.after[i], 1e-6) << step;
            EXPECT_EQ(slider->mapTo(&shell.window, QPoint()).y(), place.y())
                << step << ": the slider moved from under the pointer";
        }
        test::shoot(c.shot);
        // Scrolled back up, the panel gives back the room it held below.
        bar.setValue(0);
        test::settle();
        const QWidget& content = *panel->widget();
        const int needed = content.hasHeightForWidth() ? content.heightForWidth(content.width()) : content.minimumSizeHint().height();
        EXPECT_EQ(content.height(), std::max(needed, panel->viewport()->height())) << "the room held below the panel's end stays";
    }
}

// The filter menu, its looks chosen one after another with the button
// focused as the keyboard leaves it: the strength row comes with the first
// look and goes with None, and the button keeps the keyboard throughout,
// naming each look in full.
TEST(RebuiltControls, TheFilterMenuKeepsTheKeyboardFromOneLookToTheNext)
{
    Shell shell;
    EditorModel& editor = test::openTalk(shell, 4);
    shell.window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&shell.window, test::kHangCapMs));
    editor.selectTimelineItem(TimelineItem{TimelineItem::Kind::clip, editor.project().videoClips().front().id});
    test::settle();
    auto* inspector = shell.window.findChild<ui::ItemInspector*>();
    ASSERT_TRUE(inspector);
    QPointer<QToolButton> filter = inspector->findChild<QToolButton*>("filter");
    ASSERT_TRUE(filter && filter->menu());
    if (QScrollArea* panel = scrollAround(*filter)) panel->ensureWidgetVisible(filter, 0, 40);
    filter->setFocus(Qt::MouseFocusReason);
    test::settle();
    ASSERT_TRUE(filter->hasFocus());
    std::vector<int> order;
    for (int i = 1; i < filter->menu()->actions().size(); ++i) order.push_back(i);
    order.push_back(0);
    for (int i : order) {
        QAction* look = filter->menu()->actions().at(i);
        const QString name = look->text();
        look->trigger();
        test::settle();
        ASSERT_TRUE(filter) << name.toStdString() << ": the menu was built again";
        EXPECT_TRUE(filter->hasFocus()) << name.toStdString() << ": the menu lost the keyboard";
        EXPECT_EQ(filter->text(), "Filter: " + name);
        EXPECT_GE(filter->width(), filter->sizeHint().width()) << name.toStdString() << " is clipped";
        EXPECT_EQ(itemRow(shell.window, "Filter strength") != nullptr, i != 0) << name.toStdString();
    }
}

// The B-roll list builds a row again after each change to its item: the
// row's Layout menu, moved by the arrow keys and the wheel, keeps the
// keyboard from one choice to the next.
TEST(RebuiltControls, TheBRollListsPickersKeepTheKeyboardFromOneChoiceToTheNext)
{
    Shell shell;
    EditorModel& editor = test::openTalk(shell, 20, InspectorTab::broll);
    shell.window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&shell.window, test::kHangCapMs));
    ASSERT_TRUE(test::addStillOverlay(shell, editor, 5));
    editor.updateProject([](Project& p) { p.brolls->front().layout = BRollLayout::full; });
    editor.visualChanged();
    const auto shownRow = [&]() -> ui::BRollRow* {
        for (ui::BRollRow* row : shell.window.findChildren<ui::BRollRow*>())
            if (row->isVisible()) return row;
        return nullptr;
    };
    ASSERT_TRUE(test::waitFor([&] { return shownRow() && shownRow()->parts().layout->currentIndex() == 0; }));
    const auto item = [&] { return editor.project().brolls->front(); };

    // The row may be built again at any time (its thumbnail arriving, say):
    // it is found anew after each wait.
    if (QScrollArea* panel = scrollAround(*shownRow())) panel->ensureWidgetVisible(shownRow(), 0, 40);
    shownRow()->parts().layout->setFocus(Qt::MouseFocusReason);
    test::settle();
    EXPECT_EQ(QApplication::focusWidget(), shownRow()->parts().layout) << "a row built again took the keyboard";
    const QComboBox& layout = *shownRow()->parts().layout;
    const QPoint pointer = layout.mapTo(&shell.window, layout.rect().center());
    struct Step {
        const char* how;
        std::function<void()> act;
        BRollLayout after;
    };
    const auto key = [](Qt::Key k) { return [k] { QTest::keyClick(QApplication::focusWidget(), k); }; };
    const Step steps[] = {
        {"Down", key(Qt::Key_Down), BRollLayout::split},
        {"Down again", key(Qt::Key_Down), BRollLayout::pip},
        {"a notch up", [&] { test::turnWheelAt(shell.window, pointer, kNotchUp); }, BRollLayout::split},
        {"Up", key(Qt::Key_Up), BRollLayout::full},
    };
    for (const Step& step : steps) {
        step.act();
        test::settle();
        EXPECT_EQ(item().layout, step.after) << step.how;
        EXPECT_EQ(QApplication::focusWidget(), shownRow()->parts().layout) << step.how << ": the menu lost the keyboard";
    }
}

}  // namespace
}  // namespace vt
